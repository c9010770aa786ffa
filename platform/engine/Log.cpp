/*
 * Hands each message to the newest LogCapture, if there is one, and then to stderr unless quiet is
 * set. Captures form a stack linked through previous_, with activeCapture as its top.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <cstdlib>

namespace bd {
namespace {

LogCapture* activeCapture = nullptr;

bool quietFromEnvironment()
{
    const char* quiet = std::getenv("BD_QUIET_LOG");
    return quiet != nullptr && quiet[0] == '1';
}

} // namespace

void Debug::Write(LogLevel level, std::string_view message)
{
    // Recorded before the quiet check, so a capture still receives lines that are kept off stderr.
    if (activeCapture != nullptr) {
        activeCapture->lines_.push_back(LogLine{level, std::string(message)});
    }
    // Read once, at the first write; later changes to the environment have no effect.
    static const bool quiet = quietFromEnvironment();
    if (quiet) {
        return;
    }
    // The program's name starts every message it writes, as the command line's own do.
    const char* prefix = level == LogLevel::Error     ? "barbershop: "
                         : level == LogLevel::Warning ? "barbershop: warning: "
                                                      : "";
    // A string_view need not end in NUL, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }
// Restores the outer capture, which requires nested captures to be destroyed in reverse order of
// creation.
LogCapture::~LogCapture() { activeCapture = previous_; }

bool LogCapture::contains(std::string_view fragment) const
{
    for (const LogLine& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

int LogCapture::count(LogLevel level) const
{
    int n = 0;
    for (const LogLine& line : lines_) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

} // namespace bd
