#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class GameObject;
class GroomedHead;
class Material;
class MeshCollider;

// The customer model in a barber chair (and, with the same component, the reference
// model of the wanted look). When a walking customer reaches its seat it vanishes and
// this model shows in its place with the customer's body, legs and style; the player
// grooms this model. The working area calls it; the seat scene builder sets the parts.
class SeatHandling : public Component {
public:
    GameObject* ThickCharacter = nullptr;      // the body shown now
    std::vector<GameObject*> bodies;           // one per body type a customer has; empty: ThickCharacter only
    MeshCollider* ThickCharacterHead = nullptr; // the face the tools move on
    std::vector<GameObject*> thicklegs;        // one shown at a time
    GameObject* FatFaceMask = nullptr;         // the paintable mask surface
    GroomedHead* groomedHead = nullptr;        // the pieces the tools work on
    GameObject* selectCharacter = nullptr;     // the walking customer this model stands for
    int characterValue = 0;
    int LegSelected = 0;

    // Shows the model for the walking customer `tempCharacter` with its style.
    void SetCharacterOnSeat(GameObject* tempCharacter, int character, int leg);
    // Hides the model; a colouring style's starting hair goes back to the first
    // "before" material so the chair does not keep the last customer's colour.
    void DeactiveChair();
    // Shows the reference look: body 0, legs 1, the wanted hair `m`.
    void SetReferenceCharacter(std::shared_ptr<Material> m);
    // Looks like the customer in `seated`'s chair: the same body, legs and clothes, so
    // the reference shows that customer's own wanted result.
    void WearLookOf(const SeatHandling& seated);
    void ActiveFaceMask() { SetFaceMaskPaintable(true); }
    void DeactiveFaceMask() { SetFaceMaskPaintable(false); }

private:
    void ShowBody(int index);
    void ShowLegs(int index);
    // The body's material slots (skin, clothes) set to `worn`'s, when both have them.
    void Dress(const std::vector<std::shared_ptr<Material>>& worn);
    void SetFaceMaskPaintable(bool paintable);
};

} // namespace bd
