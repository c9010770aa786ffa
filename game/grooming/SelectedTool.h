#pragma once

namespace bd {

// The barber tools by the number a style names (`machineValue`) and the tool buttons pass.
enum class SelectedTool {
    None = 0,           // no tool out
    RazorTool = 1,      // razor: removes pieces ("Razor")
    TimmerTool = 2,     // trimmer: removes pieces ("Machine")
    FaceMaskTool = 3,   // face-mask brush: paints the mask surface
    FaceShowerTool = 4, // face shower: rinses the foam pieces off
    HairPaintTool = 5,  // hair-paint brush: recolours pieces ("ColorBrush")
};

inline constexpr int kToolCount = 6;

} // namespace bd
