/*
 * Turns the command line into a RunOptions with CLI11, and decides whether the run may go on. The
 * small factories build validators that CLI11 runs inside app.parse(); each returns an empty
 * string to accept a value, or the reason it is refused. Rules that join several options, or that
 * need the window size taken apart, come after the parse, once all values are in place. Help goes
 * to stdout with status 0, while complaints go to stderr with status 2. Options are filled as
 * CLI11 reads them, so after status 2 the struct may be partly changed.
 */
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>
#include <string_view>

#include "app/RunOptions.h"
#include "base/SceneTable.h"
#include "platform/engine/LogText.h"

namespace bd {
namespace {

// Whole numbers are plain decimal digits (a '-' only where the range allows it) within
// their range. The text is rewritten to its plain digits because CLI11's own conversion
// reads 010 as octal and 0x10 as hex, and clamps what does not fit.
template <class T>
CLI::Validator WholeNumberIn(T min, T max)
{
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            T value{};
            const char* last = text.data() + text.size();
            const auto [end, ec] = std::from_chars(text.data(), last, value);
            // from_chars skips no blanks and takes no '+', and it stops at the first character
            // that does not fit, so `end != last` refuses "12x" and "0x10". Empty text and values
            // too large for T are refused through `ec`.
            if (ec != std::errc{} || end != last || value < min || value > max) {
                return Quoted(text) + " is not a whole number from " + range + " (write plain decimal digits)";
            }
            // "010" is read as ten and handed on as "10", so CLI11 has no leading zero left to
            // take for octal.
            text = std::to_string(value);
            return {};
        },
        "whole number, " + range);
}

// Numbers with a fraction: decimal, finite (no nan, no inf) and within the range.
CLI::Validator NumberIn(double min, double max)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g to %.10g", min, max);
    const std::string range = text;
    return CLI::Validator(
        [min, max, range](std::string& input) -> std::string {
            double value = 0.0;
            const char* last = input.data() + input.size();
            const auto [end, ec] = std::from_chars(input.data(), last, value, std::chars_format::general);
            // from_chars reads "nan" and "inf" without an error, and a nan compares false with
            // both ends of the range, so only isfinite() stops it. Scientific notation such as
            // 1e-3 is accepted.
            if (ec != std::errc{} || end != last || !std::isfinite(value) || value < min || value > max) {
                return Quoted(input) + " is not a number from " + range;
            }
            return {};
        },
        "number, " + range);
}

// Text options that name something (a path, a scene, a size): an empty value would fall
// back to a default in silence (--data-dir '' to the user's own data folder).
CLI::Validator NonEmpty(std::string what)
{
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            return text.empty() ? "\"\" is empty; give " + what : std::string();
        },
        "non-empty");
}

// "WIDTHxHEIGHT" with plain decimal digits on both sides.
bool ReadWindowSize(std::string_view text, int& width, int& height)
{
    // The first 'x' splits the text, so "1280x720x2" leaves "720x2" on the right, which fails as a
    // number. A capital X does not count. On false, width and height may already have been
    // written.
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    const auto read = [](std::string_view digits, int& out) {
        const char* last = digits.data() + digits.size();
        const auto [end, ec] = std::from_chars(digits.data(), last, out);
        // from_chars would read "-5" into an int, hence the test for '-'. front() must come after
        // the empty test.
        return ec == std::errc{} && end == last && !digits.empty() && digits.front() != '-';
    };
    return read(text.substr(0, x), width) && read(text.substr(x + 1), height);
}

// Every scene --scene takes, one a line with what it shows.
std::string SceneList()
{
    // The longest name sets the column, so the subtraction below cannot go under zero: with a
    // longest name of 8, a name of 4 gets 8 + 2 - 4 = 6 spaces.
    std::size_t width = 0;
    for (const GameScene& scene : SceneTable::all) {
        width = std::max(width, scene.name.size());
    }
    std::string list = "Scenes (--scene NAME):";
    for (const GameScene& scene : SceneTable::all) {
        list += "\n  " + std::string(scene.name) + std::string(width + 2 - scene.name.size(), ' ') + std::string(scene.about);
    }
    return list;
}

// Caps both --frames and the frames that --seconds works out to in a headless run. At 1/60 s a
// frame that is about 1,666,666 s of game time, at 0.0001 s it is 10,000 s.
constexpr int kMaxFrames = 100000000;

} // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options)
{
    CLI::App app{"Barber Day: run a barber shop, one working day at a time.\n"
                 "Without --headless the game opens in a window; --headless runs it without one,\n"
                 "with a fixed frame time, for tests and simulated days.",
                 "barbershop"};
    // Only options added after this line inherit it, so it stays ahead of them. The help then
    // shows the values that `options` came in with as the defaults.
    app.option_defaults()->always_capture_default();
    app.footer(SceneList());
    app.add_flag("--headless", options.headless, "Run without a window or sound device");
    // transform() rather than check(): only a transform passes its rewritten text on to CLI11's
    // conversion.
    app.add_option("--frames", options.frames, "Stop after N frames")->transform(WholeNumberIn(1, kMaxFrames));
    app.add_option("--seconds", options.seconds, "Stop after S seconds of simulated time")
        ->transform(NumberIn(0.001, 10000000.0));
    app.add_option("--fixed-dt", options.fixedDeltaTime, "Frame time of a headless run, in seconds")
        ->transform(NumberIn(0.0001, 1.0));
    // The type is spelled out because 0 and the 64-bit maximum would deduce two different T's.
    app.add_option("--seed", options.seed, "Seed of the random generator (also the simulated ads)")
        ->transform(WholeNumberIn<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_option("--scene", options.scene, "Start in this scene instead of the splash screen")
        ->check(NonEmpty("a scene name (they are listed below)"));
    app.add_option("--data-dir", options.dataDir,
                   "Folder for the preference and analytics files (default: the user's data folder)")
        ->check(NonEmpty("a folder (leave the option out for the user's data folder)"));
    app.add_option("--prefs", options.prefsPath, "Preference file to use (overrides the one in the data folder)")
        ->check(NonEmpty("a preference file (leave the option out for the data folder's)"));
    // The option is kept so that the bot, the monkey and the explorer can exclude it below. The
    // empty test comes before ExistingFile, so '' gets its own message.
    CLI::Option* script = app.add_option("--script", options.scriptPath, "Replay the scripted input in FILE (headless runs)")
        ->check(NonEmpty("a script file"))
        ->check(CLI::ExistingFile);
    app.add_flag("--offline", options.offline, "Simulate a device without network");
    app.add_option("--ads-fill", options.adsFill, "Fill rate of the simulated ad network, 0 to 1")
        ->transform(NumberIn(0.0, 1.0));
    app.add_option("--screenshot", options.screenshotPath, "Write the last frame as a PNG file and exit")
        ->check(NonEmpty("a PNG file to write"));
    // Read as text and split after the parse. NonEmpty refuses '', so a `size` still empty by then
    // means that the option was left out.
    std::string size;
    app.add_option("--size", size, "Window size as WIDTHxHEIGHT (default 1280x720)")
        ->check(NonEmpty("a window size such as 1280x720"));
    app.add_flag("--profile", options.profile, "Print the CPU time per frame, the start to the first frame and the peak memory when the run ends");
    CLI::Option* autoplay =
        app.add_flag("--autoplay", options.autoplay, "A bot plays the game through the player's inputs")
            ->excludes(script);
    // needs() works one way: --days without --autoplay is an error, --autoplay without --days is
    // not.
    app.add_option("--days", options.days, "With --autoplay: stop after N finished days (the tutorial counts)")
        ->transform(WholeNumberIn(1, 10000))
        ->needs(autoplay);
    app.add_flag("--monkey", options.monkey,
                 "Seeded random touches, drags, keys, joystick and buttons in every scene; checks the game's "
                 "invariants every frame and stops with status 1 naming a broken one")
        ->excludes(script)
        ->excludes(autoplay);
    app.add_option("--explore", options.explore,
                   "Headless: N explorations from --seed on, each a seeded store, a random stretch of play and "
                   "two days for the bot; prints each dead end with a script that replays it (files in --data-dir, "
                   "default ./explore-dead-ends)")
        ->transform(WholeNumberIn(1, 1000000))
        ->excludes(script)
        ->excludes(autoplay);

    // CallForHelp is itself a ParseError, so it has to be caught first; the other way round --help
    // would end with status 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        // The message may echo what was typed, control bytes and all.
        std::cerr << "barbershop: " << Printable(error.what()) << "\n\n" << app.help();
        return 2;
    }
    if (options.headless && !options.screenshotPath.empty()) {
        std::cerr << "barbershop: --screenshot: a screenshot needs the window; run without --headless\n";
        return 2;
    }
    // A headless run's frames are its seconds over its frame time: held to --frames' cap,
    // so a long --seconds at a tiny --fixed-dt cannot ask for a run of days.
    if (options.headless && options.seconds &&
        *options.seconds / static_cast<double>(options.fixedDeltaTime) > static_cast<double>(kMaxFrames)) {
        // For example, 10000000 s at 1/60 s would be about 600 million frames, six times the cap.
        // The option ranges allow at most 10000000 / 0.0001 = 1e11 frames, 12 digits, so the text
        // fits its buffer.
        char text[160];
        std::snprintf(text, sizeof text, "\"%.10g\" at --fixed-dt %.6g s is %.0f frames", *options.seconds,
                      static_cast<double>(options.fixedDeltaTime),
                      *options.seconds / static_cast<double>(options.fixedDeltaTime));
        std::cerr << "barbershop: --seconds: " << text << "; a run takes at most " << kMaxFrames
                  << " (the cap of --frames): ask for fewer seconds or a longer --fixed-dt\n\n"
                  << app.help();
        return 2;
    }
    if (!size.empty()) {
        int w = 0;
        int h = 0;
        // The reading comes first, since w and h mean something only when it succeeds. Both ends
        // of the limits are allowed, and options keeps its old size unless both sides pass.
        if (!ReadWindowSize(size, w, h) || w < 160 || h < 120 || w > 8192 || h > 8192) {
            std::cerr << "barbershop: --size: " << Quoted(size)
                      << " is not a window size; write WIDTHxHEIGHT, e.g. 1280x720 (160x120 to 8192x8192)\n\n"
                      << app.help();
            return 2;
        }
        options.width = w;
        options.height = h;
    }
    return std::nullopt;
}

} // namespace bd
