#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace bd {

class Text;

// Shows another text's value inside a line of its own ("Serve 6 customers today" from
// the HUD's quota "6"), for a popup that repeats a number the game writes elsewhere.
// Copies only when the source changed, so a still source costs one comparison a frame.
class TextEcho final : public Component {
public:
    Text* source = nullptr;
    Text* target = nullptr;
    std::string before;
    std::string after;

    void LateUpdate() override;

private:
    std::string shown_;
    bool copied_ = false;
};

} // namespace bd
