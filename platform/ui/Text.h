#pragma once
#include <string>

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

} // namespace bd
