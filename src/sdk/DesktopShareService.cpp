/*
 * Hands a share link to an external opener program and reports how that program ended. ShareLink
 * spawns the process and queues it with its handler; Pump, driven by the frame pump, polls the
 * queue without blocking and answers each share whose process is gone. A failed spawn is answered
 * at once, inside ShareLink.
 */
#include "sdk/DesktopShareService.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "engine/net/Uri.h"

extern char** environ;

namespace sdk {
namespace {

ShareResult Failure(std::string error) {
    ShareResult result;
    result.error = std::move(error);
    return result;
}

// Status 0 gives a default result, whose empty error means success; an exit with 3 gives "(status
// 3)". Otherwise a signal ended the process.
ShareResult ResultOfExit(int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    if (WIFEXITED(status))
        return Failure("the browser could not be opened (status " + std::to_string(WEXITSTATUS(status)) +
                       ")");
    return Failure("the browser opener was stopped");
}

}  // namespace

DesktopShareService::DesktopShareService(std::vector<std::string> opener)
    : opener_(std::move(opener)), framePump_("__ShareService__", [this] { Pump(); }) {}

std::string DesktopShareService::SharePageUrl(const ShareLinkContent& content) {
    std::string url =
        "https://www.facebook.com/sharer/sharer.php?u=" + engine::EscapeUriComponent(content.contentUrl);
    // Escaping keeps an & or # in the text from ending the parameter.
    if (!content.description.empty()) url += "&quote=" + engine::EscapeUriComponent(content.description);
    return url;
}

void DesktopShareService::ShareLink(const ShareLinkContent& content, ResultHandler onResult) {
    std::vector<std::string> command = opener_;
    command.push_back(SharePageUrl(content));
    std::vector<char*> argv;
    // These pointers lead into the strings of `command`, which must not change until the spawn is
    // done.
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The opener and the browser it starts talk on their own output; the game's terminal is not theirs.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Actions run in the order added, so stderr follows stdout to /dev/null.
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    // Returns the error number itself and does not report through errno.
    const int error = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (error != 0) {
        if (onResult) onResult(Failure("cannot start " + command[0] + ": " + std::strerror(error)));
        return;
    }
    pending_.push_back({child, std::move(onResult)});
    framePump_.Attach();
}

void DesktopShareService::Pump() {
    for (size_t i = 0; i < pending_.size();) {
        int status = 0;
        // Zero means still running; a negative value means the process cannot be waited for.
        const pid_t ended = waitpid(pending_[i].opener, &status, WNOHANG);
        if (ended == 0) {
            ++i;
            continue;
        }
        const ShareResult result = ended < 0 ? Failure("the browser opener was lost") : ResultOfExit(status);
        // Moved out before the erase, which destroys the entry. The index stays, as the next entry
        // slides into its place.
        ResultHandler onResult = std::move(pending_[i].onResult);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        // The handler may start another share, which appends to the list.
        if (onResult) onResult(result);
    }
}

}  // namespace sdk
