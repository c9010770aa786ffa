/*
 * Converts anchors to and from their written names through one table indexed by the enum's value.
 */
#include "platform/ads/AdAnchor.h"

#include <array>
#include <cstddef>

namespace bd {
namespace {

// Must keep the enum's order, because ParseAdAnchor casts the index straight to AdAnchor.
constexpr std::array<std::string_view, 9> kAnchorNames = {
    "TopLeft",    "TopCenter",  "TopRight",     "Centered",    "CenterLeft",
    "CenterRight", "BottomLeft", "BottomCenter", "BottomRight",
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isSeparator(char c) { return c == ' ' || c == '-' || c == '_'; }

// Skips separators in text only, so "bottom-center" matches. The length test keeps name[n] in
// range for longer text, and the last line rejects a mere prefix such as "Bottom".
bool sameName(std::string_view text, std::string_view name)
{
    std::size_t n = 0;
    for (char c : text) {
        if (isSeparator(c)) {
            continue;
        }
        if (n == name.size() || lower(c) != lower(name[n])) {
            return false;
        }
        ++n;
    }
    return n == name.size();
}

} // namespace

std::optional<AdAnchor> ParseAdAnchor(std::string_view text)
{
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i) {
        if (sameName(text, kAnchorNames[i])) {
            return static_cast<AdAnchor>(i);
        }
    }
    return std::nullopt;
}

std::string_view AdAnchorName(AdAnchor anchor)
{
    const auto index = static_cast<std::size_t>(anchor);
    return index < kAnchorNames.size() ? kAnchorNames[index] : std::string_view("?");
}

} // namespace bd
