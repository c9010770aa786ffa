#pragma once
#include "base/PhysicsLayers.h"
#include "platform/engine/Scene.h"
#include "scenes/room/ShopRoom.h"

namespace bd {

class CashRegisterHandler;
class GameObject;

// The cash models the register flies onto the counter.
inline constexpr std::string_view kCashModel = "models/cash.glb";

// The cash register at the counter, as a designer would set it up: the register's
// queue (made here unless the customers' wiring already placed it), the enter button on
// the walking HUD, the player's "cashPlayer" contact, the register camera behind the
// counter, its view with the exit button, the cash popup with its ten notes and coins
// and its screen, the card keypad and terminal, and the ten cash models. Call it after
// the HUD ("ShopCanvas") and the player exist.
CashRegisterHandler& AddShopRegister(Scene& scene, const ShopRoomLayout& room, GameObject& player);

} // namespace bd
