/*
 * Turns the program's arguments into a ProgramOptions, or into a single error line. The two sets
 * of known options tell engine::CommandLine how to split the arguments, LineError words whatever
 * problem that found, and Parse then copies the results into fields and checks the log level
 * itself. Usage returns the help text, which is written by hand and not built from the sets, so a
 * new option has to be added to a set, to Parse if it has a field, and to the text.
 */
#include "app/ProgramOptions.h"

#include <set>
#include <string_view>

#include "engine/CommandLine.h"

namespace {

const std::set<std::string> kFlags = {"--headless", "--editor", "--help", "-h", "--version"};
// Options that take a value; the folder and settings options are read by their owners.
const std::set<std::string> kValueOptions = {"--data-dir",    "--config",           "--log-level",
                                             "--play-script", "--streaming-assets", "--data-path",
                                             "--resources"};

std::optional<engine::LogLevel> LogLevelNamed(std::string_view name) {
    // The match is exact and in lower case: "Info" or "warn" gives no level, and Parse then
    // rejects the whole command line.
    if (name == "info") return engine::LogLevel::Info;
    if (name == "warning") return engine::LogLevel::Warning;
    if (name == "error") return engine::LogLevel::Error;
    return std::nullopt;
}

// The game takes no positional arguments: the first one is reported as unknown (it comes before
// any other problem of the line, where splitting stopped).
std::string LineError(const engine::CommandLine& line) {
    // For the arguments "foo --bogus" this names "foo", the earlier of the two.
    if (!line.Positional().empty())
        return "unknown option \"" + line.Positional().front() + "\" (see --help)";
    switch (line.problem()) {
        case engine::CommandLine::Problem::UnknownOption:
            return "unknown option \"" + line.faultyArgument() + "\" (see --help)";
        case engine::CommandLine::Problem::MissingValue:
            return line.faultyArgument() + " needs a value (see --help)";
        case engine::CommandLine::Problem::None:
            break;
    }
    // Empty means the line was split without a problem; Parse tests for exactly that.
    return "";
}

}  // namespace

std::optional<ProgramOptions> ProgramOptions::Parse(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    const engine::CommandLine line(arguments, kValueOptions, kFlags);
    // Assigned on success too, which clears any text the caller's string held before.
    error = LineError(line);
    if (!error.empty()) return std::nullopt;
    ProgramOptions options;
    // The whole list is kept because options such as --data-dir and --config are accepted here but
    // get no field of their own.
    options.arguments = arguments;
    options.headless = line.Flag("--headless");
    options.editor = line.Flag("--editor");
    options.help = line.Flag("--help") || line.Flag("-h");
    options.version = line.Flag("--version");
    // A missing option and an empty value both end up as "", which means no replay.
    options.playScript = line.Value("--play-script").value_or("");
    // Without the option the level stays at its default, Info. The check also runs when --help or
    // --version is given, so "--help --log-level loud" is an error and yields no options.
    if (auto name = line.Value("--log-level")) {
        auto level = LogLevelNamed(*name);
        if (!level) {
            error = "--log-level takes info, warning or error, not \"" + *name + "\"";
            return std::nullopt;
        }
        options.logLevel = *level;
    }
    return options;
}

std::string ProgramOptions::Usage() {
    // Adjacent literals join into one string, so a line of output ends only where a piece has \n.
    // The swipe, key and tap line is spread over two pieces for that reason: the first ends in
    // "tap " without a line break and OBJECT_NAME follows on the same printed line.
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
           "                          swipe up|down|left|right   key NAME|Ctrl+NAME|Alt+NAME   tap "
           "OBJECT_NAME\n"
           "                          wait SECONDS   focus on|off   screenshot FILE.png\n"
           "                          expect-level N   expect-moves N   expect-board ROWS   quit\n"
           "                        the program exits with 1 when an expectation does not hold\n"
           "  --streaming-assets DIR, --resources DIR, --data-path DIR\n"
           "                        packaged content, art and sound, and the level sources\n"
           "                        (defaults: beside the program)\n"
           "  --version             print the version\n"
           "  --help                print this help\n"
           "\n"
           "Keys:\n"
           "  arrows, W A S D       swipe\n"
           "  H  R                  hint, reset the level\n"
           "  Z, Ctrl+Z, Backspace  take back the last swipe\n"
           "  L                     level select: arrows choose, Enter plays, Escape closes\n"
           "  Escape                open or close the settings menu; close an advertisement\n"
           "  F11, Alt+Enter        full display or window (kept for the next start)\n"
           "Close the window (or press Ctrl+C in the terminal) to quit.\n";
}
