// The packaged phase of the bundle updater over 64 MiB of bundles, beside `md5sum` over the same files.
// At every start the phase hashes each local bundle; with nothing to fetch that is all it does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bundles/AssetsBundleManager.h"
#include "bundles/AssetsBundleManifest.h"
#include "bundles/CryptUtils.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/data/Paths.h"
#include "goal_report.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBundleCount = 16;
constexpr size_t kBundleSize = 4u << 20;
constexpr size_t kTotalBytes = kBundleCount * kBundleSize;

// Each bundle is written twice, under `packaged` and under `data`, with identical bytes, while the
// manifest goes only under `packaged`. Matching copies are what leaves the updater nothing to
// fetch.
struct Fixture {
    fs::path folder = fs::temp_directory_path() / ("zorbly-bench-phase-" + std::to_string(::getpid()));
    fs::path packaged = folder / "packaged";
    fs::path data = folder / "data";
    std::string md5sumCommand = "md5sum";

    Fixture() {
        std::mt19937 random(5);
        std::string content(kBundleSize, '\0');
        AssetsBundleManifest manifest;
        for (int i = 0; i < kBundleCount; ++i) {
            // The buffer is refilled for each bundle, so the 16 files differ in content and hash.
            for (char& c : content) c = static_cast<char>(random());
            std::string key = "AssetsBundle/UI/Atlas" + std::to_string(i) + ".assetbundle";
            for (const fs::path& root : {packaged, data}) {
                fs::create_directories((root / key).parent_path());
                if (!BundleFiles::WriteAll((root / key).string(), content.data(), content.size()))
                    std::abort();
            }
            manifest.Add(key, {CryptUtils::Md5(content), static_cast<int64_t>(content.size())});
            // The reference hashes the `data` copies, the same amount of content as one full set
            // of bundles. The quotes keep the shell from splitting a path that contains spaces.
            md5sumCommand += " '" + (data / key).string() + "'";
        }
        md5sumCommand += " > /dev/null";
        std::string text = manifest.ToJson();
        // Written after the loop, once all entries are added; the loop has also created the
        // AssetsBundle folder that it goes into.
        if (!BundleFiles::WriteAll((packaged / "AssetsBundle/Manifest.json").string(), text.data(),
                                   text.size())) {
            std::abort();
        }
        // These paths have to be set before an update starts, which is why the benchmarks call
        // Shared() first.
        engine::Paths::SetPersistentDataPath(data);
        engine::Paths::SetStreamingAssetsPath(packaged);
        engine::Log::SetPrinting(false);
    }
    ~Fixture() { fs::remove_all(folder); }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_PackagedPhaseNothingToFetch(benchmark::State& state) {
    // Called for its side effects alone: the files on disk and the paths set by the constructor.
    Shared();
    engine::Engine engine;
    for (auto _ : state) {
        bool finished = false;
        // The update reports its end through the callback, and the engine is stepped until that
        // happens. The lambda holds `finished` by reference, so the iteration must not end before
        // the callback has run.
        AssetsBundleManager::UpdateBundleFromStreamingAssets(nullptr, nullptr,
                                                             [&](bool) { finished = true; });
        while (!finished) engine.Step(1.0f / 60);
    }
    // Counts the 64 MiB of bundle content once per iteration, as the md5sum benchmark does, so the
    // two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Md5sumReference(benchmark::State& state) {
    const std::string& command = Shared().md5sumCommand;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

// A fresh install: every bundle is copied, verified and installed. For information; it reads and
// writes each byte several times, so it is not held to the md5sum goal.
void BM_PackagedPhaseFreshInstall(benchmark::State& state) {
    Fixture& fixture = Shared();
    engine::Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        // Deleted with the timer paused, so only the installation is measured. The `packaged`
        // copies stay in place as the source for the next iteration.
        fs::remove_all(fixture.data / "AssetsBundle");
        state.ResumeTiming();
        bool finished = false;
        AssetsBundleManager::UpdateBundleFromStreamingAssets(nullptr, nullptr,
                                                             [&](bool) { finished = true; });
        while (!finished) engine.Step(1.0f / 60);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

// Benchmarks run in registration order by default, so the first two use the `data` copies before
// the fresh install starts deleting them.
BENCHMARK(BM_PackagedPhaseNothingToFetch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Md5sumReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PackagedPhaseFreshInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // The ratio is md5sum's wall time over the update's: 95 ms against 100 ms gives 0.95, which
    // meets the goal of 0.9.
    return bench::RunWithGoals(argc, argv,
                               {{"packaged update", "BM_PackagedPhaseNothingToFetch", "BM_Md5sumReference",
                                 0.9, bench::Measure::ThroughputAtLeast, bench::Clock::Wall}});
}
