/*
 * Builds the shop's screen layer and wires it to the day controller in both directions.
 * AddShopDayScreens makes a HUD canvas and a popup canvas; the helpers store pointers to the
 * texts, popups and the double-cash button in the GameplayController's public fields, and bind
 * most buttons to its methods through lambdas that hold it by reference. The controller must
 * therefore exist before the call and outlive the buttons. The HUD has to be built before the goal
 * popup, which reads a text pointer that the HUD stored.
 */
#include "scenes/ShopDayScreens.h"

#include <functional>
#include <string>
#include <utility>

#include "game/GameplayController.h"
#include "platform/engine/GameObject.h"
#include "scenes/FrontendLook.h"
#include "scenes/TextEcho.h"

namespace bd {
namespace {

using look::Palette;

// Over half opaque, so the pale HUD text keeps its contrast while the room still shows through.
const Color kHudPill = Color(0.08f, 0.03f, 0.02f, 0.55f);

// Takes the action by value and moves it into the listener, so a temporary lambda can be passed in
// and lives on with the button.
void OnClick(Button& button, std::function<void()> action) { button.onClick.AddListener(std::move(action)); }

// A corner radius of half the height gives fully round ends: a pill 76 high gets a radius of 38.
Image& Pill(ui::Parent parent, const char* name, const ui::RectPlacement& rect)
{
    Image& pill = ui::MakePanel(parent, name, rect, kHudPill, rect.size.y * 0.5f);
    // The pill is decoration and must not take touches. The goal pill lies over the joystick's
    // area, where it would otherwise block the thumb.
    pill.raycastTarget = false;
    return pill;
}

// A small red "AD" tag on a button's corner: the button plays a video.
void AddAdBadge(Button& button)
{
    // Shifted 14 left and 14 up from the button's upper left corner, so the tag overhangs it. The
    // radius of 18 is half the height of 36, which rounds the ends.
    Image& badge = ui::MakePanel(button, "AdBadge", ui::RectPlacement::At(TextAnchor::UpperLeft, {66, 36}, {-14, 14}),
                                 Palette::red, 18);
    // Lets a tap on the tag go through to the button it belongs to.
    badge.raycastTarget = false;
    ui::MakeText(badge, "Text", "AD", ui::RectPlacement::Fill(), {24, Palette::cream, TextAnchor::MiddleCenter, true});
}

// The coin drawn before the cash amount.
void AddCoin(ui::Parent parent, const ui::RectPlacement& rect, int fontSize)
{
    Image& coin = ui::MakePanel(parent, "Coin", rect, look::Darker(Palette::gold, 0.8f), rect.size.y * 0.5f);
    coin.raycastTarget = false;
    // The face is inset by 5 on each side, so its radius shrinks by the same 5 to stay a circle
    // inside the rim: a coin of 60 has a radius of 30 and its face one of 25.
    Image& face = ui::MakePanel(coin, "Face", ui::RectPlacement::Fill(5), Palette::gold, rect.size.y * 0.5f - 5);
    face.raycastTarget = false;
    ui::MakeText(face, "Sign", "$", ui::RectPlacement::Fill(), {fontSize, look::Darker(Palette::caramel, 0.8f), TextAnchor::MiddleCenter, true});
}

// A label over a number, in a dark HUD pill.
Text& AddCounterPill(ui::Parent parent, const char* name, const char* label, const char* textName,
                     const ui::RectPlacement& rect)
{
    Image& pill = Pill(parent, name, rect);
    // Label and number split the pill near its middle. At a width of 210 the label runs from 26 to
    // 105 and the number from 95 to 184; the boxes overlap by 10, but the texts are aligned to
    // opposite edges.
    look::AddShadowedText(pill, "Label", label, ui::RectPlacement::Insets(26, 0, rect.size.x * 0.5f, 0),
                          {26, Palette::creamShade, TextAnchor::MiddleLeft, true});
    // Starts empty and is returned so that the caller can hand it to the code that fills it in.
    return look::AddShadowedText(pill, textName, "", ui::RectPlacement::Insets(rect.size.x * 0.5f - 10, 0, 26, 0),
                                 {42, Palette::cream, TextAnchor::MiddleRight, true});
}

void AddHud(Canvas& canvas, GameplayController& day)
{
    // Top centre: the day (hidden on the tutorial day); beside the settings button, today's quota.
    Image& dayPill = Pill(canvas, "DayPopup", ui::RectPlacement::At(TextAnchor::UpperCenter, {210, 76}, {0, -28}));
    look::AddShadowedText(dayPill, "Label", "DAY", ui::RectPlacement::Insets(28, 0, 100, 0),
                          {28, Palette::creamShade, TextAnchor::MiddleLeft, true});
    day.DayText = &look::AddShadowedText(dayPill, "DayText", "", ui::RectPlacement::Insets(96, 0, 28, 0),
                                         {44, Palette::cream, TextAnchor::MiddleRight, true});
    // Starts hidden; the controller gets the object itself in DayPopup, so it can switch the label
    // and number together.
    dayPill.gameObject().SetActive(false);
    day.DayPopup = &dayPill.gameObject();
    // The settings button ends at 28 + 96 = 124, so starting at 148 leaves a gap of 24.
    // AddObjectivePopup later uses this same text as its source.
    day.ObjectiveText = &AddCounterPill(canvas, "GoalPanel", "GOAL", "ObjectiveText",
                                        ui::RectPlacement::At(TextAnchor::UpperLeft, {210, 76}, {148, -28}));

    // Top right: the cash and the offer of more.
    Image& cashPill = Pill(canvas, "CashPanel", ui::RectPlacement::At(TextAnchor::UpperRight, {270, 76}, {-28, -28}));
    AddCoin(cashPill, ui::RectPlacement::At(TextAnchor::MiddleLeft, {60, 60}, {8, 0}), 36);
    day.CashText = &look::AddShadowedText(cashPill, "CashText", "0", ui::RectPlacement::Insets(80, 0, 22, 0),
                                          {40, Palette::cream, TextAnchor::MiddleLeft, true});
    // Sits under the cash pill, which ends at 28 + 76 = 104 below the top edge; 122 leaves a gap
    // of 18.
    Button& watchAd = look::AddButton(canvas, "WatchAdCashBtn", "+100 $",
                                      ui::RectPlacement::At(TextAnchor::UpperRight, {250, 84}, {-28, -122}), Palette::green, 38);
    AddAdBadge(watchAd);
    // The button only opens the offer; the video is accepted or declined in the popup built by
    // AddCashOffer.
    OnClick(watchAd, [&day] { day.ShowWatchAdCashPopup(); });
}

// A one-button message popup: title, optional headline, body lines and a close button.
GameObject& AddMessagePopup(Canvas& canvas, const char* name, const char* title, const char* headline,
                            const char* message, const char* closeName, const char* closeLabel,
                            std::function<void()> onClose)
{
    look::Dialog dialog = look::AddDialog(canvas, name, title, {660, 420});
    // A null headline means there is none, and the message then moves up from -10 to 35 to take
    // some of the free space.
    if (headline != nullptr) {
        ui::MakeText(dialog.body, "Headline", headline, ui::RectPlacement::At(TextAnchor::UpperCenter, {560, 80}),
                     {64, Palette::caramel, TextAnchor::MiddleCenter, true});
    }
    look::AddBodyText(dialog.body, "Message", message,
                      ui::RectPlacement::Center({560, 110}, {0, headline != nullptr ? -10.0f : 35.0f}), 30);
    Button& close = look::AddButton(dialog.body, closeName, closeLabel, ui::RectPlacement::At(TextAnchor::LowerCenter, {260, 84}),
                                    Palette::green);
    // The popup does not hide itself here; closing it is left to the action passed in.
    OnClick(close, std::move(onClose));
    return dialog.root;
}

void AddObjectivePopup(Canvas& canvas, GameplayController& day)
{
    look::Dialog objective = look::AddDialog(canvas, "ObjectivePopup", "Today's Goal", {700, 440});
    Text& line = ui::MakeText(objective.body, "Goal", "", ui::RectPlacement::At(TextAnchor::UpperCenter, {600, 90}, {0, -6}),
                              {52, Palette::caramel, TextAnchor::MiddleCenter, true});
    // The pointer in day.ObjectiveText is copied now, so AddHud must already have stored it. The
    // goal line starts empty and is the echo's target, which saves the controller from having a
    // second text to fill.
    TextEcho& echo = *objective.root.AddComponent<TextEcho>();
    echo.source = day.ObjectiveText;
    echo.target = &line;
    echo.before = "Serve ";
    echo.after = " customers";
    look::AddBodyText(objective.body, "Message", "Give each one the style they ask for.\nThe day ends when the last one pays.",
                      ui::RectPlacement::Center({600, 100}, {0, -10}), 28);
    Button& go = look::AddButton(objective.body, "ObjectiveCloseBtn", "LET'S GO!",
                                 ui::RectPlacement::At(TextAnchor::LowerCenter, {300, 88}), Palette::orange, 40);
    OnClick(go, [&day] { day.closeDailyObjective(); });
    day.ObjectivePopup = &objective.root;
}

void AddCashOffer(Canvas& canvas, GameplayController& day)
{
    look::Dialog offer = look::AddDialog(canvas, "WatchAdCash", "Free Cash", {700, 440});
    ui::MakeText(offer.body, "Headline", "+100 $", ui::RectPlacement::At(TextAnchor::UpperCenter, {560, 90}),
                 {76, Palette::caramel, TextAnchor::MiddleCenter, true});
    look::AddBodyText(offer.body, "Message", "Watch a short video\nand the cash is yours.", ui::RectPlacement::Center({560, 90}), 30);
    // Both buttons are 250 wide with centres 290 apart, which leaves 40 between them.
    Button& no = look::AddButton(offer.body, "WatchAdNoBtn", "NO THANKS",
                                 ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {-145, 0}), Palette::grey, 32);
    Button& yes = look::AddButton(offer.body, "WatchAdYesBtn", "WATCH",
                                  ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {145, 0}), Palette::green, 36);
    OnClick(no, [&day] { day.NoWatchAdCash(); });
    OnClick(yes, [&day] { day.YesWatchAdCash(); });
    day.WatchAdCash = &offer.root;

    // Captures only a reference to the controller. Each of the three popups below gets its own
    // copy of this lambda, so they all close through CloseExtraPopup.
    auto close = [&day] { day.CloseExtraPopup(); };
    day.NoInternetPopup = &AddMessagePopup(canvas, "NoInternetPopup", "No Internet", nullptr,
                                           "Please check your connection\nand try again.", "NoInternetCloseBtn", "OK", close);
    day.AdNotAvailblePopup = &AddMessagePopup(canvas, "AdNotAvailblePopup", "No Video Yet", nullptr,
                                              "No video is ready right now.\nPlease try again in a moment.",
                                              "AdNotAvailbleCloseBtn", "OK", close);
    day.gotCashPopup = &AddMessagePopup(canvas, "gotCashPopup", "Well Done!", "+100 $", "The cash is yours. Happy cutting!",
                                        "GotCashCloseBtn", "COLLECT", close);
}

// One line of the end-of-day results: a label on the left, the amount on the right.
Text& AddResultRow(ui::Parent parent, const char* name, const char* label, float y, Color amountColor)
{
    // Rows are 70 high and the callers place them 80 apart, at -4, -84 and -164, so 10 stays free
    // between them. A fourth row at -244 would need the double-cash button below them moved.
    Image& row = ui::MakePanel(parent, name, ui::RectPlacement::At(TextAnchor::UpperCenter, {620, 70}, {0, y}),
                               Palette::creamShade.withAlpha(0.55f), 18);
    row.raycastTarget = false;
    ui::MakeText(row, "Label", label, ui::RectPlacement::Insets(26, 0, 300, 0), {32, Palette::inkSoft, TextAnchor::MiddleLeft, true});
    // Empty until the controller writes the amount. The box starts at 300 of the row's 620, so
    // long sums have room to grow to the left from the right edge.
    return ui::MakeText(row, "Amount", "", ui::RectPlacement::Insets(300, 0, 26, 0), {44, amountColor, TextAnchor::MiddleRight, true});
}

void AddDayEndScreen(Canvas& canvas, GameplayController& day)
{
    look::Dialog end = look::AddDialog(canvas, "DayEndPopup", "Day Complete!", {720, 600});
    day.DayEndCustomer = &AddResultRow(end.body, "CustomersRow", "Customers", -4, Palette::ink);
    day.DayEndCash = &AddResultRow(end.body, "EarnedRow", "Earned today", -84, look::Darker(Palette::green, 0.8f));
    day.DayEndTotalCash = &AddResultRow(end.body, "TotalRow", "Total cash", -164, Palette::caramel);

    Button& twice = look::AddButton(end.body, "DoubleCashBtn", "2X CASH", ui::RectPlacement::Center({330, 88}, {0, -86}),
                                    Palette::green, 40);
    AddAdBadge(twice);
    // No click action is bound here, unlike for the other buttons of this popup; the controller
    // receives the button itself.
    day.watchAdButton = &twice;

    Button& home = look::AddButton(end.body, "DayEndHomeBtn", "HOME",
                                   ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {-145, 0}), Palette::caramel, 36);
    Button& next = look::AddButton(end.body, "NextDayBtn", "NEXT DAY",
                                   ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {145, 0}), Palette::orange, 36);
    OnClick(home, [&day] { day.HomeBtnPress(); });
    OnClick(next, [&day] { day.LoadNextDay(); });
    day.DayEndPopup = &end.root;
}

void AddAdCountdown(Canvas& canvas, GameplayController& day)
{
    // Placed 124 below the top edge, 20 under the day pill, which ends at 104, so both can be
    // visible at once.
    Image& pill = ui::MakePanel(canvas, "AdComingPopup", ui::RectPlacement::At(TextAnchor::UpperCenter, {300, 70}, {0, -124}),
                                Palette::backdrop.withAlpha(0.88f), 35);
    pill.raycastTarget = false;
    // The text here is just a starting value; the controller holds the pointer and can rewrite it.
    day.adComingText = &look::AddShadowedText(pill, "adComingText", "Ad in 5", ui::RectPlacement::Fill(),
                                              {38, Palette::gold, TextAnchor::MiddleCenter, true});
    pill.gameObject().SetActive(false);
    day.AdComingPopup = &pill.gameObject();
}

} // namespace

// Needs a controller whose fields may be overwritten, and fills them as it goes. Returns the
// settings button because the settings panel is built later by the caller, which has to connect
// the two.
Button& AddShopDayScreens(Scene& scene, GameplayController& day)
{
    // The last argument layers the canvases: 0 for the HUD and 5 for the popups, while the shop
    // scene uses 10 for the settings panel and 15 for the loading overlay. A new canvas needs a
    // number that fits this order.
    Canvas& hud = ui::MakeCanvas(scene, "ShopCanvas", 0);
    // The walking stick shows up wherever the thumb lands on the left half, under the
    // HUD's buttons; the right half is the kit's look drag.
    ui::MakeFloatingJoystick(hud, "Joystick", ui::RectPlacement::Insets(0, 0, 640, 0), 220);
    // The label is empty and its size 0 because the sliders icon is drawn on the button instead.
    Button& settingsOpen = look::AddButton(hud, "SettingOpenButton", "",
                                           ui::RectPlacement::At(TextAnchor::UpperLeft, {96, 96}, {28, -28}), Palette::gold, 0, 30);
    look::AddSlidersIcon(settingsOpen, Palette::ink);
    AddHud(hud, day);
    AddAdCountdown(hud, day);

    // Popups over the HUD, under the settings panel and the loading overlay.
    Canvas& popups = ui::MakeCanvas(scene, "ShopPopupCanvas", 5);
    // The result popups come last: the double-cash offer opens them over the day's end.
    AddObjectivePopup(popups, day);
    AddDayEndScreen(popups, day);
    AddCashOffer(popups, day);
    return settingsOpen;
}

} // namespace bd
