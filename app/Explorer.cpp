/*
 * Plays many short headless games in a row and reports the ones the bot could not finish. For each
 * seed a start is drawn, turned into run options and written into the run's preferences; then a
 * Runtime is stepped until it is finished. The same WriteStore fills the live preferences and the
 * file kept for a replay, so both hold the same start. PlayerPrefs and Time are reached through
 * static calls, so the games run one at a time, each Runtime gone before the next is made.
 */
#include "app/Explorer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

#include "app/Runtime.h"
#include "base/PrefKeys.h"
#include "platform/engine/Time.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "base/SceneTable.h"

namespace bd {
namespace {

// The variants a player can have bought (content/tool_variants.json's keys).
constexpr std::array<std::string_view, 6> kUnlockKeys = {"UnlockRazorGold",   "UnlockRazorCarbon", "UnlockTrimmerRuby",
                                                        "UnlockTrimmerChrome", "UnlockMaskGreen",   "UnlockPaintPurple"};
// Game time the bot has for the two days after the stretch: a day's goal is two customers
// a day number, and the bot serves one in 30 to 65 s; its own watchdog (120 s without
// progress) speaks first when play stops.
constexpr double kSecondsPerCustomer = 120.0;
// A fixed share for each of the two days, on top of the time per customer.
constexpr double kSecondsPerDay = 300.0;
// In seconds. FromSeed adds half a second, so a stretch lasts from 0.5 s to just under 60.5 s.
constexpr double kLongestStretch = 60.0;
constexpr const char* kDefaultFolder = "explore-dead-ends";

// Into the run's store (PlayerPrefs) or a file kept for the replay.
struct StoreWriter {
    // Plain function pointers with an untyped target, so WriteStore need not know whether it fills
    // static preferences or a store object.
    void (*setInt)(void* store, std::string_view key, int value);
    void (*setFloat)(void* store, std::string_view key, float value);
    void* store;
    void SetInt(std::string_view key, int value) const { setInt(store, key, value); }
    void SetFloat(std::string_view key, float value) const { setFloat(store, key, value); }
};

StoreWriter IntoPlayerPrefs()
{
    return {[](void*, std::string_view key, int value) { PlayerPrefs::SetInt(key, value); },
            [](void*, std::string_view key, float value) { PlayerPrefs::SetFloat(key, value); }, nullptr};
}

// The writer only borrows `file` and must not outlive it. The lambdas cast back to
// PreferenceStore*, the very type the pointer had before it became void*.
StoreWriter Into(PreferenceStore& file)
{
    return {[](void* store, std::string_view key, int value) { static_cast<PreferenceStore*>(store)->SetInt(key, value); },
            [](void* store, std::string_view key, float value) { static_cast<PreferenceStore*>(store)->SetFloat(key, value); },
            &file};
}

// Flags that are off are left out rather than written as zero, so the store has to be empty
// beforehand. Day and cash are written in every case.
void WriteStore(const StoreWriter& store, const ExplorationStart& start)
{
    if (start.setUp) {
        store.SetInt(PrefKeys::ProgressSetUpDone, PrefKeys::kFlagOn);
    }
    store.SetInt(PrefKeys::Day, start.day);
    if (start.tutorialDone) {
        store.SetInt(PrefKeys::Tutorial, PrefKeys::kFlagOn);
    }
    if (start.consentGiven) {
        store.SetInt(PrefKeys::PolicyConsent, PrefKeys::kPolicyAccepted);
    }
    store.SetFloat(PrefKeys::Cash, start.cash);
    for (std::string_view key : kUnlockKeys) {
        // A plain substring search in the comma-separated list. It holds because no key is
        // contained in another; a new key that breaks this would be switched on along with the
        // longer one.
        if (start.unlocks.find(key) != std::string::npos) {
            store.SetInt(key, PrefKeys::kFlagOn);
        }
    }
}

RunOptions RunFor(const RunOptions& base, const ExplorationStart& start)
{
    // The start decides the seed, scene and network, whatever the command line said about them.
    // The frame time is kept, and so is --ads-fill unless the start wants no fill. Frame limit,
    // script, monkey and profile are dropped, so none of them cuts short or steers an exploration.
    RunOptions run = base;
    run.headless = true;
    run.explore.reset();
    run.monkey = false;
    run.autoplay = true;
    run.days = 2;
    run.seed = start.seed;
    run.scene = start.scene;
    run.offline = start.offline;
    if (start.noFill) {
        run.adsFill = 0.0f;
    }
    run.memoryStore = true;
    run.frames.reset();
    // Two customers a day number, for this day and the next. Day 7 gives 14 + 16 = 30 customers,
    // so 600 + 3600 s after the stretch; day 0 counts as day 1 and gives 2 + 4 = 6, so 600 + 720
    // s.
    const int customers = 2 * std::max(start.day, 1) + 2 * (std::max(start.day, 1) + 1);
    run.seconds = start.stretchSeconds + 2 * kSecondsPerDay + kSecondsPerCustomer * customers;
    if (base.seconds) { // a cap on each exploration, for a quick look
        run.seconds = std::min(*run.seconds, *base.seconds);
    }
    run.scriptPath.clear();
    run.profile = false;
    return run;
}

// The dead end's files: the store it started from and the stretch as a script; returns
// the line that replays it.
std::string KeepDeadEnd(const std::filesystem::path& folder, const ExplorationStart& start, const std::string& stretch)
{
    const std::filesystem::path dir = folder / ("seed-" + std::to_string(start.seed));
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // WriteStore leaves out what is off, so keys in a file from an earlier run would survive and
    // change the start.
    std::filesystem::remove(dir / "store.db", error);
    {
        // The inner block lets go of the store before the replay line, which has it copied, is
        // returned.
        auto store = OpenPreferenceStore(dir / "store.db");
        WriteStore(Into(*store), start);
    }
    std::ofstream(dir / "stretch.txt") << "# explorer seed " << start.seed << ": " << start.Describe() << "\n" << stretch;
    // The stretch is replayed on a copy, so the kept store stays as the run found it. Its
    // --seconds is the stretch plus one, cut to whole seconds: 12.40 becomes 13, which is past the
    // end of the stretch in every case.
    std::string replay = "barbershop --headless --explore 1 --seed " + std::to_string(start.seed) +
                         "; the stretch alone: cp " + (dir / "store.db").string() +
                         " /tmp/replay.db && barbershop --headless --prefs /tmp/replay.db --scene " + start.scene + " --seed " +
                         std::to_string(start.seed) + (start.offline ? " --offline" : "") + (start.noFill ? " --ads-fill 0" : "") +
                         " --script " + (dir / "stretch.txt").string() + " --seconds " + std::to_string(static_cast<int>(start.stretchSeconds + 1));
    return replay;
}

} // namespace

// The order of the draws is part of what a seed means: adding, removing or moving one changes the
// values drawn after it, and old seeds no longer give the same start. The standard leaves the
// distributions' method open, so another standard library may draw differently too.
ExplorationStart ExplorationStart::FromSeed(std::uint64_t seed)
{
    // Unsigned arithmetic, so a large seed simply wraps round; seed 0 starts the generator at 17.
    std::mt19937_64 draw(seed * 0x9E3779B97F4A7C15ull + 17);
    // Draws 0 to 99, so chance(30) holds for the 30 values 0 to 29.
    const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(draw) < percent; };
    ExplorationStart start;
    start.seed = seed;
    start.day = std::uniform_int_distribution<int>(0, 30)(draw);
    start.setUp = start.day > 0;
    start.tutorialDone = start.day > 1 ? chance(90) : chance(50);
    start.consentGiven = chance(80);
    // Four equally likely purses: empty, or up to 90.00, 400.00 or 5000.00. The amounts are drawn
    // in whole cents, so 9000 is 90.00.
    switch (std::uniform_int_distribution<int>(0, 3)(draw)) {
    case 0: start.cash = 0.0f; break;
    case 1: start.cash = static_cast<float>(std::uniform_int_distribution<int>(0, 9000)(draw)) / 100.0f; break;
    case 2: start.cash = static_cast<float>(std::uniform_int_distribution<int>(0, 40000)(draw)) / 100.0f; break;
    default: start.cash = static_cast<float>(std::uniform_int_distribution<int>(0, 500000)(draw)) / 100.0f; break;
    }
    for (std::string_view key : kUnlockKeys) {
        if (chance(30)) {
            start.unlocks += (start.unlocks.empty() ? "" : ",") + std::string(key);
        }
    }
    // A store never set up starts at the menu, which sets it up; the others mostly in the shop.
    start.scene = std::string(!start.setUp || chance(20) ? SceneTable::MainMenu.name : SceneTable::Shop.name);
    start.offline = chance(15);
    start.noFill = chance(15);
    start.stretchSeconds = 0.5 + std::uniform_real_distribution<double>(0.0, kLongestStretch)(draw);
    return start;
}

std::string ExplorationStart::Describe() const
{
    // All six keys with their commas take 105 characters, so the line fits with room to spare;
    // snprintf would cut a longer one.
    char text[400];
    std::snprintf(text, sizeof text, "\"Day\" %d%s, tutorial %s, consent %s, cash %.2f, unlocks %s; starts in %s%s%s; stretch %.2f s",
                  day, setUp ? "" : " (not set up)", tutorialDone ? "done" : "not done", consentGiven ? "given" : "not given",
                  static_cast<double>(cash), unlocks.empty() ? "none" : unlocks.c_str(), scene.c_str(), offline ? ", offline" : "",
                  noFill ? ", no ad fill" : "", stretchSeconds);
    return text;
}

// `options.explore` must be set, as it is read without a test. If a game cannot start, its exit
// status is returned at once, without the closing summary.
int RunExplorations(const RunOptions& options)
{
    const int count = *options.explore;
    const std::filesystem::path folder = options.dataDir.empty() ? std::filesystem::path(kDefaultFolder) : std::filesystem::path(options.dataDir);
    const auto began = std::chrono::steady_clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    int deadEnds = 0;
    for (int i = 0; i < count; ++i) {
        // Seeds follow one another: --seed 5 --explore 3 plays 5, 6 and 7, and any of them can be
        // played alone with --explore 1.
        const ExplorationStart start = ExplorationStart::FromSeed(options.seed + static_cast<std::uint64_t>(i));
        std::string stretch;
        std::string deadEnd;
        double gameSeconds = 0.0;
        const std::clock_t cpuAt = std::clock();
        {
            Runtime runtime(RunFor(options, start));
            // After the Runtime is made and before Start(), so that the game starts from this
            // store.
            WriteStore(IntoPlayerPrefs(), start);
            // The changed seed keeps the stretch's random input apart from the run's own seed.
            // `stretch` is passed by address, so it is declared outside the block and outlives the
            // Runtime.
            runtime.PlayStretchFirst(start.stretchSeconds, start.seed ^ 0x5bd1e995ull, &stretch);
            if (!runtime.Start()) {
                return runtime.exitStatus();
            }
            while (!runtime.finished()) {
                runtime.Frame(options.fixedDeltaTime);
            }
            // What the report needs is copied out here, while the Runtime and its scene still
            // exist.
            deadEnd = runtime.deadEnd();
            gameSeconds = Time::unscaledTimeAsDouble();
            if (!deadEnd.empty()) {
                deadEnd += " (scene '" + runtime.engine().activeScene().name() + "', " +
                           std::to_string(static_cast<int>(Time::unscaledTimeAsDouble())) + " s of game time)";
            }
        }
        // CPU time rather than wall time: explorations side by side on a busy machine wait
        // for a core, and only the CPU time tells what one costs.
        std::printf("explore: seed %llu: %s; %.0f s of game time in %.1f s of CPU\n", static_cast<unsigned long long>(start.seed),
                    start.Describe().c_str(), gameSeconds, static_cast<double>(std::clock() - cpuAt) / CLOCKS_PER_SEC);
        if (!deadEnd.empty()) {
            ++deadEnds;
            const std::string replay = KeepDeadEnd(folder, start, stretch);
            std::printf("explore: dead end at seed %llu\n  store: %s\n  where: %s\n  replay: %s\n",
                        static_cast<unsigned long long>(start.seed), start.Describe().c_str(), deadEnd.c_str(), replay.c_str());
        }
        // Every hundredth, except the last: 200 explorations print this once, at 100, as the
        // summary follows right after the second hundred. The seconds here are wall time, unlike
        // those of each exploration.
        if ((i + 1) % 100 == 0 && i + 1 < count) {
            std::printf("explore: %d of %d explored, %d dead ends, %.0f s\n", i + 1, count, deadEnds, seconds());
        }
        std::fflush(stdout);
    }
    std::printf("explore: %d explorations from seed %llu, %d dead ends, %.1f s\n", count,
                static_cast<unsigned long long>(options.seed), deadEnds, seconds());
    return deadEnds == 0 ? 0 : 1;
}

} // namespace bd
