// The crash-safe preference save (temp file, data sync, the old file renamed to the last good copy,
// the temp file renamed into place) against a plain write and fsync of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/data/PrefStore.h"
#include "goal_report.h"

namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 200;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("zorbly-bench-prefs-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
};

// A store the size a long-played game reaches: dress records, flags and hues.
void Fill(engine::PrefStore& store) {
    for (int i = 0; i < kKeys; ++i) {
        if (i % 2 == 0)
            store.SetString("[RolePrincess_DressSlot" + std::to_string(i) + "]",
                            "Dress_" + std::to_string(i));
        else
            store.SetInt("IsNewDress_Item" + std::to_string(i), i % 3);
    }
    store.Save();
}

void BM_PrefStoreSave(benchmark::State& state) {
    Folder folder;
    engine::PrefStore store(folder.path / "prefs.json");
    Fill(store);
    const auto bytes = static_cast<int64_t>(fs::file_size(store.File()));
    int32_t level = 1;
    for (auto _ : state) {
        store.SetInt("LevelID", ++level);
        if (!store.Save()) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ReferencePlainWriteAndFsync(benchmark::State& state) {
    Folder folder;
    engine::PrefStore store(folder.path / "prefs.json");
    Fill(store);
    std::string content(fs::file_size(store.File()), 'x');
    const std::string file = (folder.path / "plain.json").string();
    for (auto _ : state) {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
            ::fsync(fd) != 0)
            state.SkipWithError("write failed");
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(content.size()));
}

BENCHMARK(BM_PrefStoreSave)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ReferencePlainWriteAndFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetPrinting(false);
    // Wall time: both wait on the disk, which no CPU clock of this process sees.
    return bench::RunWithGoals(argc, argv,
                               {{"preferences save", "BM_PrefStoreSave", "BM_ReferencePlainWriteAndFsync",
                                 0.6, bench::Measure::ThroughputAtLeast, bench::Clock::Wall}});
}
