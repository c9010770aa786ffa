#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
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
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& touch = Input::GetTouch(i);
        switch (touch.phase) {
        case TouchPhase::Began:
            PointerDown(touch.fingerId, touch.position);
            break;
        case TouchPhase::Ended:
            PointerUp(touch.fingerId, touch.position, false);
            break;
        case TouchPhase::Canceled:
            PointerUp(touch.fingerId, touch.position, true);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            break;
        }
    }
    if (!Input::mouseActsAsTouch()) {
        if (Input::GetMouseButtonDown(0)) {
            PointerDown(kMousePointer, Input::mousePosition());
        }
        if (Input::GetMouseButtonUp(0)) {
            PointerUp(kMousePointer, Input::mousePosition(), false);
        }
    }
}

void EventSystem::PointerDown(int id, Vector2 position)
{
    Button* button = ButtonAbove(UIDrawList::Raycast(position));
    if (button == nullptr || !button->IsInteractable()) {
        selected_ = nullptr; // down on empty screen, a panel or a locked button
        return;
    }
    Pointer* slot = FindPointer(id);
    if (slot == nullptr) {
        for (Pointer& p : pointers_) {
            if (!p.used) {
                slot = &p;
                break;
            }
        }
    }
    if (slot == nullptr) {
        return;
    }
    Release(*slot);
    slot->used = true;
    slot->id = id;
    slot->pressed = button;
    ++button->pressCount_;
    selected_ = &button->gameObject();
}

void EventSystem::PointerUp(int id, Vector2 position, bool canceled)
{
    Pointer* slot = FindPointer(id);
    if (slot == nullptr) {
        return;
    }
    Button* pressed = slot->pressed;
    Release(*slot);
    if (canceled || pressed == nullptr) {
        return;
    }
    if (ButtonAbove(UIDrawList::Raycast(position)) == pressed && pressed->IsInteractable()) {
        pressed->onClick.Invoke();
    }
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
    if (pointer.pressed != nullptr && pointer.pressed->pressCount_ > 0) {
        --pointer.pressed->pressCount_;
    }
    pointer = Pointer{};
}

Button* EventSystem::ButtonAbove(Graphic* graphic)
{
    if (graphic == nullptr) {
        return nullptr;
    }
    for (const Transform* t = &graphic->transform(); t != nullptr; t = t->parent()) {
        for (const auto& component : t->gameObject().components()) {
            if (auto* button = dynamic_cast<Button*>(component.get()); button != nullptr && button->isActiveAndEnabled()) {
                return button;
            }
        }
    }
    return nullptr;
}

void EventSystem::ForgetButton(Button& button, bool destroyed)
{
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

bool EventSystem::IsScreenPointOverUI(Vector2 screenPoint) { return UIDrawList::Raycast(screenPoint) != nullptr; }

bool EventSystem::IsPointerOverGameObject() const
{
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
