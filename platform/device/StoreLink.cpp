/*
 * Turns a store link into the matching web address by checking its prefix, validating the package
 * name and joining that name to the web prefix.
 */
#include "platform/device/StoreLink.h"

namespace bd {
namespace {

bool IsPackageName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || name.back() == '.') {
        return false;
    }
    // Starting from NUL lets the first character through the doubled-dot test; "com..game" is
    // refused at its second dot, while "com.my_game" passes.
    char previous = '\0';
    for (char c : name) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '_' && c != '.') {
            return false;
        }
        if (c == '.' && previous == '.') {
            return false;
        }
        previous = c;
    }
    return true;
}

} // namespace

std::optional<std::string> StoreLink::WebPageFor(std::string_view marketUrl)
{
    if (!marketUrl.starts_with(kMarketPrefix)) {
        return std::nullopt;
    }
    const std::string_view package = marketUrl.substr(kMarketPrefix.size());
    if (!IsPackageName(package)) {
        return std::nullopt;
    }
    return std::string(kWebPrefix) + std::string(package);
}

} // namespace bd
