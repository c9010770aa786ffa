#pragma once
#include "platform/engine/Component.h"

namespace bd {

// One hair or beard piece on a head (tagged "Beard" or "ShortBeard"): a small mesh a
// tool removes or paints. `isChecked` says it has been counted for the style being
// worked; initialising a style that lists it clears the flag and shows it again. The
// tools' contact handling is added with the grooming work.
class RemoveBeard : public Component {
public:
    bool isChecked = false;
};

} // namespace bd
