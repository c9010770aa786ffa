#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/RunOptions.h"
#include "platform/engine/Engine.h"

namespace bd {

// One run of the game, shared by the headless runner and the window: it makes the
// engine, installs the outside-world layers the options ask for (preferences,
// analytics, ads, device, scripted input), registers the scenes and loads the first.
class AnalyticsSdk;
class AutoPlayer;
class GameInvariants;
class Monkey;
class PreferenceStore;
class ScriptPlayer;

class Runtime {
public:
    explicit Runtime(const RunOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // False (with the reason logged) when the run cannot start.
    bool Start();
    void Frame(float unscaledDeltaTime);
    // True once the frame or time budget is spent or the game asked to quit.
    bool finished() const;
    // Non-zero when the run must end with an error status (e.g. a bad script line, or
    // the autoplay bot stuck or short of its days).
    int exitStatus() const { return exitStatus_; }
    // The runners call it once the loop ends: with --autoplay it prints the bot's summary
    // line, and says where the bot was stuck or that the days were not all played.
    void ReportEnd();
    // Days the autoplay bot has finished so far; 0 without --autoplay.
    int daysFinished() const;
    // Before Start: the first `seconds` are the explorer's stretch of random play, each of
    // its actions written to `record` as a --script line; the bot takes over after it,
    // and the game's invariants are checked every frame.
    void PlayStretchFirst(double seconds, std::uint64_t seed, std::string* record);
    // Why the run could not go on: the bot stuck, the days not played, an invariant broken;
    // empty while all is well.
    std::string deadEnd() const;

    Engine& engine() { return *engine_; }
    const RunOptions& options() const { return options_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Where this run may keep files that only save time (the glyph atlas); empty when
    // the data folder cannot be written.
    std::filesystem::path cacheFile(std::string_view name) const;

private:
    void InstallOutsideWorld();

    RunOptions options_;
    std::filesystem::path dataFolder_;
    bool dataFolderUsable_ = false;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<AnalyticsSdk> analytics_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ScriptPlayer> script_;
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<Monkey> monkey_;
    std::unique_ptr<GameInvariants> invariants_;
    std::string brokenInvariant_;
    bool botWaits_ = false;       // attached once the stretch has played out
    double stretchSeconds_ = 0.0; // 0: no stretch
    std::uint64_t stretchSeed_ = 0;
    std::string* stretchRecord_ = nullptr;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::string startProblem_; // found while installing; Start reports it and fails
    int exitStatus_ = 0;
};

} // namespace bd
