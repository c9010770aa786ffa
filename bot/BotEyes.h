#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"

#include "platform/math/Vector3.h"

namespace bd {

class GameObject;
struct NavMeshPath;
class FirstPersonController;
class Transform;

// What the autoplay bot knows of the room besides the screen (ScreenView): where the
// room's markers and the player stand and the way over the floor, as a player finds
// their way round the shop. It only reads the active scene; it never calls game code or
// changes anything. Used by the bot's activities.
class BotEyes {
public:
    // A new look at the room, once a frame before anything is read: the player and the
    // objects named in `watched` (sorted, at most
    // kMostWatched, outliving the look) are found in one pass over the scene instead of
    // one pass per question. Nothing read between two looks may change what is on
    // screen (the bot's taps land later in the frame).
    static constexpr std::size_t kMostWatched = 48;
    static void Look(const std::string_view* watched, std::size_t count);
    // The look is over (the frame goes on and may change the screen): later questions
    // look at the scene again until the next Look.
    static void Forget();
    // The scene on screen.
    static const std::string& SceneName();
    // A full-screen ad covers the game.
    static bool Covered();
    // Where to tap the full-screen ad's close button, once the window's overlay draws it
    // lit (its countdown has run out and a tap closes the ad as watched); empty otherwise.
    static std::optional<Vector2> AdCloseButtonShown();
    // A shown object of the room by name (a marker, a trigger, the player's head).
    static Transform* Find(std::string_view objectName);
    // The first-person player of the shop, or null when there is none on screen.
    static FirstPersonController* Player();

    // Where a point of the world shows on the screen through the camera on `cameraObject`
    // (screen pixels, origin bottom-left); nothing when it is behind the camera.
    static std::optional<Vector2> OnScreen(const GameObject* cameraObject, Vector3 world);
    // A walkable way from `from` to `to` over the shop's floor into `way`, corners in
    // order, the start left out; empty when the floor has no navigation or no way there.
    // `path` is the search's room, kept by the caller so a new way allocates nothing.
    static void WayOverTheFloor(Vector3 from, Vector3 to, NavMeshPath& path, std::vector<Vector3>& way);
};

} // namespace bd
