#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bd {

struct ContentDocument;

// One table ({ ... }) of a loaded content file: the whole file, a nested table or one
// entry of a list. Typed getters return a field's value or throw ContentError naming
// the file and the field's full path ("ads.bannerID", "styles[2].price"). The getters
// never echo a string's value, so a secret in a table stays out of the log; callers'
// own checks (Fail) decide what they show.
// Cheap to copy: it shares the parsed file. Scene builders and settings loaders use it.
class ContentTable {
public:
    const std::string& fileName() const;
    // "" for the file's top level, else like "ads" or "styles[2]".
    const std::string& path() const { return path_; }

    bool Has(std::string_view field) const;
    std::vector<std::string> fieldNames() const;

    // The longest text a field may hold: a line of dialogue, a name, an ID or a link.
    static constexpr std::size_t kMaxTextBytes = 4096;

    // Texts longer than kMaxTextBytes fail, as in GetStrings.
    std::string GetString(std::string_view field) const;
    // A non-empty text; whitespace alone counts as empty.
    std::string GetNonEmptyString(std::string_view field) const;
    int GetInt(std::string_view field) const;
    float GetFloat(std::string_view field) const;
    // A number from `min` to `max` (both included); else fails naming the range.
    int GetIntIn(std::string_view field, int min, int max) const;
    float GetFloatIn(std::string_view field, float min, float max) const;
    bool GetBool(std::string_view field) const;
    ContentTable GetTable(std::string_view field) const;
    // A list of tables, each addressed as "field[i]" in messages.
    std::vector<ContentTable> GetEntries(std::string_view field) const;
    std::vector<std::string> GetStrings(std::string_view field) const;

    // A field name not in `known` fails the load: a misspelt optional field would
    // otherwise be silently ignored.
    void RejectUnknownFields(std::initializer_list<std::string_view> known) const;

    // Throws "<file>: field "<path.field>" <problem>", for checks beyond the type.
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;

private:
    friend class ContentFile;
    ContentTable(std::shared_ptr<const ContentDocument> document, const void* node, std::string path);

    std::string FieldPath(std::string_view field) const;

    std::shared_ptr<const ContentDocument> document_;
    const void* node_; // a JSON object inside document_; typed only in the .cpp
    std::string path_;
};

} // namespace bd
