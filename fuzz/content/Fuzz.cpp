// Designers' tables: any bytes must load as a table or fail with a ContentError naming
// the file, and every typed getter on what loads must answer or throw ContentError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"

namespace {

template <class Get>
void Try(Get&& get)
{
    try {
        get();
    } catch (const bd::ContentError&) {
        // the expected answer to a field of the wrong type
    }
}

void Walk(const bd::ContentTable& table, int depth)
{
    if (depth > 32) {
        return;
    }
    for (const std::string& field : table.fieldNames()) {
        Try([&] { (void)table.GetString(field); });
        Try([&] { (void)table.GetNonEmptyString(field); });
        Try([&] { (void)table.GetInt(field); });
        Try([&] { (void)table.GetFloat(field); });
        Try([&] { (void)table.GetBool(field); });
        Try([&] { (void)table.GetStrings(field); });
        Try([&] { Walk(table.GetTable(field), depth + 1); });
        Try([&] {
            for (const bd::ContentTable& entry : table.GetEntries(field)) {
                Walk(entry, depth + 1);
            }
        });
    }
    Try([&] { table.RejectUnknownFields({"id", "name", "price"}); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const bd::ContentFile file = bd::ContentFile::Parse(text, "fuzz.json");
        Walk(file.root(), 0);
    } catch (const bd::ContentError&) {
        // a named load failure is the promised answer to a broken file
    }
    return 0;
}
