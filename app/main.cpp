#include <chrono>
#include <csignal>
#include <cstdio>

#include "app/Explorer.h"
#include "app/RunOptions.h"
#include "app/RunProfile.h"
#include "app/Runtime.h"
#include "platform/content/ContentError.h"
#include "platform/engine/Time.h"

namespace bd {
int RunWindowed(const RunOptions& options);

namespace {

// Headless: a fixed frame time and no device; stops at --frames, --seconds or when
// the game quits, with a default budget so an unattended run always ends.
int RunHeadless(RunOptions options)
{
    // A bot told how many days to play ends by itself, or by its watchdog.
    if (!options.frames && !options.seconds && !(options.autoplay && options.days)) {
        options.seconds = 600.0;
    }
    Runtime runtime(options);
    if (!runtime.Start()) {
        return runtime.exitStatus();
    }
    RunProfile profile(options.profile);
    profile.Watch(runtime.engine());
    int daysReported = 0;
    while (!runtime.finished()) {
        const double start = profile.enabled() ? ThreadCpuSeconds() : 0.0;
        runtime.Frame(options.fixedDeltaTime);
        if (profile.enabled()) {
            profile.AddFrame(ThreadCpuSeconds() - start, Time::unscaledTimeAsDouble());
        }
        if (profile.enabled() && runtime.daysFinished() > daysReported) {
            daysReported = runtime.daysFinished();
            profile.PrintDay(stderr, daysReported);
        }
    }
    std::printf("barbershop: headless run over after %.1f s of game play (%lld frames), in scene '%s'\n",
                Time::unscaledTimeAsDouble(), static_cast<long long>(Time::frameCount()),
                runtime.engine().activeScene().name().c_str());
    runtime.ReportEnd();
    profile.Print(stderr);
    return runtime.exitStatus();
}

} // namespace
} // namespace bd

int main(int argc, char** argv)
{
    // Past the file-size limit (ulimit -f) a write would kill the game without a word;
    // ignored, the write fails instead and the store or analytics says so in one line.
    std::signal(SIGXFSZ, SIG_IGN);
    bd::RunOptions options;
    if (auto status = bd::ParseCommandLine(argc, argv, options)) {
        return *status;
    }
    // A bad content table stops the run when the scene that reads it is built; its
    // message already names the file and the field.
    try {
        if (options.explore) {
            return bd::RunExplorations(options);
        }
        if (!options.headless) {
#if BARBERSHOP_WINDOW
            return bd::RunWindowed(options);
#else
            std::fprintf(stderr, "barbershop: this build has no window (built with BARBERSHOP_WINDOW=OFF); "
                                 "run it with --headless\n");
            return 2;
#endif
        }
        return bd::RunHeadless(options);
    } catch (const bd::ContentError& error) {
        std::fprintf(stderr, "barbershop: %s\n", error.what());
        return 2;
    }
}
