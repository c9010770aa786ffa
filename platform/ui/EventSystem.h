#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/math/Vector2.h"

namespace bd {

class Button;
class GameObject;
class Graphic;
class PointerHandler;

// Turns pointer presses (touches, and the mouse when it does not already act as a
// touch) into button clicks. Each frame it hit-tests new presses front to back; the
// topmost raycast-target graphic wins, and the press goes to the first enabled Button
// on that graphic's object or above it, if that button is interactable. A click is a
// down and an up on the same button; a graphic that is no button (a popup's panel)
// takes the press and blocks whatever lies below. A PointerHandler found first (the
// joystick) gets the press, its moves and its release instead. `current` is the first enabled one;
// one per scene is usual (ui::MakeCanvas adds it).
class EventSystem : public Component {
public:
    static inline EventSystem* current = nullptr;

    GameObject* currentSelectedGameObject() const { return selected_; }
    // Pass a Button's object or null (selection is forgotten when that button is destroyed).
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }

    // Whether the mouse (or, with no mouse, any touch) is over a raycast-target graphic,
    // for game code that must ignore taps on the UI.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int fingerId) const;
    static bool IsScreenPointOverUI(Vector2 screenPoint);
    // The same for a mouse press: a touch-only handler (the floating stick) does not count.
    static bool IsScreenPointOverUIForMouse(Vector2 screenPoint);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // A button went away: pointers holding it let go, and a destroyed one is deselected.
    static void ForgetButton(Button& button, bool destroyed);
    // A pointer handler went away: pointers holding it let go without telling it.
    static void ForgetHandler(PointerHandler& handler);

private:
    static constexpr int kMaxPointers = 12;
    static constexpr int kMousePointer = -1;
    struct Pointer {
        int id = 0;
        Button* pressed = nullptr;
        PointerHandler* handler = nullptr;
        Vector2 pressPosition{};
        bool used = false;
    };

    void PointerDown(int id, Vector2 position, bool fromMouse);
    void PointerMoved(int id, Vector2 position);
    void PointerUp(int id, Vector2 position, bool canceled);
    Pointer* FindPointer(int id);
    void Release(Pointer& pointer);
    // The first enabled Button or PointerHandler on the graphic's object or above it.
    struct Target {
        Button* button = nullptr;
        PointerHandler* handler = nullptr;
    };
    static Target TargetAbove(Graphic* graphic);
    Pointer* FreeSlot(int id);

    std::array<Pointer, kMaxPointers> pointers_{};
    GameObject* selected_ = nullptr;

    static inline std::vector<EventSystem*> all_{}; // awake and not yet destroyed
};

} // namespace bd
