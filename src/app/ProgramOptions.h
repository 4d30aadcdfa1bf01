#pragma once
// The command line of the game program.
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

struct ProgramOptions {
    bool headless = false;
    bool editor = false;
    bool help = false;
    bool version = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    std::string playScript;  // empty: no replay
    // Every argument after the program name, for the readers of folder and settings options.
    std::vector<std::string> arguments;

    // The options, or none with `error` set to one line naming the faulty argument.
    static std::optional<ProgramOptions> Parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string Usage();
};
