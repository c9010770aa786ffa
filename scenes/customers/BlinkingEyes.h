#pragma once

namespace bd {

class GameObject;

// Puts a BlinkEffect on every part of an instantiated model (inactive parts included) whose
// skinned mesh has the "Blink" shape first: the customers' eyes. Scene builders call it once
// per customer, chair or reference model they make.
void AddBlinkEffects(GameObject& model);

} // namespace bd
