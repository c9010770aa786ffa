#pragma once

namespace bd {

class FirstPersonController;
class Scene;
class WorkingAreaController;

// The close-up working view at the barber chairs, joined to the seat table the seats
// builder made: a groomable head on every chair model and on the reference model with
// the six styles of content/styles.json, the close-up and reference cameras, the five
// tools with their drags, sounds and variants (content/tool_variants.json, locked ones
// behind unlock buttons), the working view's bars, percentage, buttons and popups, and
// the player's seat contact. Called by the shop scene builder after the seats exist.
void AddShopWorkingArea(Scene& scene, WorkingAreaController& area, FirstPersonController& player);

// Reads the styles, the tool variants and the groom head, throwing ContentError (file and
// field named) on a bad one, so the game's start check stops before any scene runs.
void CheckGroomingContent();

} // namespace bd
