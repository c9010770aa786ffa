/*
 * Builds the settings dialog on a canvas of its own and hands its controls to a SettingPopup by
 * pointer. One helper lays out a row's stripe and label; toggle rows add an ON and an OFF face to
 * it, and the speed row adds minus, number and plus. The component sits on a holder above the
 * dialog, not on the dialog itself, so it stays active while the dialog is hidden.
 */
#include "scenes/frontend/SettingsPanel.h"

#include <string>

#include "base/UiNames.h"
#include "platform/engine/GameObject.h"
#include "scenes/FrontendLook.h"

namespace bd {
namespace {

// The two faces of one toggle. They share one place, so exactly one should be active, and the
// visible face tells the state.
struct ToggleFaces {
    Button* on;
    Button* off;
};

RectTransform& AddRow(RectTransform& body, const std::string& prefix, const char* label, float y);

ToggleFaces AddToggleRow(RectTransform& body, const std::string& prefix, const char* label, float y)
{
    RectTransform& row = AddRow(body, prefix, label, y);
    const ui::RectPlacement faceRect = ui::RectPlacement::At(TextAnchor::MiddleRight, {170, 62}, {-10, 0});
    Button& on = look::AddButton(row, prefix + "On", "ON", faceRect, look::Palette::green, 34);
    Button& off = look::AddButton(row, prefix + "Off", "OFF", faceRect, look::Palette::grey, 34);
    // Both faces use the same rect, so one must start inactive or they would overlap; a new row
    // therefore shows ON.
    off.gameObject().SetActive(false);
    return {&on, &off};
}

RectTransform& AddRow(RectTransform& body, const std::string& prefix, const char* label, float y)
{
    RectTransform& row = ui::MakeRect(body, prefix + "Row", ui::RectPlacement::Insets(0, 0, 0, 0));
    // These four lines replace the insets given to MakeRect with a strip 76 high and as wide as
    // the body, since a sizeDelta of 0 adds nothing to the anchored width. With both anchors at
    // mid-height, y counts from the body's middle.
    row.anchorMin = {0.0f, 0.5f};
    row.anchorMax = {1.0f, 0.5f};
    row.sizeDelta = {0.0f, 76.0f};
    row.anchoredPosition = {0.0f, y};
    ui::MakePanel(row, "Stripe", ui::RectPlacement::Fill(), look::Palette::creamShade.withAlpha(0.45f), 20).raycastTarget = false;
    // The right inset of 250 keeps the label off the controls; the widest set, in the speed row,
    // reaches 232 in from the right edge.
    ui::MakeText(row, "Label", label, ui::RectPlacement::Insets(28, 0, 250, 0),
                 {34, look::Palette::ink, TextAnchor::MiddleLeft, true});
    return row;
}

} // namespace

SettingPopup& AddSettingsPanel(Scene& scene, Button* openButton, int sortingOrder)
{
    Canvas& canvas = ui::MakeCanvas(scene, "SettingsCanvas", sortingOrder);
    RectTransform& holder = ui::MakeRect(canvas, "SettingPopup", ui::RectPlacement::Fill());
    SettingPopup& popup = *holder.gameObject().AddComponent<SettingPopup>();

    look::Dialog dialog = look::AddDialog(holder, UiNames::SettingPanelPopup, "Settings", {700, 640});
    // Rows step down by 84, 8 more than their height: 226, 142, 58, -26, -110. Mind the names: the
    // MusicButton row switches sound effects and the VolumeButton row switches music.
    const ToggleFaces music = AddToggleRow(dialog.body, UiNames::MusicButton, "Sound effects", 226);
    const ToggleFaces volume = AddToggleRow(dialog.body, UiNames::VolumeButton, "Music", 142);
    const ToggleFaces vibration = AddToggleRow(dialog.body, UiNames::VibrationButton, "Vibration", 58);
    const ToggleFaces invertY = AddToggleRow(dialog.body, "InvertYButton", "Invert mouse Y", -26);
    RectTransform& speedRow = AddRow(dialog.body, "MouseSpeed", "Mouse speed", -110);
    // Measured from the right edge, plus covers 10 to 72, the number 76 to 166 and minus 170 to
    // 232, with gaps of 4.
    Button& faster = look::AddButton(speedRow, "MouseFasterButton", "+",
                                     ui::RectPlacement::At(TextAnchor::MiddleRight, {62, 62}, {-10, 0}), look::Palette::green, 40);
    Text& speed = ui::MakeText(speedRow, "MouseSpeedText", "1x", ui::RectPlacement::At(TextAnchor::MiddleRight, {90, 62}, {-76, 0}),
                               {32, look::Palette::ink, TextAnchor::MiddleCenter, true});
    Button& slower = look::AddButton(speedRow, "MouseSlowerButton", "-",
                                     ui::RectPlacement::At(TextAnchor::MiddleRight, {62, 62}, {-170, 0}), look::Palette::grey, 40);

    Button& home = look::AddButton(dialog.body, UiNames::HomeButton, "HOME", ui::RectPlacement::At(TextAnchor::LowerCenter, {300, 84}),
                                   look::Palette::orange, 38);
    // Hung on the card, not the body, and pushed 26 outward both ways so that it overlaps the
    // card's corner.
    Button& close = look::AddButton(dialog.card, UiNames::SettingCloseButton, "X",
                                    ui::RectPlacement::At(TextAnchor::UpperRight, {84, 84}, {26, 26}), look::Palette::red, 40);

    popup.SettingPanelPopup = &dialog.root;
    // Stored as given, so it stays null for a screen without its own settings button.
    popup.SettingOpenButton = openButton;
    popup.SettingCloseButton = &close;
    popup.HomeButton = &home;
    popup.MusicButtonOn = music.on;
    popup.MusicButtonOff = music.off;
    popup.VolumeButtonOn = volume.on;
    popup.VolumeButtonOff = volume.off;
    popup.VibrationButtonOn = vibration.on;
    popup.VibrationButtonOff = vibration.off;
    popup.InvertYButtonOn = invertY.on;
    popup.InvertYButtonOff = invertY.off;
    popup.MouseSlowerButton = &slower;
    popup.MouseFasterButton = &faster;
    popup.MouseSpeedText = &speed;
    return popup;
}

} // namespace bd
