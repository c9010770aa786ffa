#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace bd {

class GameObject;
class Material;
class Transform;

// The close-up working area at the barber chairs. So far it holds the seat table the
// customers use (each seat's place with its SeatPlaceHandler and its chair model with
// SeatHandling), the hair materials customers draw their colours from, the skip offer
// the day's close button also hides, and whether the player is at a chair. The shop
// scene builder sets the fields; others reach it through `instance`, set on waking.
class WorkingAreaController : public Component {
public:
    GameObject* SkipCustomerPopup = nullptr;
    // The player is at a barber chair: the first-person interaction rests meanwhile.
    bool isWorking = false;

    // Per seat, index = seat number: the place marker and the chair model.
    std::vector<Transform*> SeatPoint;
    std::vector<GameObject*> CharacterOnSeat;
    // Hair materials before and after a colouring; entry 0 of "before" is a chair's default.
    std::vector<std::shared_ptr<Material>> otherBeforepaintColor;
    std::vector<std::shared_ptr<Material>> otherAfterpaintColor;

    static inline WorkingAreaController* instance = nullptr;

    void Awake() override { RegisterInstance(instance); }

    // The first seat whose place is not taken, or -1 when every seat is.
    int returnEmptySeat() const;
    // Shows the walking customer `standingcharacter` on seat `seatIndex`'s chair model.
    void setCharacterOnSeat(GameObject* standingcharacter, int character, int legs, int seatIndex);
    // Hides seat `seatIndex`'s chair model and frees its place.
    void deActiveCharacterFromSeat(int seatIndex);
    // A random material of the "before" / "after" list; null when the list is empty.
    std::shared_ptr<Material> returnBeforeHairColor() const;
    std::shared_ptr<Material> returnAfterHairColor() const;
};

} // namespace bd
