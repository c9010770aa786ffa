#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/content/ContentTable.h"

namespace bd {

// A designers' table file (JSON) read and checked as a whole: unreadable files,
// invalid JSON, a top level that is not a table and keys written twice in one table
// fail with a ContentError naming the file (and line, key); so do a FIFO, folder or device
// in a table's place and a file over kMaxFileBytes. Scene builders and
// settings loaders read their fields through root().
class ContentFile {
public:
    // The largest table file read, as for input scripts: the shipped ones are a few kB,
    // and a bigger one would take the start minutes to parse.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // `fileName` inside the content folder (ContentPaths), e.g. "deployment.json".
    static ContentFile Load(std::string_view fileName);
    static ContentFile LoadFrom(const std::filesystem::path& path, std::string displayName);
    static ContentFile Parse(std::string_view text, std::string displayName);

    const std::string& fileName() const { return root_.fileName(); }
    const ContentTable& root() const { return root_; }

private:
    explicit ContentFile(ContentTable root) : root_(std::move(root)) {}
    ContentTable root_;
};

} // namespace bd
