#pragma once

#include "platform/engine/Component.h"

namespace bd {

class Camera;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;

// The wanted look beside the work: a small second view of the reference model, drawn
// into the working view's "WANTED" frame while the close-up is open and its controls
// show, so the player compares chair and request side by side without opening LOOK.
// The frame is a rect of the working view's layout, so the view follows it on every
// screen shape. Sits on the inset's camera; AddShopWorkingArea wires it.
class ReferenceInset final : public Component {
public:
    Camera* camera = nullptr;           // the inset's own camera, on this object
    RectTransform* frame = nullptr;     // where on screen the view goes
    CanvasGroup* controls = nullptr;    // the working view's items: hidden, the inset hides too
    GameObject* closeUp = nullptr;      // the close-up camera: the inset shows only beside it
    Transform* aim = nullptr;           // the reference head's follow point
    float yaw = 180.0f, pitch = 10.0f;  // facing the reference's face
    float distance = 0.8f;

    void LateUpdate() override;
};

} // namespace bd
