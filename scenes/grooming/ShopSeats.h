#pragma once
#include "platform/engine/Scene.h"
#include "scenes/room/ShopRoom.h"

namespace bd {

class WorkingAreaController;

// The two barber seats: each place with its "SeatCollider" trigger and sparkle, each
// chair's customer model (the body and both leg models) and the reference model, all
// listed in the working area's seat table with the hair materials customers draw.
WorkingAreaController& AddShopSeats(Scene& scene, const ShopRoomLayout& room);

} // namespace bd
