/*
 * Generates levels and writes them to consecutively numbered files. The layouts already in the
 * output folder and those made in this run share one set of keys, which is how repeats are
 * recognised. The options are checked before the folder is read, and the folder before --first,
 * because the default first number follows the highest existing one. While the generator searches,
 * a callback reports progress on stderr and the finished levels are listed on stdout.
 */
#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>

#include "Commands.h"
#include "board/level/LayoutKey.h"
#include "board/level/LevelFile.h"

namespace {

// Layouts of the level files already in `folder`, and the highest file number among them.
int CollectExisting(const std::filesystem::path& folder, std::set<std::string>& layouts) {
    const std::map<int, std::filesystem::path> files = ListLevelFiles(folder);
    for (const auto& [number, path] : files) {
        const LevelReadResult read = ReadLevelFile(path);
        // A file that can't be read adds no layout, but its number still counts, so the default
        // numbering continues after it.
        if (!read.Error) layouts.insert(LayoutKey(read.Level));
    }
    return files.empty() ? 0 : files.rbegin()->first;
}

GeneratorOptions OptionsFrom(Arguments& arguments) {
    GeneratorOptions options;
    // The defaults of GeneratorOptions serve as fallbacks here and below, so an option left out
    // keeps its value.
    std::tie(options.Line, options.Column) = arguments.Size("--size", {options.Line, options.Column});
    options.MinMoves = arguments.Integer("--min-moves", options.MinMoves);
    options.MaxMoves = arguments.Integer("--max-moves", options.MaxMoves);
    options.FixedWalls = arguments.Range("--walls", options.FixedWalls);
    options.SingleWalls = arguments.Range("--single", options.SingleWalls);
    options.LinkedGroups = arguments.Range("--linked", options.LinkedGroups);
    options.GroupSize = arguments.Range("--group-size", options.GroupSize);
    options.EveryWallMatters = !arguments.Flag("--any-walls");
    // The search limit must not be lower than the longest solution asked for: a limit of 30 with
    // --max-moves 50 would become 50.
    options.Limits.MaxMoves = std::max(options.Limits.MaxMoves, options.MaxMoves);
    return options;
}

}  // namespace

int RunGenerate(Arguments& arguments) {
    const int count = arguments.Integer("--count", 0);
    const int seed = arguments.Integer("--seed", 0);
    const GeneratorOptions options = OptionsFrom(arguments);
    if (!arguments.Valid()) return Fail(arguments.Error());
    // A missing --count arrives as 0 and fails the first test. Zero is a valid seed, so --seed is
    // tested for presence instead.
    if (count < 1 || !arguments.Text("--seed"))
        return Fail("generate needs --count N (1 or more) and --seed S");
    if (options.MinMoves < 1 || options.MinMoves > options.MaxMoves) {
        return Fail("--min-moves must be 1 or more and not above --max-moves");
    }

    const std::filesystem::path folder = arguments.Text("--out").value_or(".");
    std::set<std::string> layouts;
    const int highest = CollectExisting(folder, layouts);
    int number = arguments.Integer("--first", highest + 1, 1);
    // The second check is needed because --first has only been read after the first one.
    if (!arguments.Valid()) return Fail(arguments.Error());

    // A hard search says how far it has come, once a second.
    int made = 0;
    GeneratorOptions reporting = options;
    auto lastReport = std::chrono::steady_clock::now();
    // The callback refers to made, lastReport, count and options by reference, so they have to
    // outlive the generator that holds it.
    reporting.OnLayoutTried = [&](int tried) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport < std::chrono::seconds(1)) return;
        lastReport = now;
        std::cerr << "level " << made + 1 << " of " << count << ": tried " << tried << " of "
                  << options.Candidates << " layouts\n";
    };
    // A negative seed wraps around to a large unsigned value, so -1 and 1 remain different seeds.
    LevelGenerator generator(reporting, static_cast<std::uint64_t>(seed));
    constexpr int kMaxRepeatsInARow = 100;
    for (int repeats = 0; made < count;) {
        std::optional<LevelData> level = generator.Next();
        // Only repeats in a row count. After 101 of them the next result ends the run, even if its
        // layout is new; files already written stay.
        if (!level || repeats > kMaxRepeatsInARow) {
            return Fail("no new level with these settings could be made", kExitNotFound);
        }
        // The insertion both tests and records the layout, so a later level of this run can't
        // repeat it either.
        if (!layouts.insert(LayoutKey(*level)).second) {
            ++repeats;
            continue;
        }
        repeats = 0;
        const std::filesystem::path path = folder / (LevelAssetName(number) + ".txt");
        std::string error;
        if (!WriteLevelFile(path, *level, &error)) return Fail(error);
        std::cout << path.string() << ": " << level->Order->size() << " moves " << FormatOrder(*level->Order)
                  << "\n";
        ++made;
        ++number;
    }
    return 0;
}
