/*
 * Walks through the rules in a fixed order and returns at the first one broken: the register
 * queue, then each customer's place, the saved cash, the day's takings and the time scale. The two
 * owner lists are scratch space for a single call, while the customer list is kept between calls
 * and rebuilt when the structure count differs. A missing register or day controller just skips
 * the checks that need it.
 */
#include "monkey/GameInvariants.h"

#include <algorithm>
#include <cmath>

#include "base/PrefKeys.h"
#include "frontend/SettingPopup.h"
#include "game/customers/AICharacterControl.h"
#include "game/register/CashRegisterHandler.h"
#include "game/day/GameplayController.h"
#include "game/customers/SofaSittingHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {
namespace {

std::string Named(const AICharacterControl* customer) { return "'" + customer->gameObject().name() + "'"; }

bool SettingsPopupOpen(const Scene& scene)
{
    // The component alone proves nothing, since a closed popup still has one; its panel has to be
    // showing.
    for (const auto& object : scene.objects()) {
        const auto* popup = object->GetComponent<SettingPopup>();
        if (popup != nullptr && popup->SettingPanelPopup != nullptr && popup->SettingPanelPopup->activeInHierarchy()) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string GameInvariants::Check(Engine& engine)
{
    // Owners left from the previous call would make each seated customer look like a second owner
    // of their own place.
    sofaOwners_.clear();
    seatOwners_.clear();
    // The raw pointers kept in customers_ are good only while this count changes whenever an
    // object is added or freed.
    if (customersAt_ != Scene::structureChanges()) {
        customersAt_ = Scene::structureChanges();
        customers_.clear();
        for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
            for (const auto& object : scene->objects()) {
                if (auto* customer = object->GetComponent<AICharacterControl>(); customer != nullptr) {
                    customers_.push_back(customer);
                }
            }
        }
    }

    const std::vector<AICharacterControl*>* queue =
        CashRegisterHandler::instance != nullptr ? &CashRegisterHandler::instance->CharactersInRegister : nullptr;
    if (queue != nullptr) {
        for (std::size_t i = 0; i < queue->size(); ++i) {
            // Each pair is compared once: a queue of A, B, A reports places 0 and 2. Empty entries
            // may repeat, and Named must not be given one.
            for (std::size_t k = i + 1; k < queue->size(); ++k) {
                if ((*queue)[i] == (*queue)[k] && (*queue)[i] != nullptr) {
                    return "queue positions unique: customer " + Named((*queue)[i]) + " holds queue places " +
                           std::to_string(i) + " and " + std::to_string(k);
                }
            }
        }
    }

    for (AICharacterControl* customer : customers_) {
        if (customer->isDestroyed()) { // destroyed this frame, still held until the frame's end
            continue;
        }
        const bool queued = queue != nullptr && std::find(queue->begin(), queue->end(), customer) != queue->end();
        // A barber seat takes precedence: with seatIndex at 0 or more, a sofa point still set on
        // the customer is not counted.
        const bool holdsSofaPoint = customer->seatIndex < 0 && customer->sittingPoint >= 0 && customer->sofa != nullptr;
        if (queued && holdsSofaPoint) {
            return "no customer in two places: " + Named(customer) + " stands in the register queue and still holds " +
                   "sofa point " + std::to_string(customer->sittingPoint);
        }
        // Customers in the queue or on their way out claim no place, so an index they still carry
        // cannot clash with the next owner's.
        if (queued || customer->goingOut()) {
            continue;
        }
        if (holdsSofaPoint) {
            const SofaSittingHandler* sofa = customer->sofa;
            const auto point = static_cast<std::size_t>(customer->sittingPoint);
            // True in availablePoint means taken, despite the name. The size test must come first,
            // as it keeps the index in range.
            if (point >= sofa->availablePoint.size() || !sofa->availablePoint[point]) {
                return "a sofa point has one owner: " + Named(customer) + " sits on point " +
                       std::to_string(point) + " of '" + sofa->gameObject().name() +
                       "', which the sofa lists as free for the next customer";
            }
            // Point numbers repeat from sofa to sofa, so the sofa is part of the key; seats below
            // are told apart by index alone.
            const std::pair<const SofaSittingHandler*, int> key{sofa, customer->sittingPoint};
            if (std::find(sofaOwners_.begin(), sofaOwners_.end(), key) != sofaOwners_.end()) {
                return "a sofa point has one owner: point " + std::to_string(point) + " of '" +
                       sofa->gameObject().name() + "' has two customers, one of them " + Named(customer);
            }
            sofaOwners_.push_back(key);
        } else if (customer->seatIndex >= 0) {
            if (std::find(seatOwners_.begin(), seatOwners_.end(), customer->seatIndex) != seatOwners_.end()) {
                return "a seat has one owner: seat " + std::to_string(customer->seatIndex) +
                       " has two customers, one of them " + Named(customer);
            }
            seatOwners_.push_back(customer->seatIndex);
        }
    }

    const float cash = PlayerPrefs::GetFloat(PrefKeys::Cash);
    // NaN compares false with everything, so the test against 0 would let it through without
    // isfinite.
    if (!std::isfinite(cash) || cash < 0.0f) {
        return "cash finite and never below 0: the saved \"Cash\" is " + std::to_string(cash);
    }
    if (const GameplayController* day = GameplayController::instance; day != nullptr && day->cashCount < 0) {
        return "today's takings never below 0: they are " + std::to_string(day->cashCount) + " cents";
    }

    // Only an exact 0 counts as stopped, and the scenes are searched for a popup only in that
    // case.
    if (Time::timeScale() == 0.0f && !SettingsPopupOpen(engine.activeScene()) &&
        !SettingsPopupOpen(engine.persistentScene())) {
        return "time scale 0 only while the settings popup is open: time stands still in '" +
               engine.activeScene().name() + "' with no settings popup open";
    }
    return {};
}

} // namespace bd
