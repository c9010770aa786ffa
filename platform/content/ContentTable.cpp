/*
 * Reads typed values out of one parsed JSON table and turns a bad value into a ContentError that
 * names the file and the field's full path. A getter first finds the field through Require, then
 * checks its kind, then its range or length, and converts last. Nested tables and list entries
 * become new ContentTable objects that point into the same parsed document and carry a longer
 * path. The shared document pointer keeps those nodes alive, so a child table may outlive the one
 * it came from.
 */
#include "platform/content/ContentTable.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/engine/LogText.h"

namespace bd {
namespace {

using Json = nlohmann::json;

// The cast is unchecked: the pointer must come from a Json value inside the document, as the ones
// set in GetTable and GetEntries do.
const Json& NodeOf(const void* node) { return *static_cast<const Json*>(node); }

// What a value is, in the designers' words; never the value itself.
std::string_view KindOf(const Json& value)
{
    // The three number types share one wording, so a message never depends on how the parser chose
    // to store a number.
    switch (value.type()) {
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::object: return "a table";
    case Json::value_t::array: return "a list";
    case Json::value_t::null: return "null";
    default: return "something else";
    }
}

std::string NumberText(const Json& value)
{
    // Callers pass numbers only, after a kind check, so this cannot put a string's text into a
    // message.
    return value.dump();
}

bool IsBlank(const std::string& text)
{
    // An empty text skips the loop and counts as blank. Other Unicode spaces, such as a no-break
    // space, count as text.
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return false;
        }
    }
    return true;
}

} // namespace

// `node` must be a JSON object inside `document`: sharing the document is what keeps the raw
// pointer valid.
ContentTable::ContentTable(std::shared_ptr<const ContentDocument> document, const void* node, std::string path)
    : document_(std::move(document)), node_(node), path_(std::move(path))
{
}

const std::string& ContentTable::fileName() const { return document_->fileName; }

std::string ContentTable::FieldPath(std::string_view field) const
{
    // With the path "styles[2]", the field "price" becomes "styles[2].price"; at the top level it
    // stays "price".
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

void ContentTable::Fail(std::string_view field, std::string_view problem) const
{
    throw ContentError(fileName() + ": field " + Quoted(FieldPath(field)) + " " + std::string(problem));
}

// A field written as null is present, so this answers true and a typed getter then fails on its
// kind.
bool ContentTable::Has(std::string_view field) const { return NodeOf(node_).contains(field); }

std::vector<std::string> ContentTable::fieldNames() const
{
    std::vector<std::string> names;
    // nlohmann::json keeps object keys sorted, so the names come in key order, not in the order of
    // the file.
    for (const auto& item : NodeOf(node_).items()) {
        names.push_back(item.key());
    }
    return names;
}

namespace {

// The reference points into the shared document, so it holds as long as some table of that file
// does. A null value passes here and is left to the caller's kind check.
const Json& Require(const ContentTable& table, const void* node, std::string_view field)
{
    const Json& object = NodeOf(node);
    const auto found = object.find(field);
    if (found == object.end()) {
        table.Fail(field, "is missing");
    }
    return *found;
}

// `text` must already be known to be a string, since get_ref throws the library's own error
// otherwise. The limit counts bytes, not characters: 4096 pass and 4097 fail. Reading by reference
// avoids copying an overlong text.
void CheckLength(const ContentTable& table, std::string_view field, const Json& text)
{
    const std::size_t bytes = text.get_ref<const std::string&>().size();
    if (bytes > ContentTable::kMaxTextBytes) {
        table.Fail(field, "is a text of " + std::to_string(bytes) + " bytes; a text here holds at most " +
                              std::to_string(ContentTable::kMaxTextBytes));
    }
}

std::string RangeText(double min, double max)
{
    // Nine digits tell any two floats apart, so a float limit of 0.1 prints as 0.100000001. Two
    // such numbers and the words stay well under 80 characters.
    char text[80];
    std::snprintf(text, sizeof text, "from %.9g to %.9g", min, max);
    return text;
}

// Marked noreturn because Fail throws, which is why GetInt can end in this call without a return.
[[noreturn]] void WrongKind(const ContentTable& table, std::string_view field, std::string_view wanted,
                            const Json& value)
{
    table.Fail(field, "must be " + std::string(wanted) + ", not " + std::string(KindOf(value)));
}

} // namespace

std::string ContentTable::GetString(std::string_view field) const
{
    const Json& value = Require(*this, node_, field);
    if (!value.is_string()) {
        WrongKind(*this, field, "a string", value);
    }
    CheckLength(*this, field, value);
    return value.get<std::string>();
}

std::string ContentTable::GetNonEmptyString(std::string_view field) const
{
    std::string text = GetString(field);
    // Blankness is only tested, not trimmed: " Ann " comes back with its spaces.
    if (IsBlank(text)) {
        Fail(field, "must not be empty");
    }
    return text;
}

int ContentTable::GetInt(std::string_view field) const
{
    const Json& value = Require(*this, node_, field);
    // The unsigned test must come first, because is_number_integer is true for unsigned values
    // too. Read as int64, a number above that type's range would turn negative. Here 3000000000 is
    // compared unsigned and refused.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            Fail(field, "must be a whole number up to " + std::to_string(std::numeric_limits<int>::max()) +
                            ", not " + NumberText(value));
        }
        return static_cast<int>(number);
    }
    // The parser stores numbers without a minus sign as unsigned, so a parsed file brings negative
    // ones here, such as -3000000000, which is refused.
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Fail(field, "must be a whole number between " + std::to_string(std::numeric_limits<int>::min()) +
                            " and " + std::to_string(std::numeric_limits<int>::max()) + ", not " + NumberText(value));
        }
        return static_cast<int>(number);
    }
    // A fraction or exponent makes the parser store a float, so 3.0 is refused as well as 3.5;
    // nothing is rounded silently.
    if (value.is_number_float()) {
        Fail(field, "must be a whole number, not " + NumberText(value));
    }
    WrongKind(*this, field, "a whole number", value);
}

float ContentTable::GetFloat(std::string_view field) const
{
    const Json& value = Require(*this, node_, field);
    if (!value.is_number()) {
        WrongKind(*this, field, "a number", value);
    }
    // The range is checked as a double before narrowing, because converting an out-of-range double
    // to float is undefined. For example, 1e39 fits a double but not a float.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Fail(field, "is too large for a number here: " + NumberText(value));
    }
    return static_cast<float>(number);
}

int ContentTable::GetIntIn(std::string_view field, int min, int max) const
{
    const int number = GetInt(field);
    if (number < min || number > max) {
        Fail(field, "must be " + RangeText(min, max) + ", not " + std::to_string(number));
    }
    return number;
}

float ContentTable::GetFloatIn(std::string_view field, float min, float max) const
{
    const float number = GetFloat(field);
    // The comparison is made after rounding to float, so 0.1 in the file passes a maximum of 0.1f.
    // Written as a negation, it also fails when a bound is NaN. The message reads the node again
    // to show the file's number rather than the rounded one.
    if (!(number >= min && number <= max)) {
        Fail(field, "must be " + RangeText(min, max) + ", not " + NumberText(Require(*this, node_, field)));
    }
    return number;
}

bool ContentTable::GetBool(std::string_view field) const
{
    const Json& value = Require(*this, node_, field);
    if (!value.is_boolean()) {
        WrongKind(*this, field, "true or false", value);
    }
    return value.get<bool>();
}

ContentTable ContentTable::GetTable(std::string_view field) const
{
    const Json& value = Require(*this, node_, field);
    if (!value.is_object()) {
        WrongKind(*this, field, "a table ({ ... })", value);
    }
    return ContentTable(document_, &value, FieldPath(field));
}

std::vector<ContentTable> ContentTable::GetEntries(std::string_view field) const
{
    const Json& value = Require(*this, node_, field);
    if (!value.is_array()) {
        WrongKind(*this, field, "a list ([ ... ]) of tables", value);
    }
    std::vector<ContentTable> entries;
    entries.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The label is relative to this table, because Fail and FieldPath put the table's own path
        // in front. Counting starts at 0, so the third entry of "styles" is "styles[2]".
        const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        if (!value[i].is_object()) {
            WrongKind(*this, entry, "a table ({ ... })", value[i]);
        }
        entries.push_back(ContentTable(document_, &value[i], FieldPath(entry)));
    }
    return entries;
}

std::vector<std::string> ContentTable::GetStrings(std::string_view field) const
{
    const Json& value = Require(*this, node_, field);
    if (!value.is_array()) {
        WrongKind(*this, field, "a list ([ ... ]) of strings", value);
    }
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The kind check has to precede CheckLength, which requires a string. One bad entry fails
        // the whole list; an empty list gives an empty vector.
        if (!value[i].is_string()) {
            WrongKind(*this, std::string(field) + "[" + std::to_string(i) + "]", "a string", value[i]);
        }
        CheckLength(*this, std::string(field) + "[" + std::to_string(i) + "]", value[i]);
        texts.push_back(value[i].get<std::string>());
    }
    return texts;
}

void ContentTable::RejectUnknownFields(std::initializer_list<std::string_view> known) const
{
    // Only this table's own names are checked, so a nested table needs its own call. The match is
    // exact: "Price" fails where "price" is known. A known name that is absent is not reported.
    for (const auto& item : NodeOf(node_).items()) {
        bool isKnown = false;
        for (std::string_view name : known) {
            isKnown = isKnown || item.key() == name;
        }
        if (!isKnown) {
            std::string list;
            for (std::string_view name : known) {
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
            Fail(item.key(), "is not a known field here (known: " + list + "); check its spelling and case");
        }
    }
}

} // namespace bd
