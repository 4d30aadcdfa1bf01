// LZMA-alone decoding of a bundle-sized file against `xz --format=lzma -dc` on the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bundles/BundleFiles.h"
#include "bundles/CryptUtils.h"
#include "goal_report.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kPlainSize = 48u << 20;

// Level-like text with a sprinkle of binary noise: the mix a configuration bundle carries.
std::string MixedContent(size_t size) {
    // The fixed seed repeats the same random sequence on each run, so results stay comparable.
    std::mt19937 random(11);
    std::string text;
    // The loop can overshoot by part of one pass, which the extra 256 bytes cover without a
    // reallocation; the resize below trims it.
    text.reserve(size + 256);
    while (text.size() < size) {
        text += "<Item Type=\"MutualWall\" IndexX=\"" + std::to_string(random() % 20) + "\" IndexY=\"" +
                std::to_string(random() % 20) + "\" Tag=\"" + std::to_string(random() % 1000) + "\"/>\n";
        for (int i = 0; i < 16; ++i) text += static_cast<char>(random());
    }
    text.resize(size);
    return text;
}

// The process id in the folder name keeps simultaneous runs apart. `folder` must stay declared
// before `compressed`, whose initialiser reads it.
struct Fixture {
    fs::path folder = fs::temp_directory_path() / ("zorbly-bench-lzma-" + std::to_string(::getpid()));
    std::string compressed = (folder / "bundle.lzma").string();

    Fixture() {
        fs::create_directories(folder);
        std::string plain = (folder / "bundle").string();
        std::string content = MixedContent(kPlainSize);
        // An empty string from CompressFileLZMA means success; anything else leaves the benchmarks
        // without input, so the program stops.
        if (!BundleFiles::WriteAll(plain, content.data(), content.size()) ||
            !CryptUtils::CompressFileLZMA(plain, compressed).empty()) {
            std::abort();
        }
    }
    ~Fixture() { fs::remove_all(folder); }
};

// Built on the first call, which both benchmarks make before their timed loops, so compressing the
// 48 MiB is never measured. The folder is removed at normal program exit.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_DecompressFileLZMA(benchmark::State& state) {
    Fixture& fixture = Shared();
    std::string out = (fixture.folder / "ours.out").string();
    for (auto _ : state) {
        if (!CryptUtils::DecompressFileLZMA(fixture.compressed, out).empty())
            state.SkipWithError("decode failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPlainSize));
}

// The output goes to a file, as in the other benchmark. The time also includes starting the shell
// and xz.
void BM_XzReference(benchmark::State& state) {
    Fixture& fixture = Shared();
    std::string command =
        "xz --format=lzma -dc '" + fixture.compressed + "' > '" + (fixture.folder / "xz.out").string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("xz failed (is xz-utils installed?)");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPlainSize));
}

// xz works in a child process, whose CPU time this process's clock doesn't count, so both are
// timed by wall clock.
BENCHMARK(BM_DecompressFileLZMA)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_XzReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // The ratio is xz's time over the decoder's: 0.95 s against 1.00 s gives 0.95 and meets the
    // goal.
    return bench::RunWithGoals(argc, argv,
                               {{"LZMA decode", "BM_DecompressFileLZMA", "BM_XzReference", 0.9,
                                 bench::Measure::ThroughputAtLeast, bench::Clock::Wall}});
}
