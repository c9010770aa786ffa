#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace bd {

class Button;

// The buy button that covers a locked tool variant until it is bought. With enough cash
// a press stores the item's flag under `lockingString`, takes `unlockValue` from the
// cash, hides this button for good and opens the working area's congratulation popup;
// with too little it opens the not-enough popup. The scene sets price, key and name.
class UnlockItem : public Component {
public:
    Button* myButton = nullptr;
    float unlockValue = 0.0f;
    std::string lockingString; // preference key of this item's flag (1 = bought)
    std::string item;          // the name the popup shows

    void Start() override;
    void UnlockMe();
};

} // namespace bd
