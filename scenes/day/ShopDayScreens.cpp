/*
 * Builds the shop day's HUD and popups and connects them to the controller in both directions:
 * button clicks call its methods, and its pointer fields receive the texts and popup roots built
 * here. AddShopDayScreens makes a HUD canvas at order 0 and a popup canvas at order 5, then runs
 * one helper per screen. Two orders matter: AddHud stores the goal text that AddObjectivePopup
 * reads back, and the cash popups are made last. The click handlers hold the controller by
 * reference, so it must live as long as the buttons can be pressed.
 */
#include "scenes/day/ShopDayScreens.h"

#include <functional>
#include <string>
#include <utility>

#include "base/UiNames.h"
#include "game/day/CashLabel.h"
#include "game/day/GameplayController.h"
#include "game/day/GameplayController.h"
#include "platform/engine/GameObject.h"
#include "scenes/FrontendLook.h"
#include "scenes/day/ServedProgress.h"
#include "scenes/day/TextEcho.h"

namespace bd {
namespace {

using look::Palette;

const Color kHudPill = Color(0.08f, 0.03f, 0.02f, 0.55f);

void OnClick(Button& button, std::function<void()> action) { button.onClick.AddListener(std::move(action)); }

// Half the height as corner radius gives round ends: 38 for a pill 76 high. The panel takes no
// raycasts, so it does not block touches meant for what lies beneath.
Image& Pill(ui::Parent parent, const char* name, const ui::RectPlacement& rect)
{
    Image& pill = ui::MakePanel(parent, name, rect, kHudPill, rect.size.y * 0.5f);
    pill.raycastTarget = false;
    return pill;
}

// A label over a number, in a dark HUD pill.
Text& AddCounterPill(ui::Parent parent, const char* name, const char* label, const char* textName,
                     const ui::RectPlacement& rect)
{
    // The two text boxes overlap a little in the middle: in a pill 210 wide the label spans 26 to
    // 105 and the number 95 to 184. The number is aligned right, so a longer one grows towards the
    // label.
    Image& pill = Pill(parent, name, rect);
    look::AddShadowedText(pill, "Label", label, ui::RectPlacement::Insets(26, 0, rect.size.x * 0.5f, 0),
                          {26, Palette::creamShade, TextAnchor::MiddleLeft, true});
    return look::AddLiveShadowedText(pill, textName, "", ui::RectPlacement::Insets(rect.size.x * 0.5f - 10, 0, 26, 0),
                                 {42, Palette::cream, TextAnchor::MiddleRight, true});
}

void AddHud(Canvas& canvas, GameplayController& day)
{
    // Top centre: the day (hidden on the tutorial day); beside the settings button, today's quota.
    Image& dayPill = Pill(canvas, UiNames::DayPopup, ui::RectPlacement::At(TextAnchor::UpperCenter, {210, 76}, {0, -28}));
    look::AddShadowedText(dayPill, "Label", "DAY", ui::RectPlacement::Insets(28, 0, 100, 0),
                          {28, Palette::creamShade, TextAnchor::MiddleLeft, true});
    day.DayText = &look::AddLiveShadowedText(dayPill, UiNames::DayText, "", ui::RectPlacement::Insets(96, 0, 28, 0),
                                         {44, Palette::cream, TextAnchor::MiddleRight, true});
    // Hidden at the start; the pointer stored next lets the controller show it.
    dayPill.gameObject().SetActive(false);
    day.DayPopup = &dayPill.gameObject();
    // The pill starts 24 units right of the settings button (28 + 96 = 124) and ends at 358, 12
    // short of the served pill at 370, so widening it means moving its neighbour.
    day.ObjectiveText = &AddCounterPill(canvas, "GoalPanel", "GOAL", UiNames::ObjectiveText,
                                        ui::RectPlacement::At(TextAnchor::UpperLeft, {210, 76}, {148, -28}));
    // Beside it, how far today has come: served over the goal.
    Image& servedPill = Pill(canvas, "ServedPanel", ui::RectPlacement::At(TextAnchor::UpperLeft, {150, 76}, {370, -28}));
    Text& served = look::AddLiveShadowedText(servedPill, "ServedText", "0 / 0", ui::RectPlacement::Insets(10, 0, 10, 0),
                                             {36, Palette::cream, TextAnchor::MiddleCenter, true});
    // ServedProgress rewrites both texts in place, and 16 characters hold even "100 / 100", which
    // takes nine.
    served.text.reserve(16);
    day.ObjectiveText->text.reserve(16);
    ServedProgress& progress = *servedPill.gameObject().AddComponent<ServedProgress>();
    progress.day = &day;
    // This is the same text the controller holds as ObjectiveText, so what ServedProgress writes
    // here is also the source of the objective popup's line.
    progress.goalText = day.ObjectiveText;
    progress.servedText = &served;

    // Top right: the cash and the offer of more.
    Image& cashPill = Pill(canvas, UiNames::CashPanel, ui::RectPlacement::At(TextAnchor::UpperRight, {270, 76}, {-28, -28}));
    look::AddCoin(cashPill, ui::RectPlacement::At(TextAnchor::MiddleLeft, {60, 60}, {8, 0}));
    day.CashText = &look::AddLiveShadowedText(cashPill, UiNames::CashText, "0", ui::RectPlacement::Insets(80, 0, 22, 0),
                                          {40, Palette::cream, TextAnchor::MiddleLeft, true});
    day.CashText->gameObject().AddComponent<CashLabel>()->text = day.CashText;
    // The cash pill ends 28 + 76 = 104 units down, so an offset of 122 leaves 18 between the two.
    Button& watchAd = look::AddButton(canvas, UiNames::WatchAdCashBtn, "+100 $",
                                      ui::RectPlacement::At(TextAnchor::UpperRight, {250, 84}, {-28, -122}), Palette::green, 38);
    look::AddAdBadge(watchAd);
    OnClick(watchAd, [&day] { day.ShowWatchAdCashPopup(); });
}

void AddObjectivePopup(Canvas& canvas, GameplayController& day)
{
    look::Dialog objective = look::AddDialog(canvas, UiNames::ObjectivePopup, "Today's Goal", {700, 440});
    Text& line = ui::MakeText(objective.body, "Goal", "", ui::RectPlacement::At(TextAnchor::UpperCenter, {600, 90}, {0, -6}),
                              {52, Palette::caramel, TextAnchor::MiddleCenter, true});
    TextEcho& echo = *objective.root.AddComponent<TextEcho>();
    // The pointer is copied now, so AddHud must already have set ObjectiveText; run earlier, the
    // echo would not get the goal text as its source.
    echo.source = day.ObjectiveText;
    echo.target = &line;
    echo.before = "Serve ";
    echo.after = " customers";
    look::AddBodyText(objective.body, "Message", "Give each one the style they ask for.\nThe day ends when the last one pays.",
                      ui::RectPlacement::Center({600, 100}, {0, -10}), 28);
    Button& go = look::AddButton(objective.body, UiNames::ObjectiveCloseBtn, "LET'S GO!",
                                 ui::RectPlacement::At(TextAnchor::LowerCenter, {300, 88}), Palette::orange, 40);
    OnClick(go, [&day] { day.closeDailyObjective(); });
    day.ObjectivePopup = &objective.root;
}

void AddCashOffer(Canvas& canvas, GameplayController& day)
{
    const look::CashOfferPopups offer = look::AddCashOfferPopups(canvas);
    OnClick(offer.no, [&day] { day.NoWatchAdCash(); });
    OnClick(offer.yes, [&day] { day.YesWatchAdCash(); });
    // The three result popups close through the same call, which is not told which one was open.
    // The loop goes over pointers so that the buttons themselves get the handler.
    for (Button* close : {&offer.noInternet.close, &offer.noVideo.close, &offer.gotCash.close}) {
        OnClick(*close, [&day] { day.CloseExtraPopup(); });
    }
    day.WatchAdCash = &offer.offer;
    day.NoInternetPopup = &offer.noInternet.root;
    day.AdNotAvailblePopup = &offer.noVideo.root;
    day.gotCashPopup = &offer.gotCash.root;
}

// One line of the end-of-day results: a label on the left, the amount on the right.
Text& AddResultRow(ui::Parent parent, const char* name, const char* label, float y, Color amountColor)
{
    // In a row 620 wide the label's box ends at 320 and the amount's starts at 300, so a long
    // label and a long amount can meet in the middle.
    Image& row = ui::MakePanel(parent, name, ui::RectPlacement::At(TextAnchor::UpperCenter, {620, 70}, {0, y}),
                               Palette::creamShade.withAlpha(0.55f), 18);
    row.raycastTarget = false;
    ui::MakeText(row, "Label", label, ui::RectPlacement::Insets(26, 0, 300, 0), {32, Palette::inkSoft, TextAnchor::MiddleLeft, true});
    // Every row's amount has the same object name, so a lookup by name has to go through the row,
    // whose own name differs.
    return ui::MakeText(row, UiNames::ResultAmount, "", ui::RectPlacement::Insets(300, 0, 26, 0), {44, amountColor, TextAnchor::MiddleRight, true});
}

void AddDayEndScreen(Canvas& canvas, GameplayController& day)
{
    look::Dialog end = look::AddDialog(canvas, UiNames::DayEndPopup, "Day Complete!", {720, 600});
    // Rows are 70 high and set 80 apart, which leaves 10 units between them; the last one ends 234
    // below the top of the body.
    day.DayEndCustomer = &AddResultRow(end.body, UiNames::CustomersRow, "Customers", -4, Palette::ink);
    day.DayEndCash = &AddResultRow(end.body, UiNames::EarnedRow, "Earned today", -84, look::Darker(Palette::green, 0.8f));
    day.DayEndTotalCash = &AddResultRow(end.body, "TotalRow", "Total cash", -164, Palette::caramel);

    Button& twice = look::AddButton(end.body, UiNames::DoubleCashBtn, "2X CASH", ui::RectPlacement::Center({330, 88}, {0, -86}),
                                    Palette::green, 40);
    look::AddAdBadge(twice);
    // The controller gets the double-cash button itself; no click handler is attached here, unlike
    // for the two buttons below.
    day.watchAdButton = &twice;

    // Centres at -145 and 145 with widths of 250 leave 40 units between this button and the next.
    Button& home = look::AddButton(end.body, "DayEndHomeBtn", "HOME",
                                   ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {-145, 0}), Palette::caramel, 36);
    Button& next = look::AddButton(end.body, UiNames::NextDayBtn, "NEXT DAY",
                                   ui::RectPlacement::At(TextAnchor::LowerCenter, {250, 84}, {145, 0}), Palette::orange, 36);
    OnClick(home, [&day] { day.HomeBtnPress(); });
    OnClick(next, [&day] { day.LoadNextDay(); });
    day.DayEndPopup = &end.root;
}

void AddAdCountdown(Canvas& canvas, GameplayController& day)
{
    // Below the TO PAY pill, which sits under the day's pill while walking.
    Image& pill = ui::MakePanel(canvas, UiNames::AdComingPopup, ui::RectPlacement::At(TextAnchor::UpperCenter, {300, 70}, {0, -196}),
                                Palette::backdrop.withAlpha(0.88f), 35);
    pill.raycastTarget = false;
    // "Ad in 5" is only the starting text; the controller holds the label and can rewrite it.
    day.adComingText = &look::AddLiveShadowedText(pill, UiNames::AdComingText, "Ad in 5", ui::RectPlacement::Fill(),
                                              {38, Palette::gold, TextAnchor::MiddleCenter, true});
    // Hidden until it is activated through AdComingPopup.
    pill.gameObject().SetActive(false);
    day.AdComingPopup = &pill.gameObject();
}

} // namespace

Button& AddShopDayScreens(Scene& scene, GameplayController& day)
{
    Canvas& hud = ui::MakeCanvas(scene, "ShopCanvas", 0);
    // The walking stick shows up wherever the thumb lands on the left half, under the
    // HUD's buttons; the right half is the kit's look drag. A mouse (WASD walks) drags
    // the look anywhere, so the stick is for fingers only.
    ui::MakeFloatingJoystick(hud, "Joystick", ui::RectPlacement::Insets(0, 0, 640, 0), 220).touchOnly = true;
    // No click handler is attached here: the caller gets the button back and decides what it
    // opens.
    Button& settingsOpen = look::AddButton(hud, UiNames::SettingOpenButton, "",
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
