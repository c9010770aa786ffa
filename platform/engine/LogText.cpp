/*
 * Cuts text that is too long, then escapes what remains byte by byte. Cutting comes first, so the
 * limits count source bytes and the escaped output can be longer.
 */
#include "platform/engine/LogText.h"

namespace bd {
namespace {

void Append(std::string& out, char c, bool quoting)
{
    // char may be signed, and a byte such as 0xc3 would then be negative and pass the "< 0x20"
    // test.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    if (byte < 0x20 || byte == 0x7f) {
        static constexpr char kHex[] = "0123456789abcdef";
        // The high digit goes first: byte 0x1b becomes \x1b.
        out += "\\x";
        out += kHex[byte >> 4u];
        out += kHex[byte & 0xfu];
        return;
    }
    if (quoting && (c == '"' || c == '\\')) {
        out += '\\';
    }
    out += c;
}

// The part of `text` a message shows: all of it up to kMaxEchoedBytes, else its start,
// cut before a UTF-8 continuation byte so no character is split.
std::string_view Shown(std::string_view text)
{
    if (text.size() <= kMaxEchoedBytes) {
        return text;
    }
    // If a three-byte character starts at byte 299, byte 300 is a continuation, so end drops to
    // 299 and the whole character is left out.
    std::size_t end = kEchoedStartBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0u) == 0x80u) {
        --end;
    }
    return text.substr(0, end);
}

std::string CutNote(std::string_view text, std::string_view shown)
{
    return shown.size() == text.size() ? std::string() : " (" + std::to_string(text.size()) + " bytes in all)";
}

} // namespace

std::string Printable(std::string_view text)
{
    const std::string_view shown = Shown(text);
    std::string out;
    out.reserve(shown.size());
    for (char c : shown) {
        Append(out, c, false);
    }
    if (shown.size() != text.size()) {
        out += "..." + CutNote(text, shown);
    }
    return out;
}

std::string Quoted(std::string_view text)
{
    const std::string_view shown = Shown(text);
    std::string out = "\"";
    out.reserve(shown.size() + 2);
    for (char c : shown) {
        Append(out, c, true);
    }
    // The size note stays outside the closing quote, so it does not read as part of the text.
    out += shown.size() == text.size() ? "\"" : "...\"" + CutNote(text, shown);
    return out;
}

std::string QuotedPath(const std::filesystem::path& path) { return Quoted(std::string_view(path.native())); }

} // namespace bd
