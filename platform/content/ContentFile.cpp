#include "platform/content/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentPaths.h"
#include "platform/engine/FileKind.h"
#include "platform/engine/LogText.h"

namespace bd {
namespace {

using Json = nlohmann::json;

// Tracks where the parser is, so a key written twice in one table (which the JSON
// library would silently resolve to the last value) fails with its full path. The
// parser keeps a copy of this check; copies share the position, so the caller can
// still name the field the parser stopped in.
class DuplicateKeyCheck {
public:
    explicit DuplicateKeyCheck(const std::string& fileName) : fileName_(fileName) {}

    // The value the parser is reading now: in a list it is not counted until read.
    std::string PathOfValueBeingRead() const { return Path(true); }

    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed)
    {
        switch (event) {
        case Json::parse_event_t::object_start:
            CountElement();
            frames_->push_back(Frame{true, {}, {}, 0});
            break;
        case Json::parse_event_t::array_start:
            CountElement();
            frames_->push_back(Frame{false, {}, {}, 0});
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            frames_->pop_back();
            break;
        case Json::parse_event_t::key: {
            Frame& frame = frames_->back();
            frame.key = parsed.get<std::string>();
            if (!frame.keys.insert(frame.key).second) {
                throw ContentError(fileName_ + ": field " + Quoted(Path()) + " is written twice; keep one of them");
            }
            break;
        }
        case Json::parse_event_t::value:
            CountElement();
            break;
        }
        return true;
    }

private:
    struct Frame {
        bool isObject;
        std::set<std::string> keys;
        std::string key;
        std::size_t elements; // arrays: elements begun so far
    };

    void CountElement()
    {
        if (!frames_->empty() && !frames_->back().isObject) {
            ++frames_->back().elements;
        }
    }

    std::string Path(bool readingValue = false) const
    {
        std::string path;
        for (std::size_t i = 0; i < frames_->size(); ++i) {
            const Frame& frame = (*frames_)[i];
            if (frame.isObject) {
                path += (path.empty() ? "" : ".") + frame.key;
            } else {
                const bool pending = readingValue && i + 1 == frames_->size();
                path += "[" + std::to_string(pending ? frame.elements : frame.elements - 1) + "]";
            }
        }
        return path;
    }

    const std::string& fileName_;
    std::shared_ptr<std::vector<Frame>> frames_ = std::make_shared<std::vector<Frame>>();
};

// The library's message without its "[json.exception...]" prefix, its position (given
// separately) and its "last read" echo, which could repeat a secret from the file.
std::string ParseProblem(const std::string& what)
{
    std::string problem = what;
    if (const auto position = problem.find(": "); problem.rfind("[json.exception", 0) == 0 &&
                                                  position != std::string::npos) {
        problem = problem.substr(position + 2);
    }
    if (const auto echo = problem.find("; last read:"); echo != std::string::npos) {
        problem.erase(echo);
    }
    return problem;
}

std::string LineAndColumn(std::string_view text, std::size_t byte)
{
    // The library counts the byte after the offending one; clamp to the text.
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

ContentFile ContentFile::Load(std::string_view fileName)
{
    return LoadFrom(ContentPaths::Resolve(fileName), ContentPaths::DisplayName(fileName));
}

ContentFile ContentFile::LoadFrom(const std::filesystem::path& path, std::string displayName)
{
    const auto fail = [&](const std::string& why) { throw ContentError(displayName + ": " + why); };
    // Looked at before opening: a FIFO would wait for a writer, a device never end.
    if (const std::string kind = NotARegularFile(path); !kind.empty()) {
        fail(QuotedPath(path) + " " + kind + "; a content table must be a regular file");
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            fail("cannot be read: there is no file " + QuotedPath(path) + " (set " +
                 ContentPaths::kOverrideVariable + " to the folder holding the content tables)");
        }
        fail("cannot be opened (" + std::string(std::strerror(errno)) + ")");
    }
    std::string text;
    std::string problem;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "is not a regular file; a content table must be one";
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        problem = "is " + std::to_string(info.st_size) + " bytes, larger than the " + std::to_string(kMaxFileBytes) +
                  " a content table may hold";
    } else {
        // One byte past the cap, so a file that grows meanwhile is still caught.
        text.resize(kMaxFileBytes + 1);
        std::size_t filled = 0;
        while (filled < text.size()) {
            const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                if (got < 0) {
                    problem = "cannot be read (" + std::string(std::strerror(errno)) + ")";
                }
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        text.resize(filled);
        if (problem.empty() && filled > kMaxFileBytes) {
            problem = "is larger than the " + std::to_string(kMaxFileBytes) + " bytes a content table may hold";
        }
    }
    ::close(fd);
    if (!problem.empty()) {
        fail(problem);
    }
    return Parse(text, std::move(displayName));
}

ContentFile ContentFile::Parse(std::string_view text, std::string displayName)
{
    auto document = std::make_shared<ContentDocument>();
    document->fileName = std::move(displayName);
    const DuplicateKeyCheck check(document->fileName);
    try {
        document->root = Json::parse(text.begin(), text.end(), check);
    } catch (const Json::parse_error& error) {
        const std::string where =
            error.byte == 0 ? std::string("the start") : LineAndColumn(text, static_cast<std::size_t>(error.byte));
        throw ContentError(document->fileName + ": is not valid JSON at " + where + ": " + ParseProblem(error.what()));
    } catch (const Json::out_of_range&) {
        // A number beyond what a double holds (1e999). The library's message echoes the
        // text and names no file, so it is not passed on.
        const std::string path = check.PathOfValueBeingRead();
        throw ContentError(document->fileName + ": " + (path.empty() ? std::string("a number") : "field " + Quoted(path)) +
                           " is a number too large to read; write a smaller one");
    }
    if (!document->root.is_object()) {
        throw ContentError(document->fileName + ": the top level must be a table ({ ... })");
    }
    const void* root = &document->root;
    return ContentFile(ContentTable(std::move(document), root, ""));
}

} // namespace bd
