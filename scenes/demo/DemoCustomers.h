#pragma once
#include "platform/engine/Scene.h"

namespace bd {

class Transform;

// Two animated customers for the renderer's demo room: one walks a circle by root
// motion, one stands in front, blinks and turns its head towards `lookAt` (the camera).
void AddDemoCustomers(Scene& scene, Transform& lookAt);

} // namespace bd
