#pragma once
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd {
class GameObject;
class Scene;
} // namespace bd

// Short scene building for menus and popups. Every helper makes one named object
// under `parent` (any UI object or one of its components) with a RectTransform laid
// out by a RectPlacement, and returns its main component:
//
//   Canvas& canvas = ui::MakeCanvas(scene, "MenuCanvas");
//   ui::MakePanel(canvas, "Background", ui::RectPlacement::Fill(), Color::Hex(0x20232A));
//   Button& play = ui::MakeButton(canvas, "PlayBtn", "PLAY", ui::RectPlacement::Center({360, 110}), Color::Hex(0x3FA34D));
//   play.onClick.AddListener([this] { PlayBtn(); });
//   ui::Popup settings = ui::MakePopup(canvas, "SettingsPopup", ui::RectPlacement::Center({700, 500}), Color::white());
//   settings.root.SetActive(false);
namespace bd::ui {

// Anything a UI object can be made under: the object itself or a component on it.
struct Parent {
    GameObject* object;
    Parent(GameObject& o) : object(&o) {}
    Parent(Component& c) : object(&c.gameObject()) {}
};

struct TextStyle {
    int fontSize = 36;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

// A root canvas, plus the scene's EventSystem object if the scene has none yet.
Canvas& MakeCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// An empty container (no graphic), for grouping and switching a set on and off.
RectTransform& MakeRect(Parent parent, std::string name, const RectPlacement& rect);
// A coloured rectangle that blocks clicks to what lies behind it.
Image& MakePanel(Parent parent, std::string name, const RectPlacement& rect, Color color, float cornerRadius = 0.0f);
Image& MakeImage(Parent parent, std::string name, std::string sprite, const RectPlacement& rect,
                 Color color = Color::white());
// A Filled image (progress bar, timer) starting at `amount`.
Image& MakeFilledImage(Parent parent, std::string name, const RectPlacement& rect, Color color, FillMethod method,
                       float amount = 1.0f);
// Text ignores the pointer, so labels never hide what they sit on.
Text& MakeText(Parent parent, std::string name, std::string text, const RectPlacement& rect, TextStyle style = {});
// An image with a Button (tinting the image) and, for a non-empty label, a child "Text".
Button& MakeButton(Parent parent, std::string name, std::string label, const RectPlacement& rect, Color color,
                   TextStyle labelStyle = {});
CanvasGroup& AddCanvasGroup(Parent object, float alpha = 1.0f);

// The virtual controls: a round stick with a "Knob" child writing the "Horizontal" and
// "Vertical" axes, and a hold-to-press button writing the named virtual button.
OnScreenJoystick& MakeJoystick(Parent parent, std::string name, const RectPlacement& rect,
                               Color base = Color(1.0f, 1.0f, 1.0f, 0.25f), Color knob = Color(1.0f, 1.0f, 1.0f, 0.6f));
// A floating stick: `area` (transparent) takes the thumb anywhere in it, and a round
// "Base" of `size` units with its "Knob" shows up under the thumb while it is down.
OnScreenJoystick& MakeFloatingJoystick(Parent parent, std::string name, const RectPlacement& area, float size,
                                       Color base = Color(1.0f, 1.0f, 1.0f, 0.25f),
                                       Color knob = Color(1.0f, 1.0f, 1.0f, 0.6f));
OnScreenButton& MakeOnScreenButton(Parent parent, std::string name, std::string buttonName, std::string label,
                                   const RectPlacement& rect, Color color, TextStyle labelStyle = {});

// A popup: a full-screen dimmer that blocks the screen behind it, holding a panel.
// Switch it with root.SetActive.
struct Popup {
    GameObject& root;
    Image& dimmer;
    Image& panel;
};
Popup MakePopup(Parent parent, std::string name, const RectPlacement& panelRect, Color panelColor,
                Color dimColor = Color(0.0f, 0.0f, 0.0f, 0.6f), float cornerRadius = 24.0f);

// The button's label made by MakeButton, or null.
Text* LabelOf(const Button& button);

// The first active, enabled Button on an object with this name, in the active scene
// and then the persistent one; null when there is none.
Button* FindButton(std::string_view objectName);

} // namespace bd::ui
