#pragma once
#include <optional>
#include <string_view>

namespace bd {

// Where a banner or medium rectangle sits on the screen. Designers write the name
// ("BottomCenter"); ParseAdAnchor reads it back, ignoring case, spaces, '-' and '_'.
enum class AdAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

std::optional<AdAnchor> ParseAdAnchor(std::string_view text);
std::string_view AdAnchorName(AdAnchor anchor);

} // namespace bd
