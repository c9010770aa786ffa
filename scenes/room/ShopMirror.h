#pragma once

namespace bd {

struct ShopRoomLayout;

// Turns the room's mirror glass into a live mirror: the glass object is turned so its up
// is the glass's normal (its mesh re-expressed, so it stays where it was), draws with a
// projector material and carries the MirrorReflection that fills it. Called once by the
// shop scene's and the room tour's builders after the room is built.
void AddShopMirror(const ShopRoomLayout& room);

} // namespace bd
