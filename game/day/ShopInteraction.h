#pragma once

namespace bd {

class InteractionManager;

// The shop's extensions of the first-person interaction step: it rests while the player
// works at a chair, a waiting customer turns its head while looked at and back when
// the look moves on, the tutorial shows the interact button, and every press of
// Interact plays the customer tap. The shop scene builder calls it once on the player's
// manager.
void ConnectShopInteraction(InteractionManager& manager);

} // namespace bd
