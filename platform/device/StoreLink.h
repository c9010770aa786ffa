#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace bd {

// The app store's two addresses for one app: the phone's store link
// ("market://details?id=PACKAGE"), which only a device with a store app can open, and
// the store's web page for the same package, which any browser can. The desktop
// opener falls back from the first to the second.
class StoreLink {
public:
    static constexpr std::string_view kMarketPrefix = "market://details?id=";
    static constexpr std::string_view kWebPrefix = "https://play.google.com/store/apps/details?id=";

    // The web page for a store link naming a well-formed package (letters, digits, '_'
    // and '.' between names, as package names are); nullopt for anything else, so a
    // link that was not ours is never rewritten.
    static std::optional<std::string> WebPageFor(std::string_view marketUrl);
};

} // namespace bd
