#pragma once
#include "platform/engine/Component.h"

namespace bd {

// A customer's head and the style it asks for. For now only the chosen style number
// (0 to 5), which the day controller sets on each new customer before it starts.
class StyleHandler : public Component {
public:
    int selectedStyle = 0;
};

} // namespace bd
