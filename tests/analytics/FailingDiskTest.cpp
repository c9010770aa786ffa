#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/NdjsonAnalyticsSink.h"
#include "platform/engine/Log.h"

namespace bd {
namespace {

namespace fs = std::filesystem;

// What a day reports: the menu, the day's start, customers served, an ad, the day's end.
void PlayDay(NdjsonAnalyticsSink& sink, const std::string& day)
{
    sink.DesignEvent("screenName:MainMenu_Started");
    sink.ProgressionEvent(ProgressionStatus::Start, "GamePlay", day);
    for (int customer = 1; customer <= 4; ++customer) {
        sink.DesignEvent("GamePlay:CustomerServed_" + std::to_string(customer));
    }
    sink.AdEvent(AdAction::Show, AdType::Interstitial, "GamePlay", "DayEnd");
    sink.ProgressionEvent(ProgressionStatus::Complete, "GamePlay", day);
}
constexpr int kDayEvents = 8;

// Fails the Nth write into the file and every later one, as a disk that filled up: half
// the bytes go in, and errno says the disk is full.
NdjsonAnalyticsSink::FileWriter FullFrom(int n, int& count)
{
    return [n, &count](std::FILE* file, std::string_view bytes) {
        if (++count < n) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        }
        std::fwrite(bytes.data(), 1, bytes.size() / 2, file);
        errno = ENOSPC;
        return false;
    };
}

std::vector<std::string> Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every write of a day's events fails in turn: the run goes on, one line says why, and the
// file keeps every whole event, so the next run on a healthy disk appends readable lines.
TEST(AnalyticsOnAFailingDisk, EveryFailingWriteOfADayKeepsWholeLinesAndTheNextRunAppends)
{
    const fs::path folder = fs::temp_directory_path() / ("bd-analytics-disk-" + std::to_string(::getpid()));
    const int writesPerDay = 2 * kDayEvents; // a line and its newline
    int runs = 0, unreadable = 0, missing = 0, notSaidOnce = 0;
    for (int n = 1; n <= writesPerDay + 1; ++n) {
        SCOPED_TRACE("write " + std::to_string(n) + " fails");
        fs::remove_all(folder);
        {
            NdjsonAnalyticsSink earlier(folder);
            earlier.Initialize();
            PlayDay(earlier, "Day_2");
        }
        ++runs;
        {
            LogCapture log;
            int count = 0;
            NdjsonAnalyticsSink sink(folder);
            sink.Initialize();
            sink.setFileWriter(FullFrom(n, count));
            PlayDay(sink, "Day_3");
            const int expected = n <= writesPerDay ? 1 : 0;
            const bool named = expected == 0 || (log.contains(sink.filePath().string()) && log.contains("dropped"));
            if (log.count(LogLevel::Error) != expected || log.lines().size() != static_cast<size_t>(expected) ||
                !named) {
                ++notSaidOnce;
            }
        }
        {
            LogCapture log;
            NdjsonAnalyticsSink next(folder);
            next.Initialize();
            PlayDay(next, "Day_3");
            EXPECT_TRUE(log.lines().empty());
        }
        const std::vector<std::string> lines = Lines(folder / NdjsonAnalyticsSink::kFileName);
        int bad = 0;
        for (const std::string& line : lines) {
            bad += nlohmann::json::accept(line) ? 0 : 1;
        }
        // Only a line cut by the failing write may be unreadable, and it stands alone.
        unreadable += bad > 1 ? bad - 1 : 0;
        // Failing a line's write leaves half of it, torn; failing its newline leaves the whole
        // line, which the next run ends.
        const int whole = std::min(n / 2, kDayEvents);
        const int torn = n % 2 == 1 && n <= writesPerDay ? 1 : 0;
        if (static_cast<int>(lines.size()) - bad != 2 * kDayEvents + whole || bad != torn ||
            static_cast<int>(lines.size()) != 2 * kDayEvents + whole + torn) {
            ++missing;
            ADD_FAILURE() << lines.size() << " lines, " << bad << " unreadable";
        }
    }
    fs::remove_all(folder);
    std::printf("[ sweep    ] analytics: %d runs over %d writes, unreadable lines besides a torn one %d, "
                "runs with lines missing %d, runs not saying exactly once %d\n",
                runs, writesPerDay, unreadable, missing, notSaidOnce);
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(notSaidOnce, 0);
}

} // namespace
} // namespace bd
