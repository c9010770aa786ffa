#pragma once
#include <string>

namespace bd {

// Hands a URL to whatever shows it (the desktop's browser or store, or a test
// recorder). Device checks the scheme before calling; openers take the URL as is.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the URL could not be handed over (the reason is logged).
    virtual bool Open(const std::string& url) = 0;
};

} // namespace bd
