/*
 * Builds ready-wired UI objects in a scene and finds buttons by name. The helpers all rest on
 * MakeObject, which creates the object beside its parent's scene data and applies the layout;
 * MakePanel adds an Image on top of that, and buttons, sticks and popups are panels with further
 * components and children. Returned references point at components held by the scene's objects, so
 * they last only as long as those objects. Child names matter: LabelOf finds a label by the name
 * MakeButton gives it.
 */
#include "platform/ui/UIFactory.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace bd::ui {
namespace {

// Shared by the canvas and everything made under it; the EventSystem object is left on its default
// layer.
constexpr int kUILayer = 5;

// The object is created in the parent's own scene. Its RectTransform is in place before the
// callers add a graphic or a control.
GameObject& MakeObject(Parent parent, std::string name, const RectPlacement& rect)
{
    GameObject& object = parent.object->scene().CreateGameObject(std::move(name), &parent.object->transform());
    object.setLayer(kUILayer);
    rect.ApplyTo(*object.AddComponent<RectTransform>());
    return object;
}

// An object with the right name but no usable Button returns false, so the search goes on to later
// objects of the same name.
Button* ButtonNamedIn(const Scene& scene, std::string_view objectName)
{
    Button* found = nullptr;
    scene.VisitActive([&](GameObject& object) {
        if (object.name() != objectName) {
            return false;
        }
        for (const auto& component : object.components()) {
            if (auto* button = dynamic_cast<Button*>(component.get()); button != nullptr && button->isActiveAndEnabled()) {
                found = button;
                return true;
            }
        }
        return false;
    });
    return found;
}

} // namespace

Canvas& MakeCanvas(Scene& scene, std::string name, int sortingOrder)
{
    GameObject& object = scene.CreateGameObject(std::move(name));
    object.setLayer(kUILayer);
    object.AddComponent<RectTransform>();
    Canvas& canvas = *object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    // A second canvas in the same scene finds the EventSystem made with the first and adds none.
    if (scene.FindObjectOfType<EventSystem>(true) == nullptr) {
        scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    }
    return canvas;
}

RectTransform& MakeRect(Parent parent, std::string name, const RectPlacement& rect)
{
    // The lookup cannot come back null, since MakeObject has just added the component.
    return *MakeObject(parent, std::move(name), rect).GetComponent<RectTransform>();
}

Image& MakePanel(Parent parent, std::string name, const RectPlacement& rect, Color color, float cornerRadius)
{
    Image& image = *MakeObject(parent, std::move(name), rect).AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

Image& MakeImage(Parent parent, std::string name, std::string sprite, const RectPlacement& rect, Color color)
{
    Image& image = *MakeObject(parent, std::move(name), rect).AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

Image& MakeFilledImage(Parent parent, std::string name, const RectPlacement& rect, Color color, FillMethod method,
                       float amount)
{
    Image& image = MakePanel(parent, std::move(name), rect, color);
    image.type = ImageType::Filled;
    image.fillMethod = method;
    image.setFillAmount(amount);
    // A progress bar lets presses through to whatever lies beneath it.
    image.raycastTarget = false;
    return image;
}

Text& MakeText(Parent parent, std::string name, std::string text, const RectPlacement& rect, TextStyle style)
{
    Text& label = *MakeObject(parent, std::move(name), rect).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = style.fontSize;
    label.color = style.color;
    label.alignment = style.alignment;
    label.bold = style.bold;
    label.raycastTarget = false;
    return label;
}

// The label is a child of the image, so it draws over it and follows its layout. The inset of 8 on
// each side leaves a 344 x 94 label area in a 360 x 110 button.
Button& MakeButton(Parent parent, std::string name, std::string label, const RectPlacement& rect, Color color,
                   TextStyle labelStyle)
{
    Image& image = MakePanel(parent, std::move(name), rect, color, 16.0f);
    Button& button = *image.gameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    if (!label.empty()) {
        // LabelOf looks for this exact name; with an empty label no child exists and LabelOf
        // returns null.
        MakeText(image, "Text", std::move(label), RectPlacement::Fill(8.0f), labelStyle);
    }
    return button;
}

// Unlike the Make helpers, this adds to the given object itself and creates no new one.
CanvasGroup& AddCanvasGroup(Parent object, float alpha)
{
    CanvasGroup& group = *object.object->AddComponent<CanvasGroup>();
    group.alpha = alpha;
    return group;
}

// Radius, knob and range derive from rect.size, which is the real size only when the anchors
// coincide; stretched placements such as Fill hold a size difference there. For 200 x 240 the
// shorter side gives a corner radius of 100, a 90-unit knob and a range of 100.
OnScreenJoystick& MakeJoystick(Parent parent, std::string name, const RectPlacement& rect, Color base, Color knob)
{
    Image& ring = MakePanel(parent, std::move(name), rect, base, 0.5f * std::min(rect.size.x, rect.size.y));
    OnScreenJoystick& stick = *ring.gameObject().AddComponent<OnScreenJoystick>();
    const float knobSize = 0.45f * std::min(rect.size.x, rect.size.y);
    Image& handle = MakePanel(ring, "Knob", RectPlacement::Center({knobSize, knobSize}), knob, 0.5f * knobSize);
    // Leaves the ring as the graphic that is hit, even under the knob.
    handle.raycastTarget = false;
    stick.knob = handle.rectTransform();
    stick.movementRange = 0.5f * std::min(rect.size.x, rect.size.y);
    return stick;
}

// Three levels: the zone carries the joystick component and takes the press, the base sits in the
// zone, and the knob in the base. Sizes come from `size`, not from the area, so the area may be
// stretched.
OnScreenJoystick& MakeFloatingJoystick(Parent parent, std::string name, const RectPlacement& area, float size, Color base,
                                       Color knob)
{
    // Alpha 0 makes the zone invisible, yet it still takes hits, because UIDrawList tests the
    // groups' alpha and not the graphic's own.
    Image& zone = MakePanel(parent, std::move(name), area, Color(1.0f, 1.0f, 1.0f, 0.0f));
    OnScreenJoystick& stick = *zone.gameObject().AddComponent<OnScreenJoystick>();
    stick.floating = true;
    Image& ring = MakePanel(zone, "Base", RectPlacement::Center({size, size}), base, 0.5f * size);
    ring.raycastTarget = false;
    const float knobSize = 0.45f * size;
    Image& handle = MakePanel(ring, "Knob", RectPlacement::Center({knobSize, knobSize}), knob, 0.5f * knobSize);
    handle.raycastTarget = false;
    stick.base = ring.rectTransform();
    stick.knob = handle.rectTransform();
    stick.movementRange = 0.5f * size;
    // Hidden until a press; the knob, being its child, is hidden with it. The zone stays active,
    // or nothing could receive the press.
    ring.gameObject().SetActive(false);
    return stick;
}

OnScreenButton& MakeOnScreenButton(Parent parent, std::string name, std::string buttonName, std::string label,
                                   const RectPlacement& rect, Color color, TextStyle labelStyle)
{
    // Half the shorter side rounds the ends fully: a square becomes a circle, a longer rect a
    // pill.
    Image& image = MakePanel(parent, std::move(name), rect, color, 0.5f * std::min(rect.size.x, rect.size.y));
    OnScreenButton& button = *image.gameObject().AddComponent<OnScreenButton>();
    button.buttonName = std::move(buttonName);
    if (!label.empty()) {
        MakeText(image, "Text", std::move(label), RectPlacement::Fill(8.0f), labelStyle);
    }
    return button;
}

// The dimmer is the popup's root and the panel its child, so switching the root hides both, and
// the panel draws over the dimmer.
Popup MakePopup(Parent parent, std::string name, const RectPlacement& panelRect, Color panelColor, Color dimColor,
                float cornerRadius)
{
    Image& dimmer = MakePanel(parent, std::move(name), RectPlacement::Fill(), dimColor);
    Image& panel = MakePanel(dimmer, "Panel", panelRect, panelColor, cornerRadius);
    return Popup{dimmer.gameObject(), dimmer, panel};
}

Text* LabelOf(const Button& button)
{
    if (Transform* child = button.transform().Find("Text")) {
        return child->gameObject().GetComponent<Text>();
    }
    return nullptr;
}

// The active scene is searched first, so its button wins over one of the same name in the
// persistent scene. Without an engine the answer is null.
Button* FindButton(std::string_view objectName)
{
    if (!Engine::exists()) {
        return nullptr;
    }
    Engine& engine = Engine::current();
    if (Button* found = ButtonNamedIn(engine.activeScene(), objectName)) {
        return found;
    }
    return ButtonNamedIn(engine.persistentScene(), objectName);
}

} // namespace bd::ui
