#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/RunOptions.h"

namespace bd {

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options)
{
    CLI::App app{"Barber Day: run a barber shop, one working day at a time.\n"
                 "Without --headless the game opens in a window; --headless runs it without one,\n"
                 "with a fixed frame time, for tests and simulated days.",
                 "barbershop"};
    app.option_defaults()->always_capture_default();
    app.footer("Scenes: Splash (the start), SampleScene (first loading screen), MainMenu, Loading, Shop,\n"
               "ads-test (the ads test screen) and demo (the renderer's demo room).");
    app.add_flag("--headless", options.headless, "Run without a window or sound device");
    app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::Range(1, 100000000));
    app.add_option("--seconds", options.seconds, "Stop after S seconds of simulated time")
        ->check(CLI::Range(0.001, 10000000.0));
    app.add_option("--fixed-dt", options.fixedDeltaTime, "Frame time of a headless run, in seconds")
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--seed", options.seed, "Seed of the random generator (also the simulated ads)");
    app.add_option("--scene", options.scene, "Start in this scene instead of the splash screen");
    app.add_option("--data-dir", options.dataDir,
                   "Folder for the preference and analytics files (default: the user's data folder)");
    app.add_option("--prefs", options.prefsPath, "Preference file to use (overrides the one in the data folder)");
    app.add_option("--script", options.scriptPath, "Replay the scripted input in FILE (headless runs)")
        ->check(CLI::ExistingFile);
    app.add_flag("--offline", options.offline, "Simulate a device without network");
    app.add_option("--ads-fill", options.adsFill, "Fill rate of the simulated ad network, 0 to 1")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--screenshot", options.screenshotPath, "Write the last frame as a PNG file and exit");
    std::string size;
    app.add_option("--size", size, "Window size as WIDTHxHEIGHT (default 1280x720)");
    app.add_flag("--profile", options.profile, "Print the CPU time per frame when the run ends");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "barbershop: " << error.what() << "\n\n" << app.help();
        return 2;
    }
    if (!size.empty()) {
        int w = 0;
        int h = 0;
        char extra = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 160 || h < 120 || w > 8192 ||
            h > 8192) {
            std::cerr << "barbershop: --size: '" << size
                      << "' is not a window size; write WIDTHxHEIGHT, e.g. 1280x720 (160x120 to 8192x8192)\n\n"
                      << app.help();
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    return std::nullopt;
}

} // namespace bd
