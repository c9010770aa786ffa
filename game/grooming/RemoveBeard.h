#pragma once
#include "platform/engine/Component.h"

namespace bd {

// One hair or beard piece on a head (tagged "Beard" or "ShortBeard"): a small mesh with
// its own trigger. A razor ("Razor") or trimmer ("Machine") contact removes it, the paint
// brush ("ColorBrush") recolours it on a colouring style; a counted piece goes to the
// working area. `isChecked` says it has been counted for the style being worked;
// initialising a style that lists it clears the flag and shows it again.
class RemoveBeard : public Component {
public:
    bool isChecked = false;

    void OnTriggerEnter(Collider& other) override;

private:
    void Remove();
    void Paint();
};

} // namespace bd
