#pragma once
#include <cstddef>
#include <string>

#include "platform/engine/Component.h"

namespace bd {

class Text;

// Shows another text's value inside a line of its own ("Serve 6 customers today" from
// the HUD's quota "6"), for a popup that repeats a number the game writes elsewhere.
// Copies only when the source changed, so a still source costs one comparison a frame;
// within kRoom copying a new line allocates nothing.
class TextEcho final : public Component {
public:
    Text* source = nullptr;
    Text* target = nullptr;
    std::string before;
    std::string after;

    // Room for a long line, made when the echo is built (a hidden popup's echo starts only
    // when it opens); the builder makes as much room in `target`.
    static constexpr std::size_t kRoom = 96;

    TextEcho() { shown_.reserve(kRoom); }
    void LateUpdate() override;

private:
    std::string shown_;
    bool copied_ = false;
};

} // namespace bd
