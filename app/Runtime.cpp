#include "app/Runtime.h"

#include <cstdio>
#include <limits>

#include "base/PrefKeys.h"
#include "bot/AutoPlayer.h"
#include "monkey/GameInvariants.h"
#include "monkey/Monkey.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/NdjsonAnalyticsSink.h"
#include "platform/device/Device.h"
#include "platform/engine/FileKind.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/script/ScriptPlayer.h"
#include "platform/kits/Tweens.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SavedValueRanges.h"
#include "platform/ui/Canvas.h"
#include "scenes/GameScenes.h"

namespace bd {
namespace {

// A day's quota is twice its number, and one more day must still have one an int holds.
constexpr double kMaxDay = std::numeric_limits<int>::max() / 2 - 1;
// Far past any total a player earns; a sum with the dearest price stays exact in cents.
constexpr double kMaxCash = 1e9;

// What the game reads from the store and trusts to be sane: a hand-edited or damaged value
// ("Day" -5 asked for -10 customers, a huge one overflowed the quota) is brought into range
// at the start, before any scene reads it.
constexpr SavedValueRange kSavedValueRanges[] = {
    {PrefKeys::Day, SavedValueRange::Type::Int, 1, kMaxDay, 1},
    {PrefKeys::Cash, SavedValueRange::Type::Float, 0, kMaxCash, 0},
};

} // namespace

Runtime::Runtime(const RunOptions& options) : options_(options)
{
    Engine::Settings settings;
    settings.seed = options_.seed;
    engine_ = std::make_unique<Engine>(settings);
    Input::Install(*engine_); // first Input-phase hook: the frame's input is ready for every later one
    InstallOutsideWorld();
    RegisterGameScenes(*engine_);
}

Runtime::~Runtime()
{
    engine_.reset(); // components may still write preferences or events while they go
    Analytics::Install(nullptr);
    PlayerPrefs::Install(nullptr);
}

void Runtime::InstallOutsideWorld()
{
    // A folder the player named must work, else the run stops; the default folder failing
    // (said once by DefaultDataFolder) leaves this run in memory without analytics.
    bool folderUsable = true;
    if (options_.dataDir.empty()) {
        dataFolder_ = DefaultDataFolder();
        folderUsable = UnusableFolderReason(dataFolder_).empty();
    } else {
        dataFolder_ = options_.dataDir;
        if (const std::string problem = UnusableFolderReason(dataFolder_); !problem.empty()) {
            startProblem_ = "--data-dir: " + QuotedPath(dataFolder_) + " cannot be used (" + problem +
                            "); name a folder this user can write to";
            folderUsable = false;
        }
    }
    const std::filesystem::path prefsFile =
        options_.prefsPath.empty() ? dataFolder_ / kPreferenceFileName : std::filesystem::path(options_.prefsPath);
    // A path the player named that holds a folder, pipe or device is a mistake to show,
    // not a damaged store to replace: refuse it before anything is opened or moved.
    const bool prefsNamed = !options_.prefsPath.empty() || !options_.dataDir.empty();
    if (const std::string problem = NotTheStoresFile(prefsFile);
        prefsNamed && !problem.empty() && startProblem_.empty()) {
        const bool theFileItself = problem.starts_with(QuotedPath(prefsFile) + " ");
        startProblem_ = std::string(options_.prefsPath.empty() ? "--data-dir: " : "--prefs: ") + problem +
                        (theFileItself ? "; name a preference file (it is created when missing)"
                                       : "; it stands where the preference store keeps a file of its own: remove it");
        preferences_ = std::make_unique<MemoryPreferenceStore>();
    } else if (options_.memoryStore || !startProblem_.empty() || (!folderUsable && options_.prefsPath.empty())) {
        preferences_ = std::make_unique<MemoryPreferenceStore>();
    } else {
        preferences_ = OpenPreferenceStore(prefsFile);
    }
    BringSavedValuesIntoRange(*preferences_, kSavedValueRanges);
    PlayerPrefs::Install(preferences_.get());
    dataFolderUsable_ = folderUsable && startProblem_.empty();

    // The first loading screen initialises analytics; events before that wait in the sink.
    if (folderUsable && !options_.memoryStore) {
        analytics_ = std::make_unique<NdjsonAnalyticsSink>(dataFolder_);
    }
    Analytics::Install(analytics_.get()); // none: events are dropped

    SimulatedAdNetwork& ads = Ads::simulatedNetwork();
    ads.Reset(static_cast<std::uint32_t>(options_.seed));
    if (options_.adsFill) {
        ads.setDefaultFillRate(*options_.adsFill);
    }
    ads.setPlayerClosesAds(!options_.headless);
    ads.setRecordsCalls(false); // only tests read the record
    // Ads are an outside service: their clock is real time, whatever the time scale.
    engine_->AddFrameHook(FramePhase::Input, [] { Ads::sdk().Pump(Time::unscaledDeltaTime()); }, "ads");
    Tweens::Install(*engine_);

    Device::ClearQuitRequest();
    Device::SetSimulatedOffline(options_.offline);
    if (options_.headless) {
        // A headless run answers the same wherever it runs: online unless told otherwise.
        Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
}

std::filesystem::path Runtime::cacheFile(std::string_view name) const
{
    return dataFolderUsable_ ? dataFolder_ / name : std::filesystem::path();
}

bool Runtime::Start()
{
    if (!startProblem_.empty()) {
        Debug::LogError(startProblem_);
        exitStatus_ = 2;
        return false;
    }
    const std::string scene = options_.scene.empty() ? std::string(FirstScene()) : options_.scene;
    if (!engine_->HasScene(scene)) {
        std::string known;
        for (const std::string& name : engine_->sceneNames()) {
            known += (known.empty() ? "" : ", ") + name;
        }
        Debug::LogError("--scene: there is no scene named " + Quoted(scene) + "; the scenes are: " + known);
        exitStatus_ = 2;
        return false;
    }
    // A bad content table stops the run here, naming the file and field, before a scene
    // builder would meet it half-way through a load.
    if (const std::string problem = CheckGameContent(); !problem.empty()) {
        Debug::LogError(problem);
        exitStatus_ = 2;
        return false;
    }
    if (options_.headless) {
        Canvas::SetScreenSize(options_.width, options_.height); // the window sets its drawable size itself
    }
    if (!options_.scriptPath.empty()) {
        script_ = ScriptPlayer::FromFile(options_.scriptPath);
        if (script_->failed()) {
            Debug::LogError("--script: " + script_->errorMessage());
            exitStatus_ = 2;
            return false;
        }
        script_->Attach(*engine_);
    }
    if (options_.autoplay) {
        AutoPlayer::Options play;
        play.seed = options_.seed;
        play.days = options_.days;
        bot_ = std::make_unique<AutoPlayer>(play);
        // After the explorer's stretch the bot takes over where it left the game.
        botWaits_ = stretchSeconds_ > 0.0;
        if (!botWaits_) {
            bot_->Attach(*engine_);
        }
    }
    if (stretchSeconds_ > 0.0) {
        Monkey::Options stretch;
        stretch.actTenths = 1; // a player's pace, some six actions a second
        stretch.scriptable = true;
        stretch.walks = true;
        stretch.network = true;
        stretch.record = stretchRecord_;
        stretch.handOverAt = stretchSeconds_;
        monkey_ = std::make_unique<Monkey>(stretchSeed_, stretch);
        monkey_->Attach(*engine_);
        invariants_ = std::make_unique<GameInvariants>();
    } else if (options_.monkey) {
        monkey_ = std::make_unique<Monkey>(options_.seed);
        monkey_->Attach(*engine_);
        invariants_ = std::make_unique<GameInvariants>();
    }
    engine_->LoadNow(scene);
    return true;
}

void Runtime::PlayStretchFirst(double seconds, std::uint64_t seed, std::string* record)
{
    stretchSeconds_ = seconds;
    stretchSeed_ = seed;
    stretchRecord_ = record;
}

void Runtime::Frame(float unscaledDeltaTime)
{
    engine_->Step(unscaledDeltaTime);
    if (monkey_ && stretchSeconds_ > 0.0 && monkey_->handedOver()) {
        monkey_.reset(); // the next frame is the bot's, as after the last line of a replayed stretch
        stretchSeconds_ = 0.0;
    }
    if (bot_ && botWaits_ && !monkey_) {
        botWaits_ = false;
        bot_->Attach(*engine_);
    }
    if (script_ && script_->failed() && exitStatus_ == 0) {
        Debug::LogError("--script: " + script_->errorMessage());
        exitStatus_ = 2;
    }
    if (bot_ && bot_->stuck() && exitStatus_ == 0) {
        exitStatus_ = 1;
    }
    if (invariants_ && exitStatus_ == 0) {
        Device::ClearQuitRequest(); // the monkey plays for as many frames as asked, quit button or not
        if (const std::string broken = invariants_->Check(*engine_); !broken.empty()) {
            brokenInvariant_ = "invariant broken at frame " + std::to_string(Time::frameCount()) + ": " + broken;
            if (!options_.memoryStore) {
                std::fprintf(stderr, "barbershop: --monkey: invariant broken at frame %lld (seed %llu): %s\n",
                             static_cast<long long>(Time::frameCount()),
                             static_cast<unsigned long long>(options_.seed), broken.c_str());
            }
            exitStatus_ = 1;
        }
    }
}

bool Runtime::finished() const
{
    if (exitStatus_ != 0 || Device::quitRequested() || (bot_ && bot_->done())) {
        return true;
    }
    if (options_.frames && Time::frameCount() >= *options_.frames) {
        return true;
    }
    if (options_.seconds && Time::unscaledTimeAsDouble() + 1e-9 >= *options_.seconds) {
        return true;
    }
    return false;
}

int Runtime::daysFinished() const { return bot_ ? bot_->daysFinished() : 0; }

std::string Runtime::deadEnd() const
{
    if (!brokenInvariant_.empty()) {
        return brokenInvariant_;
    }
    if (!bot_) {
        return {};
    }
    if (bot_->stuck()) {
        return "the bot is stuck: " + bot_->stuckReport();
    }
    if (options_.days && !bot_->done()) {
        return "the bot finished " + std::to_string(bot_->daysFinished()) + " of " + std::to_string(*options_.days) +
               " days within the time (at step '" + std::string(bot_->stepName()) + "')";
    }
    return {};
}

void Runtime::ReportEnd()
{
    if (monkey_) {
        std::string scenes;
        for (const std::string& scene : monkey_->scenesVisited()) {
            scenes += (scenes.empty() ? "" : ", ") + scene;
        }
        std::printf("monkey: %lld frames, %ld actions, seed %llu, scenes %s; %s\n",
                    static_cast<long long>(Time::frameCount()), monkey_->actions(),
                    static_cast<unsigned long long>(options_.seed), scenes.c_str(),
                    exitStatus_ == 0 ? "every invariant held" : "stopped at a broken invariant");
        std::fflush(stdout);
    }
    if (!bot_) {
        return;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    std::printf("%s\n", bot_->Summary(wall).c_str());
    std::fflush(stdout);
    if (bot_->stuck()) {
        std::fprintf(stderr, "barbershop: autoplay %s\n", bot_->stuckReport().c_str());
        exitStatus_ = exitStatus_ != 0 ? exitStatus_ : 1;
    } else if (options_.days && !bot_->done() && exitStatus_ == 0) {
        std::fprintf(stderr, "barbershop: autoplay finished %d of %d days before the run ended (bot at step '%.*s')\n",
                     bot_->daysFinished(), *options_.days, static_cast<int>(bot_->stepName().size()),
                     bot_->stepName().data());
        exitStatus_ = 1;
    }
}

} // namespace bd
