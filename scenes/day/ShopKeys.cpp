#include "scenes/day/ShopKeys.h"

#include <string>
#include <vector>

#include "frontend/KeysHint.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/KeyShortcuts.h"
#include "platform/ui/UIFactory.h"
#include "scenes/FrontendLook.h"

namespace bd {
namespace {

// Top first: the settings sit over everything, message popups over the day's screens,
// the reference card and the register view under them; with nothing open, the settings.
const std::vector<std::string> kEscapeButtons = {
    "SettingCloseButton", "NoInternetCloseBtn", "AdNotAvailbleCloseBtn", "GotCashCloseBtn",   "NotEnoughCloseBtn",
    "WatchAdNoBtn",       "SkipNoBtn",          "ReferenceCloseBtn",     "ExitCashRegister", "SettingOpenButton",
};
const std::vector<std::string> kConfirmButtons = {"CardOk", "CashOk", "NextButton", "ReferenceCloseBtn"};
const std::vector<std::string> kGuideButtons = {"NextButton", "ReferenceCloseBtn"};

struct TerminalKey {
    KeyCode key;
    const char* button;
};
constexpr TerminalKey kTerminalKeys[] = {
    {KeyCode::Alpha0, "Key0"}, {KeyCode::Alpha1, "Key1"}, {KeyCode::Alpha2, "Key2"}, {KeyCode::Alpha3, "Key3"},
    {KeyCode::Alpha4, "Key4"}, {KeyCode::Alpha5, "Key5"}, {KeyCode::Alpha6, "Key6"}, {KeyCode::Alpha7, "Key7"},
    {KeyCode::Alpha8, "Key8"}, {KeyCode::Alpha9, "Key9"}, {KeyCode::Keypad0, "Key0"}, {KeyCode::Keypad1, "Key1"},
    {KeyCode::Keypad2, "Key2"}, {KeyCode::Keypad3, "Key3"}, {KeyCode::Keypad4, "Key4"}, {KeyCode::Keypad5, "Key5"},
    {KeyCode::Keypad6, "Key6"}, {KeyCode::Keypad7, "Key7"}, {KeyCode::Keypad8, "Key8"}, {KeyCode::Keypad9, "Key9"},
    {KeyCode::Period, "Key."}, {KeyCode::KeypadPeriod, "Key."}, {KeyCode::Comma, "Key."}, {KeyCode::Backspace, "Key<"},
};

} // namespace

void AddShopKeys(Scene& scene)
{
    KeyShortcuts& keys = *scene.CreateGameObject("ShopKeys").AddComponent<KeyShortcuts>();
    // The settings popup pauses the day: keys meant for the shop wait until it closes.
    std::vector<GameObject*> settings{scene.Find("SettingPanelPopup")};
    keys.Add(KeyCode::Escape, kEscapeButtons);
    keys.Add(KeyCode::Return, kConfirmButtons, settings);
    keys.Add(KeyCode::KeypadEnter, kConfirmButtons, settings);
    keys.Add(KeyCode::Space, kGuideButtons, settings);
    for (const TerminalKey& key : kTerminalKeys) {
        keys.Add(key.key, {key.button}, settings);
    }

    // The one-time note of the keys, low on the left where a thumb would walk.
    GameObject* hud = scene.Find("ShopCanvas");
    if (hud == nullptr) {
        return;
    }
    Image& note = ui::MakePanel(*hud, "KeysHint", ui::RectPlacement::At(TextAnchor::LowerLeft, {600, 112}, {28, 70}),
                                look::Palette::backdrop.withAlpha(0.82f), 20);
    note.raycastTarget = false;
    Text& text = ui::MakeText(note, "Text", "WASD walk  -  drag the mouse to look\nE use  -  Esc settings  -  F11 full screen",
                              ui::RectPlacement::Insets(20, 8, 20, 8), {26, look::Palette::cream, TextAnchor::MiddleLeft, false});
    text.raycastTarget = false;
    keys.gameObject().AddComponent<KeysHint>()->panel = &note.gameObject();
}

} // namespace bd
