#pragma once
#include "platform/engine/Component.h"

namespace bd {

class Image;
class Text;

// Shows a bar's fill as a whole percentage ("42%") in a text, rewritten only when the
// number changes. Decoration for the loading screens.
class FillPercentLabel final : public Component {
public:
    const Image* bar = nullptr;
    Text* label = nullptr;

    void LateUpdate() override;

private:
    int shown_ = -1;
};

} // namespace bd
