#pragma once
#include <SDL.h>

#include "platform/input/InputFeed.h"

namespace bd {

// How window points map to the game's screen pixels: the drawable's size and its pixels
// per window point (more than 1 on a high-density display). Origin bottom-left, y up.
struct SdlPointMapping {
    int drawableWidth = 0;
    int drawableHeight = 0;
    float pixelsPerPointX = 1.0f;
    float pixelsPerPointY = 1.0f;
};

// Hands one SDL input event (keys, mouse, real touches) to the feed, as the window's
// event pump does for every event it reads; Escape and the back key are Escape. Returns
// false for events that are not input (window, quit), which the caller handles.
bool FeedSdlInputEvent(const SDL_Event& event, const SdlPointMapping& mapping, InputFeed& feed);

} // namespace bd
