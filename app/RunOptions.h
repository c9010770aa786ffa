#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/Screen.h"

namespace bd {

// Everything the command line decides about one run of the game.
struct RunOptions {
    bool headless = false;
    std::optional<int> frames;      // stop after this many frames
    std::optional<double> seconds;  // stop after this much simulated time
    float fixedDeltaTime = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    std::string scene;              // start scene; empty = the first scene of the build
    std::string dataDir;            // preferences and analytics folder; empty = the user's data folder
    std::string prefsPath;          // preference file only
    std::string scriptPath;         // scripted input for headless runs
    bool offline = false;           // simulate a device without network
    std::optional<float> adsFill;   // fill rate of the simulated ad network
    std::string screenshotPath;     // write the last frame as PNG (window)
    int width = Screen::kReferenceWidth; // the window opens at the reference size
    int height = Screen::kReferenceHeight;
    bool profile = false;
    bool autoplay = false;          // the bot plays (bot/AutoPlayer)
    std::optional<int> days;        // with autoplay: stop after this many finished days
    bool monkey = false;            // seeded random input, the game's invariants checked every frame
    std::optional<int> explore;     // this many explorations (seeds from `seed` on), each a store, a stretch and two days
    bool memoryStore = false;       // preferences in memory only, no analytics (the explorer's runs)
};

// Parses argv. Returns an exit status when the run should end right away (0 after
// --help, 2 after a bad option with the reason and the usage printed), else nothing.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options);

} // namespace bd
