/*
 * Keeps the table of barber seats and picks random hair materials. A seat number indexes SeatPoint
 * and CharacterOnSeat alike, so the two lists must keep the same order. A place's `isAllowed`
 * means taken: returnEmptySeat looks for one where it is false, setCharacterOnSeat fills the chair
 * model, and deActiveCharacterFromSeat empties the chair and clears the flag.
 */
#include "game/grooming/WorkingAreaController.h"

#include <string>

#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace bd {
namespace {

SeatPlaceHandler* PlaceOf(Transform* point)
{
    return point != nullptr ? point->gameObject().GetComponent<SeatPlaceHandler>() : nullptr;
}

std::shared_ptr<Material> AnyOf(const std::vector<std::shared_ptr<Material>>& materials)
{
    if (materials.empty()) {
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: three materials give an index from 0 to 2.
    return materials[static_cast<std::size_t>(Random::Range(0, static_cast<int>(materials.size())))];
}

} // namespace

// Only looks and reserves nothing: until the place is marked taken, a second call gives the same
// seat. A point without a SeatPlaceHandler is passed over.
int WorkingAreaController::returnEmptySeat() const
{
    for (std::size_t i = 0; i < SeatPoint.size(); ++i) {
        const SeatPlaceHandler* place = PlaceOf(SeatPoint[i]);
        if (place != nullptr && !place->isAllowed) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void WorkingAreaController::setCharacterOnSeat(GameObject* standingcharacter, int character, int legs, int seatIndex)
{
    // Also turns away the -1 that returnEmptySeat gives when the shop is full.
    if (seatIndex < 0 || seatIndex >= static_cast<int>(CharacterOnSeat.size())) {
        Debug::LogError("WorkingAreaController: no chair model for seat " + std::to_string(seatIndex) +
                        "; CharacterOnSeat needs one entry per SeatPoint");
        return;
    }
    if (auto* seat = CharacterOnSeat[static_cast<std::size_t>(seatIndex)]->GetComponent<SeatHandling>()) {
        seat->SetCharacterOnSeat(standingcharacter, character, legs);
    }
}

bool WorkingAreaController::ChairShowsItsCustomer(int seatIndex) const
{
    if (seatIndex < 0 || seatIndex >= static_cast<int>(CharacterOnSeat.size()) || CharacterOnSeat[static_cast<std::size_t>(seatIndex)] == nullptr) {
        return false;
    }
    const GameObject& chair = *CharacterOnSeat[static_cast<std::size_t>(seatIndex)];
    const auto* seat = chair.GetComponent<SeatHandling>();
    // A taken place is not enough: the model must be switched on and stand for a walking customer.
    return chair.activeSelf() && seat != nullptr && seat->selectCharacter != nullptr;
}

void WorkingAreaController::deActiveCharacterFromSeat(int seatIndex)
{
    // Both lists are checked before anything changes, so a bad number cannot hide a model and
    // leave its place taken.
    if (seatIndex < 0 || seatIndex >= static_cast<int>(CharacterOnSeat.size()) ||
        seatIndex >= static_cast<int>(SeatPoint.size())) {
        Debug::LogError("WorkingAreaController: no seat " + std::to_string(seatIndex) + " to clear");
        return;
    }
    if (auto* seat = CharacterOnSeat[static_cast<std::size_t>(seatIndex)]->GetComponent<SeatHandling>()) {
        seat->DeactiveChair();
    }
    if (SeatPlaceHandler* place = PlaceOf(SeatPoint[static_cast<std::size_t>(seatIndex)])) {
        place->isAllowed = false;
    }
}

std::shared_ptr<Material> WorkingAreaController::returnBeforeHairColor() const { return AnyOf(otherBeforepaintColor); }

std::shared_ptr<Material> WorkingAreaController::returnAfterHairColor() const { return AnyOf(otherAfterpaintColor); }

} // namespace bd
