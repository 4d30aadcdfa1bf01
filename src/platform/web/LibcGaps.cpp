// What the page's C library lacks. Random bytes come from the browser's random source (getentropy,
// at most 256 bytes a call). A page cannot start programs: starting one (the share service's
// opener) fails with ENOSYS, which the callers report as an ordinary failure.
#include <spawn.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned) {
    size_t done = 0;
    while (done < length) {
        const size_t part = std::min<size_t>(length - done, 256);
        if (getentropy(static_cast<char*>(buffer) + done, part) != 0)
            return done ? static_cast<ssize_t>(done) : -1;
        done += part;
    }
    return static_cast<ssize_t>(done);
}

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
