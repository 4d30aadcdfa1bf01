// Writes the game's sounds as WAV files into the given folder (the resources' "Audio/").
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Sounds.h"
#include "engine/audio/AudioDecoding.h"

namespace {

// Holds a function rather than a finished track, so each sound is synthesised only when it is
// written.
struct SoundFile {
    const char* name;
    soundgen::Track (*make)();
    bool stereo;
};

constexpr SoundFile kSounds[] = {
    {"bg", soundgen::BackgroundTune, true},     {"button", soundgen::ButtonSound, false},
    {"popup", soundgen::PopupSound, false},     {"slide", soundgen::SlideSound, false},
    {"crash", soundgen::CrashSound, false},     {"success", soundgen::SuccessSound, true},
    {"titlesound", soundgen::TitleSound, true},
};

// Synthesises, converts and encodes the sound in memory, then writes it under a temporary name and
// renames it. Returns false if the write or the rename fails.
bool Write(const std::filesystem::path& folder, const SoundFile& sound) {
    const std::vector<uint8_t> bytes = engine::EncodeWav16(*sound.make().ToClip(sound.name, sound.stereo));
    const std::filesystem::path file = folder / (std::string(sound.name) + ".wav");
    const std::filesystem::path temp = folder / (std::string(sound.name) + ".wav.tmp");
    {
        // The enclosing block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, file, error);  // a half-written file never takes the real name
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // The error is not looked at here: if the folder cannot be made, the first Write fails and
    // reports it.
    std::filesystem::create_directories(folder, error);
    for (const SoundFile& sound : kSounds) {
        // The first failure ends the run with code 1, and sounds already written stay in place.
        if (!Write(folder, sound)) {
            std::fprintf(stderr, "zorbly-soundgen: cannot write %s into %s\n", sound.name, argv[1]);
            return 1;
        }
    }
    return 0;
}
