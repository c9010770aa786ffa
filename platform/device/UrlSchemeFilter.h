#pragma once
#include <string_view>

namespace bd {

// Decides which URLs the game may hand to the desktop: http, https and market
// (store) links only, written as "scheme://" and something after it, with no spaces
// or control characters. Everything else (file:, javascript:, intent:, a bare word, a
// leading "-" an opener could read as an option) is refused.
class UrlSchemeFilter {
public:
    static bool Allows(std::string_view url);
};

} // namespace bd
