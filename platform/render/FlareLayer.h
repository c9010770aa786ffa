#pragma once
#include "platform/engine/Component.h"

namespace bd {

// Lets the camera on the same object show lens flares. The backends draw no flares yet;
// cameras that should show them (the main camera and its reflections) carry it already.
class FlareLayer final : public Component {};

} // namespace bd
