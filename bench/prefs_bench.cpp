// What a preference read or write costs the game: the SQLite file store (a query against
// the file on every call, WAL journal, one transaction per write) against the in-memory
// store, over a table holding the game's few dozen keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "base/PrefKeys.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// Process id plus a random number name the folder, so neither a parallel run nor the next case in
// this process meets an earlier database. Each SQLite case declares its folder before its store,
// so the store is destroyed first and the files are removed only after that.
class BenchFolder {
public:
    BenchFolder()
    {
        path_ = fs::temp_directory_path() /
                ("bd-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_);
    }
    ~BenchFolder()
    {
        // The overload taking an error code reports failure without throwing; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Makes 50 writes before timing starts: nine flags and counters, one float and 40 numbered unlock
// keys with alternating 0 and 1. Both stores get the same contents, so their figures compare.
void FillLikeTheGame(PreferenceStore& store)
{
    for (std::string_view key : {PrefKeys::Day, PrefKeys::Tutorial, PrefKeys::ProgressSetUpDone, PrefKeys::SettingsSetUpDone, PrefKeys::SoundEffects, PrefKeys::BackgroundMusic, PrefKeys::Vibration, PrefKeys::PolicyConsent,
                            PrefKeys::ConsentSet}) {
        store.SetInt(key, 1);
    }
    store.SetFloat(PrefKeys::Cash, 1234.5f);
    for (int i = 0; i < 40; ++i) {
        store.SetInt("unlock-tool-variant-" + std::to_string(i), i % 2);
    }
}

// On failure the case is already marked as skipped and the result is null; the caller must return
// before touching the store.
std::unique_ptr<PreferenceStore> OpenSqlite(const BenchFolder& folder, benchmark::State& state)
{
    SqlitePreferenceStore::OpenResult result = SqlitePreferenceStore::Open(folder.path() / "prefs.db");
    if (!result.store) {
        state.SkipWithError(("cannot open the bench store: " + result.detail).c_str());
    }
    // A member of a local is not moved implicitly, and a unique_ptr cannot be copied.
    return std::move(result.store);
}

void BM_SqliteGetInt(benchmark::State& state)
{
    BenchFolder folder;
    std::unique_ptr<PreferenceStore> store = OpenSqlite(folder, state);
    if (!store) {
        return;
    }
    FillLikeTheGame(*store);
    for (auto _ : state) {
        // Filling stored this key, so the read finds a value.
        benchmark::DoNotOptimize(store->GetInt(PrefKeys::Vibration));
    }
}
BENCHMARK(BM_SqliteGetInt);

void BM_SqliteSetInt(benchmark::State& state)
{
    BenchFolder folder;
    std::unique_ptr<PreferenceStore> store = OpenSqlite(folder, state);
    if (!store) {
        return;
    }
    FillLikeTheGame(*store);
    int day = 0;
    for (auto _ : state) {
        // The fill left 1 here, so the first pass rewrites 1 and each later one changes the value.
        store->SetInt(PrefKeys::Day, ++day);
    }
}
BENCHMARK(BM_SqliteSetInt);

void BM_MemoryGetInt(benchmark::State& state)
{
    MemoryPreferenceStore store;
    FillLikeTheGame(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(PrefKeys::Vibration));
    }
}
BENCHMARK(BM_MemoryGetInt);

void BM_MemorySetInt(benchmark::State& state)
{
    MemoryPreferenceStore store;
    FillLikeTheGame(store);
    int day = 0;
    for (auto _ : state) {
        store.SetInt(PrefKeys::Day, ++day);
    }
}
BENCHMARK(BM_MemorySetInt);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
