#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bot/BotMind.h"

namespace bd {

class Engine;

// The autoplay bot (--autoplay): plays the game from the splash screen on, the way a
// person does. Each frame, during the Input phase, it looks at the screen (ScreenView),
// takes the first step that fits what it sees from its table of activities (the menus
// and popups, the register, the close-up at a chair, walking in the shop), and acts
// through a player's inputs (BotHands). It never writes game state. It counts finished
// days and what the end-of-day screen says, stops after `days` of them, and gives up
// when nothing moved on for `patience` seconds of game time, saying where.
// Made and attached by the Runtime; the runners print its summary at the end.
class AutoPlayer {
public:
    using Chances = BotChances;

    struct Options {
        std::uint64_t seed = 1;
        Chances chances;
        std::optional<int> days;  // stop after this many finished days (the tutorial counts)
        double patience = 120.0;  // seconds of game time without progress before giving up
    };

    explicit AutoPlayer(const Options& options);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void Attach(Engine& engine);
    void Detach();

    // The days asked for are played.
    bool done() const { return mind_.done; }
    bool stuck() const { return !stuckReport_.empty(); }
    // Scene, step and what it was looking for, when stuck.
    const std::string& stuckReport() const { return stuckReport_; }
    // One line: days, customers served, cash earned, game time, wall time.
    std::string Summary(double wallSeconds) const;

    int daysFinished() const { return mind_.daysFinished; }
    int customersServed() const { return mind_.customersServed; }
    double cashEarned() const { return mind_.cashEarned; }
    // The step the bot is on (its table name), for the stuck report and tests.
    std::string_view stepName() const;

    // One frame: look, pick the step, act. The feeder calls it; tests may too.
    void Tick();

private:
    // A new scene or a new customer in the chair: what the bot knew of them is forgotten.
    void LookAround();
    // The first step of the activity table that fits the screen.
    const BotStep* PickStep() const;
    // Marks progress when a label that moves on with the day changed.
    void WatchScreen();
    void WatchProgress();

    Options options_;
    BotMind mind_;
    int feederId_ = 0;
    std::string scene_;
    std::vector<const BotStep*> stepsSeen_; // steps taken since this scene loaded
    std::array<std::string, 4> watchedLabels_;
    bool wasWorking_ = false; // the working view was open last frame
    std::string stuckReport_;
};

} // namespace bd
