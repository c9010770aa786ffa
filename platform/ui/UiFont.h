#pragma once
#include <string>
#include <string_view>

namespace bd {

// The typeface every screen is drawn in: DejaVu Sans, regular and bold, shipped with
// the game in content/fonts/ (its licence beside it), so the game never depends on
// what a machine has installed. The windowed player and the render benchmark load it
// through these paths; found the same way as the designers' tables (ContentPaths).
struct UiFont {
    static constexpr std::string_view kRegularFile = "fonts/DejaVuSans.ttf";
    static constexpr std::string_view kBoldFile = "fonts/DejaVuSans-Bold.ttf";

    static std::string RegularPath();
    static std::string BoldPath();
};

} // namespace bd
