#pragma once
// The page around the game: its title (where a headless browser reads a replay's outcome), the
// browser console, and writing the data folder back to the browser's storage.
#include <sys/stat.h>
#include <string>

namespace engine {

class WebPage {
  public:
    // The page title and one console line.
    static void Report(const std::string& line);
    // Hides the page's loading bar once the game shows its first frame.
    static void GameStarted();
    // Writes the data folder back to IndexedDB now (in the background).
    static void SaveDataFolder();
};

// Saves the data folder after every frame in which the preferences file was saved, so progress
// survives a closed tab.
class PrefsSaveWatcher {
  public:
    explicit PrefsSaveWatcher(std::string prefsFile);
    void AfterFrame();

  private:
    struct FileState {
        bool exists = false;
        ino_t inode = 0;
        time_t modified = 0;
        long modifiedNanoseconds = 0;
        off_t size = 0;
        bool operator==(const FileState&) const = default;
    };
    FileState Read() const;

    std::string prefsFile_;
    FileState last_;
};

}  // namespace engine
