#pragma once
#include <string>

#include "platform/ui/PointerHandler.h"

namespace bd {

// An on-screen button of the virtual controls ("Interact", "CashRegister"): the named
// virtual button is down while a finger holds it, and goes up when the finger lifts or
// the button is switched off mid-press.
class OnScreenButton : public PointerHandler {
public:
    std::string buttonName;

    bool isHeld() const { return held_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDisable() override;

private:
    void Release();
    bool held_ = false;
};

} // namespace bd
