#include "app/ProgramOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Options that take a value; the folder and settings options are read by their owners.
constexpr std::array<std::string_view, 7> kValueOptions = {
    "--data-dir",         "--config",    "--log-level", "--play-script",
    "--streaming-assets", "--data-path", "--resources"};

std::optional<engine::LogLevel> LogLevelNamed(std::string_view name) {
    if (name == "info") return engine::LogLevel::Info;
    if (name == "warning") return engine::LogLevel::Warning;
    if (name == "error") return engine::LogLevel::Error;
    return std::nullopt;
}

bool ApplyFlag(ProgramOptions& options, std::string_view flag) {
    if (flag == "--headless") return options.headless = true;
    if (flag == "--editor") return options.editor = true;
    if (flag == "--help" || flag == "-h") return options.help = true;
    if (flag == "--version") return options.version = true;
    return false;
}

bool ApplyValue(ProgramOptions& options, std::string_view name, const std::string& value,
                std::string& error) {
    if (name == "--log-level") {
        auto level = LogLevelNamed(value);
        if (!level) {
            error = "--log-level takes info, warning or error, not \"" + value + "\"";
            return false;
        }
        options.logLevel = *level;
    } else if (name == "--play-script") {
        options.playScript = value;
    }
    return true;
}

}  // namespace

std::optional<ProgramOptions> ProgramOptions::Parse(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    ProgramOptions options;
    options.arguments = arguments;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (ApplyFlag(options, argument)) continue;
        if (std::find(kValueOptions.begin(), kValueOptions.end(), argument) == kValueOptions.end()) {
            error = "unknown option \"" + argument + "\" (see --help)";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = argument + " needs a value (see --help)";
            return std::nullopt;
        }
        if (!ApplyValue(options, argument, arguments[++i], error)) return std::nullopt;
    }
    return options;
}

std::string ProgramOptions::Usage() {
    return "Usage: zorbly [OPTIONS]\n"
           "Swipe puzzle game: slide the red and the blue ball until they rest side by side.\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR        keep progress, settings and downloaded content in DIR\n"
           "                        (default: $XDG_DATA_HOME/zorbly)\n"
           "  --config FILE         read the settings from FILE (default: DIR/settings.json)\n"
           "  --headless            run without a window or sound device\n"
           "  --editor              open the level editor\n"
           "  --log-level LEVEL     print log lines from LEVEL up: info, warning or error\n"
           "  --play-script FILE    replay the commands of FILE, one a line:\n"
           "                          swipe up|down|left|right   key NAME   tap OBJECT_NAME\n"
           "                          wait SECONDS   focus on|off   screenshot FILE.png\n"
           "                          expect-level N   quit\n"
           "                        the program exits with 1 when an expect-level does not hold\n"
           "  --streaming-assets DIR, --resources DIR, --data-path DIR\n"
           "                        packaged content, art and sound, and the level sources\n"
           "                        (defaults: beside the program)\n"
           "  --version             print the version\n"
           "  --help                print this help\n";
}
