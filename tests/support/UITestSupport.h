#pragma once
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

// A main menu with a settings popup, laid out on the 1280 x 720 reference screen:
//   Menu canvas (order 0): PlayBtn 300x100 at the centre (490..790, 310..410),
//     SettingsBtn 100x100 in the upper right (1160..1260, 600..700),
//     Back and Front, the same 200x100 rect in the lower left (20..220, 20..120).
//   Overlay canvas (order 5, made first): SettingsPopup, a full-screen dimmer holding
//     a 600x400 panel at the centre with CloseBtn 200x80 (540..740, 200..280); closed.
// Every click is written to `clicks` by object name.
struct MenuFixture {
    Engine engine;
    Canvas* overlay = nullptr;
    Canvas* menu = nullptr;
    GameObject* popup = nullptr;
    CanvasGroup* popupGroup = nullptr;
    Button* play = nullptr;
    Button* settings = nullptr;
    Button* close = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    std::vector<std::string> clicks;

    MenuFixture()
    {
        Canvas::SetScreenSize(1280, 720);
        Input::Install(engine);
        Scene& scene = engine.activeScene();
        overlay = &ui::MakeCanvas(scene, "Overlay", 5);
        menu = &ui::MakeCanvas(scene, "Menu", 0);

        play = &Recorded(ui::MakeButton(*menu, "PlayBtn", "PLAY", ui::RectPlacement::Center({300, 100}), Color::white()));
        settings = &Recorded(ui::MakeButton(*menu, "SettingsBtn", "",
                                            ui::RectPlacement::At(TextAnchor::UpperRight, {100, 100}, {-20, -20}),
                                            Color::white()));
        const ui::RectPlacement lowerLeft = ui::RectPlacement::At(TextAnchor::LowerLeft, {200, 100}, {20, 20});
        back = &Recorded(ui::MakeButton(*menu, "Back", "", lowerLeft, Color::white()));
        front = &Recorded(ui::MakeButton(*menu, "Front", "", lowerLeft, Color::white()));

        ui::Popup made = ui::MakePopup(*overlay, "SettingsPopup", ui::RectPlacement::Center({600, 400}), Color::white());
        popup = &made.root;
        popupGroup = &ui::AddCanvasGroup(made.root);
        close = &Recorded(ui::MakeButton(made.panel, "CloseBtn", "X", ui::RectPlacement::Center({200, 80}, {0, -120}),
                                         Color::white()));
        popup->SetActive(false);
        engine.Step(kFrame); // Start everything
    }

    Button& Recorded(Button& button)
    {
        button.onClick.AddListener([this, &button] { clicks.push_back(button.name()); });
        return button;
    }

    void Down(Vector2 at)
    {
        Input::feed().MoveMouse(at);
        Input::feed().MouseButton(0, true);
        engine.Step(kFrame);
    }
    void Up(Vector2 at)
    {
        Input::feed().MoveMouse(at);
        Input::feed().MouseButton(0, false);
        engine.Step(kFrame);
    }
    void Tap(Vector2 at)
    {
        Down(at);
        Up(at);
    }
    std::string Clicked() const
    {
        std::string all;
        for (const std::string& name : clicks) {
            all += (all.empty() ? "" : ",") + name;
        }
        return all;
    }
};

inline constexpr Vector2 kPlayPoint{640, 360};
inline constexpr Vector2 kSettingsPoint{1210, 650};
inline constexpr Vector2 kClosePoint{640, 240};
inline constexpr Vector2 kLowerLeftPoint{100, 50};
inline constexpr Vector2 kEmptyPoint{640, 600};

} // namespace bd::test
