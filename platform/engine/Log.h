#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bd {

enum class LogLevel { Info, Warning, Error };

// The debug log: one line per message on stderr, prefixed by its level.
// BD_QUIET_LOG=1 in the environment keeps it off stderr (tests set it);
// a LogCapture collects the lines for a test to read.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

private:
    static void Write(LogLevel level, std::string_view message);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every log line written while it lives. Captures nest: the newest one
// receives the lines. Used by tests; the main thread only.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    friend class Debug;
    std::vector<LogLine> lines_;
    LogCapture* previous_;
};

} // namespace bd
