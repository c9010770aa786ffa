#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/GameProcess.h"

namespace bd {
namespace {

using test::GameRun;
using test::RunGame;
using test::RunLimits;
using test::TempFolder;

struct LimitCase {
    const char* name;
    rlim_t limitBytes;           // ulimit -f, in bytes
    std::size_t analyticsBytes;  // analytics.ndjson made before the run
    const char* message;         // the one line that says which write failed
};

// 200 kB of analytics already at a 200 kB limit: the first event's append fails. At 64 kB
// the store's log reaches the limit during the first day.
const LimitCase kLimits[] = {
    {"AnalyticsAtTheLimit", 200 * 1024, 200 * 1024, "Analytics: writing"},
    {"StoreLogReachesTheLimit", 64 * 1024, 0, "Preferences: saving to"},
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class FileSizeLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FileSizeLimit, FailsTheWriteWithOneLineAndTheRunGoesOn)
{
    const LimitCase& c = GetParam();
    TempFolder home;
    const std::filesystem::path data = home / "data-dir";
    std::filesystem::create_directory(data);
    if (c.analyticsBytes > 0) {
        std::string lines;
        while (lines.size() < c.analyticsBytes) {
            lines += std::string(99, 'x') + "\n";
        }
        lines.resize(c.analyticsBytes);
        lines.back() = '\n';
        test::WriteBytes(data / "analytics.ndjson", lines);
    }

    const GameRun run = RunGame({"--headless", "--autoplay", "--days", "2", "--data-dir", data.string()},
                                home.path(), std::chrono::seconds(60), RunLimits{c.limitBytes});

    EXPECT_NE(run.signal, SIGXFSZ) << "the file-size limit killed the game: " << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("headless run over"), std::string::npos) << "the days are played to the end";
}

INSTANTIATE_TEST_SUITE_P(Limits, FileSizeLimit, ::testing::ValuesIn(kLimits),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bd
