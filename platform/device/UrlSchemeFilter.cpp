/*
 * Checks a URL's characters first, then compares the text before the first colon with a fixed
 * scheme list, and last requires an authority marker with something behind it.
 */
#include "platform/device/UrlSchemeFilter.h"

#include <array>

namespace bd {
namespace {

constexpr std::array<std::string_view, 3> kAllowedSchemes = {"http", "https", "market"};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool UrlSchemeFilter::Allows(std::string_view url)
{
    for (char c : url) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and fail the test
        // below; as unsigned it is 195 and passes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view scheme = url.substr(0, colon);
    bool allowed = false;
    for (std::string_view candidate : kAllowedSchemes) {
        allowed = allowed || equalsIgnoringCase(scheme, candidate);
    }
    const std::string_view rest = url.substr(colon + 1);
    return allowed && rest.starts_with("//") && rest.size() > 2;
}

} // namespace bd
