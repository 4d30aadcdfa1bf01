/*
 * Passes each line to the live captures and then, if its level allows, to stderr, with one mutex
 * guarding the shared state. Captures form a stack linked through outer_, whose innermost member
 * is the state's capture pointer: construction pushes, destruction pops.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel printLevel = LogLevel::Info;
    bool printing = true;
    LogCapture* capture = nullptr;
};

// The state is built on first use, so logging from another file's static initialisers works.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The walk goes from the innermost capture outwards, so with two nested captures each stores
    // its own copy of the line.
    for (LogCapture* c = s.capture; c; c = c->outer_) c->entries_.push_back({level, std::string(text)});
    if (s.printing && level >= s.printLevel)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetPrintLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().printLevel = level;
}

void Log::SetPrinting(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().printing = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    outer_ = State().capture;
    State().capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    // Captures end in reverse order of creation.
    State().capture = outer_;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : entries_)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts matching lines, not occurrences: "ab ab" counts once for "ab". An empty text matches
// every line.
size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
