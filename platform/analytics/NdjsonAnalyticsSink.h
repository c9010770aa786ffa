#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"

namespace bd {

// Writes each analytics event as one JSON line to analytics.ndjson in a folder,
// appending and flushing per event so a crash loses nothing already sent. Every line
// has "time" (ISO-8601 UTC, milliseconds), "session" (random hex, one per sink),
// "kind" ("design", "progression", "ad") and the event's fields. Events sent before
// Initialize wait in memory (up to kMaxPendingEvents) and are written when it runs, or
// when the sink goes if it never ran, so a run that skips the first loading screen
// loses nothing. A file left ending in a torn line gets a newline first, so new events
// start on their own line. If the file cannot be opened or written (or is a folder, FIFO
// or device), one error names the path and later events are dropped. The app creates it with the user's data folder and installs it.
class NdjsonAnalyticsSink final : public AnalyticsSdk {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Puts `bytes` into the open file's buffer (the sink flushes after each line). True when all of
    // them went in; otherwise errno says why. The C library's fwrite by default; tests
    // pass one that fails like a full or broken disk.
    using FileWriter = std::function<bool(std::FILE* file, std::string_view bytes)>;
    static constexpr std::string_view kFileName = "analytics.ndjson";
    static constexpr std::size_t kMaxPendingEvents = 1000;

    // `clock` defaults to the system clock; tests pass a fixed one.
    explicit NdjsonAnalyticsSink(std::filesystem::path folder, Clock clock = {});
    ~NdjsonAnalyticsSink() override;
    NdjsonAnalyticsSink(const NdjsonAnalyticsSink&) = delete;
    NdjsonAnalyticsSink& operator=(const NdjsonAnalyticsSink&) = delete;

    void Initialize() override;
    bool isInitialized() const override { return initialized_; }
    void DesignEvent(std::string_view eventId) override;
    void ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2) override;
    void AdEvent(AdAction action, AdType type, std::string_view networkName, std::string_view placement) override;

    void setFileWriter(FileWriter writer);

    const std::filesystem::path& filePath() const { return path_; }
    const std::string& sessionId() const { return sessionId_; }
    // False before Initialize and after a failure: events are then kept or dropped.
    bool isWriting() const { return file_ != nullptr; }

private:
    void EndTornLastLine();
    void Emit(std::string line);
    void Write(const std::string& line);
    bool Put(std::string_view bytes); // through writer_, without flushing
    void Fail(std::string_view what);

    std::filesystem::path path_;
    Clock clock_;
    FileWriter writer_;
    std::string sessionId_;
    std::FILE* file_ = nullptr;
    bool initialized_ = false;
    bool failed_ = false;
    bool warnedPendingFull_ = false;
    std::vector<std::string> pending_;
};

} // namespace bd
