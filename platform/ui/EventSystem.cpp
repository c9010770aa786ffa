/*
 * Turns touches and mouse state into button clicks and pointer handler calls. Update passes each
 * pointer change to PointerDown, PointerMoved or PointerUp, which remember what a pointer holds in
 * a fixed table of slots keyed by pointer id. A slot that holds a button accounts for one count in
 * that button's pressCount_, so slots are emptied through Release, which gives the count back.
 * Slots and the selection are raw pointers, so ForgetButton and ForgetHandler have to run before
 * the object they name is gone.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIDrawList.h"

namespace bd {

void EventSystem::Awake()
{
    all_.reserve(4);
    all_.push_back(this);
}

void EventSystem::OnEnable()
{
    if (current == nullptr) {
        current = this;
    }
}

void EventSystem::OnDisable()
{
    for (Pointer& p : pointers_) {
        Release(p);
    }
    if (current == this) {
        current = nullptr;
        // The successor is the enabled system that woke earliest, since all_ is in Awake order.
        // With none enabled, current stays null until the next OnEnable claims it.
        for (EventSystem* other : all_) {
            if (other != this && other->isActiveAndEnabled()) {
                current = other;
                break;
            }
        }
    }
}

void EventSystem::OnDestroy() { std::erase(all_, this); }

void EventSystem::Update()
{
    if (current != this) {
        return; // a second event system stays idle so no press is handled twice
    }
    if (Input::IsCovered()) {
        return; // a full-screen ad covers the game: its close button is not the game's press
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        switch (touch.phase) {
        case TouchPhase::Began:
            PointerDown(touch.fingerId, touch.position, Input::touchFromMouse(i));
            break;
        case TouchPhase::Ended:
            PointerUp(touch.fingerId, touch.position, false);
            break;
        case TouchPhase::Canceled:
            PointerUp(touch.fingerId, touch.position, true);
            break;
        case TouchPhase::Moved:
            PointerMoved(touch.fingerId, touch.position);
            break;
        case TouchPhase::Stationary:
            break;
        }
    }
    // A mouse that acts as a touch has already come through the loop above; handling it here as
    // well would press twice.
    if (!Input::mouseActsAsTouch()) {
        if (Input::GetMouseButtonDown(0)) {
            PointerDown(kMousePointer, Input::mousePosition(), true);
        } else if (Input::GetMouseButton(0)) {
            PointerMoved(kMousePointer, Input::mousePosition());
        }
        // Tested apart from the down check, so a press and release within one frame still make a
        // click.
        if (Input::GetMouseButtonUp(0)) {
            PointerUp(kMousePointer, Input::mousePosition(), false);
        }
    }
}

void EventSystem::PointerDown(int id, Vector2 position, bool fromMouse)
{
    const Target target = TargetAbove(UIDrawList::Raycast(position));
    // A mouse press on a touch-only handler takes no slot, and it is not offered to whatever lies
    // behind the handler.
    if (target.handler != nullptr && target.handler->touchOnly && fromMouse) {
        selected_ = nullptr;
        return;
    }
    if (target.handler != nullptr) {
        if (Pointer* slot = FreeSlot(id)) {
            // The slot is filled before the handler is called, so if the handler goes away inside
            // OnPointerDown, ForgetHandler can find the slot and clear it.
            slot->handler = target.handler;
            slot->pressPosition = position;
            target.handler->OnPointerDown(PointerEvent{id, position, position});
        }
        selected_ = nullptr;
        return;
    }
    Button* button = target.button;
    if (button == nullptr || !button->IsInteractable()) {
        selected_ = nullptr; // down on empty screen, a panel or a locked button
        return;
    }
    if (Pointer* slot = FreeSlot(id)) {
        slot->pressed = button;
        slot->pressPosition = position;
        ++button->pressCount_;
    }
    selected_ = &button->gameObject();
}

void EventSystem::PointerMoved(int id, Vector2 position)
{
    if (Pointer* slot = FindPointer(id); slot != nullptr && slot->handler != nullptr) {
        slot->handler->OnDrag(PointerEvent{id, position, slot->pressPosition});
    }
}

void EventSystem::PointerUp(int id, Vector2 position, bool canceled)
{
    Pointer* slot = FindPointer(id);
    if (slot == nullptr) {
        return;
    }
    // Copied out because Release resets the slot. Letting go before any callback runs means a
    // listener that destroys the button or disables this system finds no slot still holding it,
    // and the button no longer counts this pointer.
    Button* pressed = slot->pressed;
    PointerHandler* handler = slot->handler;
    const Vector2 pressPosition = slot->pressPosition;
    Release(*slot);
    if (handler != nullptr) {
        handler->OnPointerUp(PointerEvent{id, position, pressPosition}); // a cancelled hold ends too
        return;
    }
    if (canceled || pressed == nullptr) {
        return;
    }
    // The hit test is repeated at the release point: a pointer that slid off the button, or a
    // panel that has since covered it, gives no click. Neither does a button locked during the
    // hold.
    if (TargetAbove(UIDrawList::Raycast(position)).button == pressed && pressed->IsInteractable()) {
        pressed->onClick.Invoke();
    }
}

// A slot already carrying this id is reused first, so one id never fills two slots, and the press
// it still held is released. Returns null when all kMaxPointers slots belong to other ids; the
// press is then not tracked.
EventSystem::Pointer* EventSystem::FreeSlot(int id)
{
    Pointer* slot = FindPointer(id);
    for (size_t i = 0; slot == nullptr && i < pointers_.size(); ++i) {
        if (!pointers_[i].used) {
            slot = &pointers_[i];
        }
    }
    if (slot != nullptr) {
        Release(*slot);
        slot->used = true;
        slot->id = id;
    }
    return slot;
}

EventSystem::Pointer* EventSystem::FindPointer(int id)
{
    for (Pointer& p : pointers_) {
        if (p.used && p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

void EventSystem::Release(Pointer& pointer)
{
    // Two fingers on one button make a count of 2; lifting one leaves 1, so it still shows as
    // pressed. The test above zero keeps the count from going negative.
    if (pointer.pressed != nullptr && pointer.pressed->pressCount_ > 0) {
        --pointer.pressed->pressCount_;
    }
    pointer = Pointer{};
}

EventSystem::Target EventSystem::TargetAbove(Graphic* graphic)
{
    if (graphic == nullptr) {
        return {};
    }
    // The nearest object with a match wins, and on one object the component order decides. A label
    // inside a button has no match itself, so the walk reaches the button above it. Disabled
    // components are passed over, but a non-interactable Button still ends the walk, so the press
    // cannot reach a handler further up.
    for (const Transform* t = &graphic->transform(); t != nullptr; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (!component->isActiveAndEnabled()) {
                continue;
            }
            if (auto* button = dynamic_cast<Button*>(component.get())) {
                return {button, nullptr};
            }
            if (auto* handler = dynamic_cast<PointerHandler*>(component.get())) {
                return {nullptr, handler};
            }
        }
    }
    return {};
}

void EventSystem::ForgetButton(Button& button, bool destroyed)
{
    // Disabled systems are covered too: OnDisable empties their slots but leaves selected_, which
    // could otherwise dangle.
    for (EventSystem* system : all_) {
        for (Pointer& p : system->pointers_) {
            if (p.pressed == &button) {
                system->Release(p);
            }
        }
        if (destroyed && system->selected_ == &button.gameObject()) {
            system->selected_ = nullptr;
        }
    }
    button.pressCount_ = 0;
}

void EventSystem::ForgetHandler(PointerHandler& handler)
{
    for (EventSystem* system : all_) {
        for (Pointer& p : system->pointers_) {
            if (p.handler == &handler) {
                system->Release(p);
            }
        }
    }
}

bool EventSystem::IsScreenPointOverUI(Vector2 screenPoint) { return UIDrawList::Raycast(screenPoint) != nullptr; }

bool EventSystem::IsScreenPointOverUIForMouse(Vector2 screenPoint)
{
    Graphic* hit = UIDrawList::Raycast(screenPoint);
    if (hit == nullptr) {
        return false;
    }
    const Target target = TargetAbove(hit);
    // A button or a plain panel yields no handler and so counts as UI.
    return target.handler == nullptr || !target.handler->touchOnly;
}

bool EventSystem::IsPointerOverGameObject() const
{
    // With a mouse present its position alone decides, and touches are not looked at.
    if (Input::mousePresent()) {
        return IsScreenPointOverUI(Input::mousePosition());
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (IsScreenPointOverUI(Input::GetTouch(i).position)) {
            return true;
        }
    }
    return false;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) const
{
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).fingerId == fingerId) {
            return IsScreenPointOverUI(Input::GetTouch(i).position);
        }
    }
    return false;
}

} // namespace bd
