#pragma once
// The editor's level folder in a data folder starts as a copy of the levels the game plays, so a
// designer opening an installed editor has the shipped set to start from.
#include <filesystem>
#include <string>

struct LevelFolderSeed {
    enum class Outcome { Present, Seeded, Failed };
    Outcome outcome = Outcome::Present;
    int levels = 0;     // level files copied
    std::string error;  // why nothing was copied
};

// Copies the level files ("Levels/...") and the level configuration ("LevelInfo.xml") of the content
// bundle at `bundlePath` into `configFolder` when it has no folder "Levels" yet. Files already there are
// never replaced, and a copy that fails part-way leaves no "Levels" behind, so the next start tries again.
LevelFolderSeed SeedLevelFolder(const std::string& bundlePath, const std::filesystem::path& configFolder);
