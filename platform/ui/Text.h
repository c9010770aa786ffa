#pragma once
#include <string>
#include <utility>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace bd {

// A line or block of text drawn in its rect. fontSize is in reference units (it
// scales with the canvas); colour comes from Graphic. Game code writes `text` to
// show counters, prices and dialogue.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

// For references a designer may leave unset: a null text is skipped.
inline void SetText(Text* text, std::string value)
{
    if (text != nullptr) {
        text->text = std::move(value);
    }
}

} // namespace bd
