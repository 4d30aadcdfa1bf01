#pragma once
// Runs the bundle updater headless, as an installed game does at start-up: the packaged phase, then
// the server phase, printing one line per file and a progress bar for downloads.
#include <optional>
#include <string>

struct SyncOptions {
    std::string dataDir;
    std::optional<std::string> packagedRoot;  // default: the game's packaged area beside the programs
    std::optional<std::string> serverUrl;     // default: the content server of the settings
};

class SyncCommand {
  public:
    // 0 when every phase that ran finished with true, 1 otherwise.
    static int Run(const SyncOptions& options);
};
