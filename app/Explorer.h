#pragma once
#include <cstdint>
#include <string>

#include "app/RunOptions.h"

namespace bd {

// One exploration's start, drawn from its seed: the store the player comes back to (day,
// cash, unlocks, tutorial done or not), where the run starts, the network and ad fill, and
// how long the random stretch before the bot lasts.
struct ExplorationStart {
    std::uint64_t seed = 0;
    int day = 1;
    bool setUp = true;         // "IsFirst": the first menu start is behind the player
    bool tutorialDone = true;
    bool consentGiven = true;
    float cash = 0.0f;
    std::string unlocks;       // the bought variants' keys, comma-separated
    std::string scene;         // the scene it starts in
    bool offline = false;
    bool noFill = false;       // the ad network fills nothing
    double stretchSeconds = 0.0;

    static ExplorationStart FromSeed(std::uint64_t seed);
    // "Day 7, tutorial done, cash 312.00, unlocks UnlockRazorGold; starts in Shop, offline".
    std::string Describe() const;
};

// --explore N: N explorations, seeds from --seed on. Each starts the game from a seeded
// store, plays a seeded random stretch of a player's input (the monkey at a player's pace,
// walking into the room's places, switching the network), then the bot must finish that
// day and the next within a budget of game time; the game's invariants are checked on
// every frame. A run the bot cannot finish is a dead end: it prints the seed, the store,
// the stretch as a --script file (written with the store into --data-dir, default
// ./explore-dead-ends) and where the bot stood. --seconds caps each exploration's game time.
// Returns 1 when any run was a dead end.
int RunExplorations(const RunOptions& options);

} // namespace bd
