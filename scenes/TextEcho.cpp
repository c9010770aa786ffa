/*
 * Mirrors a text late in the frame, with copied_ forcing the first write even when the source
 * starts empty.
 */
#include "scenes/TextEcho.h"

#include "platform/ui/Text.h"

namespace bd {

void TextEcho::LateUpdate()
{
    if (source == nullptr || target == nullptr || (copied_ && source->text == shown_)) {
        return;
    }
    shown_ = source->text;
    target->text = before + shown_ + after;
    copied_ = true;
}

} // namespace bd
