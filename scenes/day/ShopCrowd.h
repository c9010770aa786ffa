#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// A busy shop for measuring: the shop day with thirty customers at once, six waiting
// on the sofas, three queueing at the register and the rest walking between the door,
// the chairs, the counter and the street. Loaded by name ("shop-crowd") by the shop
// bench and the windowed frame-time check.
void BuildShopCrowdScene(Scene& scene);
// How many customers the next shop-crowd scene holds (30 unless set; the crowd bench
// runs 10 to 240).
void SetShopCrowdSize(int customers);

} // namespace bd
