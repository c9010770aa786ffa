/*
 * Passes the body's contact with colliders tagged as the register zone on to the register,
 * entering as true and leaving as false; while no register instance exists, both do nothing.
 */
#include "game/register/RegisterZoneContact.h"

#include "game/register/CashRegisterHandler.h"
#include "platform/physics/Collider.h"

namespace bd {

void RegisterZoneContact::OnTriggerEnter(Collider& other)
{
    if (CashRegisterHandler* register_ = CashRegisterHandler::instance; register_ != nullptr && other.CompareTag(kZoneTag)) {
        register_->SetEnterButton(true);
    }
}

void RegisterZoneContact::OnTriggerExit(Collider& other)
{
    if (CashRegisterHandler* register_ = CashRegisterHandler::instance; register_ != nullptr && other.CompareTag(kZoneTag)) {
        register_->SetEnterButton(false);
    }
}

} // namespace bd
