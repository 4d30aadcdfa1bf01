#include "platform/web/WebPage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, zorbly_page_report, (const char* text), {
    const line = UTF8ToString(text);
    document.title = line;
    console.log(line);
});
// clang-format on

namespace engine {

void WebPage::Report(const std::string& line) {
    zorbly_page_report(line.c_str());
}

void WebPage::GameStarted() {
    EM_ASM({
        if (Module['onGameStarted']) Module['onGameStarted']();
    });
}

void WebPage::SaveDataFolder() {
    EM_ASM({ Module['zorblySync'](); });
}

PrefsSaveWatcher::PrefsSaveWatcher(std::string prefsFile) : prefsFile_(std::move(prefsFile)), last_(Read()) {}

void PrefsSaveWatcher::AfterFrame() {
    const FileState now = Read();
    if (now == last_) return;
    last_ = now;
    WebPage::SaveDataFolder();
}

PrefsSaveWatcher::FileState PrefsSaveWatcher::Read() const {
    struct stat info {};
    if (stat(prefsFile_.c_str(), &info) != 0) return {};
    // A crash-safe save replaces the file, so the inode changes even within one clock tick.
    return {true, info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size};
}

}  // namespace engine
