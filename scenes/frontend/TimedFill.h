#pragma once
#include "platform/engine/Component.h"

namespace bd {

class Image;

// Fills a bar from empty to full over `seconds` of game time, for a screen whose
// progress is a fixed wait (the first loading screen). Decoration only: nothing waits
// on it.
class TimedFill final : public Component {
public:
    Image* bar = nullptr;
    float seconds = 1.0f;

    void Update() override;
};

} // namespace bd
