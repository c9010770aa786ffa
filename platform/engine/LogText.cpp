/*
 * Escapes text byte by byte through one shared helper, so that plain and quoted output treat
 * control bytes alike and differ only in the quotes and in how they handle " and \.
 */
#include "platform/engine/LogText.h"

namespace bd {
namespace {

void Append(std::string& out, char c, bool quoting)
{
    // char may be signed, and then bytes from 0x80 up would be negative and count as below 0x20.
    // The unsigned copy lets UTF-8 through.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    if (byte < 0x20 || byte == 0x7f) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        // High four bits first: the escape byte 0x1b gives 1, then b, so \x1b.
        out += kHex[byte >> 4u];
        out += kHex[byte & 0xfu];
        return;
    }
    if (quoting && (c == '"' || c == '\\')) {
        out += '\\';
    }
    out += c;
}

} // namespace

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        Append(out, c, false);
    }
    return out;
}

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (char c : text) {
        Append(out, c, true);
    }
    out += '"';
    return out;
}

std::string QuotedPath(const std::filesystem::path& path) { return Quoted(std::string_view(path.native())); }

} // namespace bd
