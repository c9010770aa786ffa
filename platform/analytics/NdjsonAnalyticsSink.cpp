#include "platform/analytics/NdjsonAnalyticsSink.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/FileKind.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"

namespace bd {
namespace {

using Json = nlohmann::ordered_json; // keeps the fields in the order written

std::string RandomSessionId()
{
    std::uint64_t bits = 0;
    try {
        std::random_device device;
        bits = (static_cast<std::uint64_t>(device()) << 32u) ^ device();
    } catch (const std::exception&) {
        // No entropy source: the clock still separates runs well enough for a session id.
    }
    bits ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
            0x9e3779b97f4a7c15ULL;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(16, '0');
    for (int i = 15; i >= 0; --i) {
        id[static_cast<std::size_t>(i)] = kHex[bits & 0xfu];
        bits >>= 4u;
    }
    return id;
}

std::string IsoUtc(std::chrono::system_clock::time_point when)
{
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
    auto seconds = static_cast<std::time_t>(sinceEpoch.count() / 1000);
    auto millis = static_cast<int>(sinceEpoch.count() % 1000);
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

Json Header(const std::string& time, const std::string& session, std::string_view kind)
{
    Json line;
    line["time"] = time;
    line["session"] = session;
    line["kind"] = kind;
    return line;
}

std::string Dump(const Json& line)
{
    // Designers' texts may hold invalid UTF-8: replace it rather than throw.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

NdjsonAnalyticsSink::NdjsonAnalyticsSink(std::filesystem::path folder, Clock clock)
    : path_(std::move(folder) / kFileName), clock_(std::move(clock)), sessionId_(RandomSessionId())
{
    if (!clock_) {
        clock_ = [] { return std::chrono::system_clock::now(); };
    }
}

NdjsonAnalyticsSink::~NdjsonAnalyticsSink()
{
    // A run started past the first loading screen (--scene) never initialises analytics;
    // what it reported is written as it ends rather than dropped with the queue.
    if (!initialized_ && !pending_.empty()) {
        Initialize();
    }
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void NdjsonAnalyticsSink::setFileWriter(FileWriter writer) { writer_ = std::move(writer); }

bool NdjsonAnalyticsSink::Put(std::string_view bytes)
{
    if (writer_) {
        return writer_(file_, bytes);
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

void NdjsonAnalyticsSink::Initialize()
{
    if (initialized_) {
        return;
    }
    initialized_ = true;
    std::error_code error;
    if (!path_.parent_path().empty()) {
        std::filesystem::create_directories(path_.parent_path(), error);
    }
    if (error) {
        Fail("cannot create the folder of " + QuotedPath(path_) + " (" + error.message() + ")");
        return;
    }
    // Appending and readable, so the last byte can be looked at; a FIFO, device or folder is
    // refused on the opened descriptor without waiting for a reader, and a symbolic link
    // (which could point the events outside the data folder) is not followed.
    std::string openError;
    file_ = OpenRegularFileForWriting(path_, WriteOpen::Append, openError, Links::Refuse);
    if (file_ == nullptr) {
        Fail(openError);
        return;
    }
    EndTornLastLine();
    if (file_ == nullptr) {
        return;
    }
    std::vector<std::string> waiting;
    waiting.swap(pending_);
    for (const std::string& line : waiting) {
        Write(line);
    }
}

void NdjsonAnalyticsSink::EndTornLastLine()
{
    // A run cut off mid-write (power loss, a full disk) leaves a last line without its
    // newline; appending onto it would make both lines unreadable. The torn line stays as
    // it is, alone on its line, and readers skip it.
    if (std::fseek(file_, -1, SEEK_END) != 0) {
        return; // an empty file
    }
    const int last = std::fgetc(file_);
    std::fseek(file_, 0, SEEK_END); // a read must be followed by a seek before writing
    if (last != EOF && last != '\n' && (!Put("\n") || std::fflush(file_) != 0)) {
        Fail("writing " + QuotedPath(path_) + " failed (" + std::strerror(errno) + ")");
    }
}

void NdjsonAnalyticsSink::DesignEvent(std::string_view eventId)
{
    Json line = Header(IsoUtc(clock_()), sessionId_, "design");
    line["id"] = eventId;
    Emit(Dump(line));
}

void NdjsonAnalyticsSink::ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2)
{
    Json line = Header(IsoUtc(clock_()), sessionId_, "progression");
    line["status"] = ProgressionStatusName(status);
    line["level1"] = level1;
    line["level2"] = level2;
    Emit(Dump(line));
}

void NdjsonAnalyticsSink::AdEvent(AdAction action, AdType type, std::string_view networkName,
                                  std::string_view placement)
{
    Json line = Header(IsoUtc(clock_()), sessionId_, "ad");
    line["action"] = AdActionName(action);
    line["adType"] = AdTypeName(type);
    line["network"] = networkName;
    line["placement"] = placement;
    Emit(Dump(line));
}

void NdjsonAnalyticsSink::Emit(std::string line)
{
    if (failed_) {
        return;
    }
    if (!initialized_) {
        if (pending_.size() < kMaxPendingEvents) {
            pending_.push_back(std::move(line));
        } else if (!warnedPendingFull_) {
            warnedPendingFull_ = true;
            Debug::LogWarning("Analytics: " + std::to_string(kMaxPendingEvents) +
                              " events are waiting for Initialize; dropping newer ones until it runs");
        }
        return;
    }
    Write(line);
}

void NdjsonAnalyticsSink::Write(const std::string& line)
{
    if (file_ == nullptr) {
        return;
    }
    // One flush per line: the line and its newline reach the file in one write.
    const bool written = Put(line) && Put("\n") && std::fflush(file_) == 0;
    if (!written) {
        Fail("writing " + QuotedPath(path_) + " failed (" + std::strerror(errno) + ")");
    }
}

void NdjsonAnalyticsSink::Fail(std::string_view what)
{
    Debug::LogError("Analytics: " + std::string(what) + "; analytics events are dropped from now on");
    failed_ = true;
    pending_.clear();
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

} // namespace bd
