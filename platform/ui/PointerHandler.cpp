/*
 * Has the EventSystem forget a handler that is disabled or destroyed.
 */
#include "platform/ui/PointerHandler.h"

#include "platform/ui/EventSystem.h"

namespace bd {

void PointerHandler::OnDisable() { EventSystem::ForgetHandler(*this); }

void PointerHandler::OnDestroy() { EventSystem::ForgetHandler(*this); }

} // namespace bd
