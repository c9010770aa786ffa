#pragma once

namespace bd {

class GlUiBatch;
class SimulatedAdNetwork;

// Draws the simulated network's ads over the game: banners and medium rectangles as
// labelled boxes at their anchors, and a full-screen test ad ("TEST AD", its format,
// the countdown and a close button) while one shows. Pressing the close button ends
// the ad through the network. Called by the window after the UI.
class GlAdOverlay {
public:
    void Paint(GlUiBatch& batch, SimulatedAdNetwork& network, int screenWidth, int screenHeight);
};

} // namespace bd
