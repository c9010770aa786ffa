#pragma once
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "scenes/room/ShopRoom.h"

namespace bd {

class FirstPersonController;
class GameplayController;
class NavMeshSurface;
class Transform;

// The shop's navigation: a mesh over the room's floor that keeps clear of its furniture
// and walls (boxes above head height, like the door's lintel, do not block).
NavMeshSurface& AddShopNavigation(Scene& scene, const ShopRoomLayout& room);

// The customer every day copies: the rigged model with its animator, navigation agent,
// body, head aim, activatable and the six styles of content/styles.json (a bad table
// throws ContentError), and the card and cash it holds out in its hand as trigger boxes
// on PhysicsLayers::Payment, where the register's tap finds them. It lives on a scene object, so
// it goes with the scene. The head turns towards `lookedAtFrom` (the player's view) when
// looked at, and towards `payingTo` (the barber behind the counter) when it pays.
const Prefab& AddCustomerTemplate(Scene& scene, Transform* lookedAtFrom, Transform* payingTo);

// The player's look-and-use step with the shop's extensions, its on-screen Interact
// button and the text of what is looked at.
void AddShopInteraction(Scene& scene, FirstPersonController& player, Transform& view);

// The register's queue points, for customers coming back from the chairs.
void AddRegisterQueue(Scene& scene, const ShopRoomLayout& room);

// All of the above for the shop day: navigation, seats, the register queue, the player's
// interaction and the day controller's customer template.
void AddShopCustomers(Scene& scene, const ShopRoomLayout& room, FirstPersonController& player, GameplayController& day);

} // namespace bd
