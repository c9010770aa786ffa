#include "scenes/day/TextEcho.h"

#include "platform/ui/Text.h"

namespace bd {

void TextEcho::LateUpdate()
{
    if (source == nullptr || target == nullptr || (copied_ && source->text == shown_)) {
        return;
    }
    // Assigned in place: within the room made when built a new text allocates nothing.
    shown_.assign(source->text);
    target->text.assign(before).append(shown_).append(after);
    copied_ = true;
}

} // namespace bd
