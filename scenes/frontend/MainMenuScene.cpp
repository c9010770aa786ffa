/*
 * Builds the menu in one pass: links and services first, then the menu component, then the
 * widgets, whose addresses go into the component's fields as they are made. No click listeners are
 * attached here; the component is handed buttons, texts and popup roots to work with. Within a
 * canvas, later widgets draw over earlier ones. Between canvases the sorting order decides: menu
 * 0, settings 10, consent 20.
 */
#include "scenes/frontend/MainMenuScene.h"

#include <string>

#include "base/UiNames.h"
#include "frontend/AdsConsent.h"
#include "frontend/_1MainMenu.h"
#include "platform/engine/GameObject.h"
#include "scenes/FrontendLook.h"
#include "scenes/PersistentServices.h"
#include "scenes/frontend/SettingsPanel.h"
#include "services/SoundSetup.h"
#include "services/StudioLinks.h"

namespace bd {
namespace {

using look::Palette;

// The play button's scale as built: its 380 by 140 rect is drawn at 342 by 126.
constexpr float kPlayStartScale = 0.9f;

void AddCashDisplay(Canvas& canvas, _1MainMenu& menu)
{
    // A see-through pill with a coin and the amount; only the text is handed to the menu, since
    // the rest never changes.
    Image& pill = ui::MakePanel(canvas, UiNames::CashPanel, ui::RectPlacement::At(TextAnchor::UpperRight, {250, 76}, {-28, -28}),
                                Color(0.08f, 0.03f, 0.02f, 0.45f), 38);
    // The pill only displays, so it must not catch pointer hits meant for something else.
    pill.raycastTarget = false;
    look::AddCoin(pill, ui::RectPlacement::At(TextAnchor::MiddleLeft, {60, 60}, {8, 0}));
    // The left inset of 80 keeps the digits clear of the coin, which is 60 wide and starts 8 in
    // from the edge.
    menu.CashText = &ui::MakeText(pill, UiNames::CashText, "0", ui::RectPlacement::Insets(80, 0, 20, 0),
                                  {40, Palette::cream, TextAnchor::MiddleLeft, true});
}

} // namespace


void BuildMainMenuScene(Scene& scene)
{
    // Loaded before anything is placed, so a missing file throws while this builder has added
    // nothing to the scene.
    const StudioLinks links = StudioLinks::Load();
    EnsureAdsManager(scene);
    EnsureBackgroundMusic(scene);
    AddSoundManager(scene, false);
    look::AddScreenCamera(scene);

    GameObject& menuObject = scene.CreateGameObject("MainMenu");
    // Made ahead of the widgets because its fields are filled in step with them below.
    _1MainMenu& menu = *menuObject.AddComponent<_1MainMenu>();
    menu.websiteURL = links.websiteURL;
    menu.privacyPolicyURL = links.privacyPolicyURL;

    Canvas& canvas = ui::MakeCanvas(scene, "MenuCanvas", 0);
    look::AddBackdrop(canvas);
    look::AddBarberPole(canvas, "Pole Left", {-560, -50}, 280);
    look::AddBarberPole(canvas, "Pole Right", {560, -50}, 280);
    look::AddTitleRibbon(canvas, ui::RectPlacement::At(TextAnchor::UpperCenter, {600, 132}, {0, -40}), 92);
    look::AddShadowedText(canvas, "Tagline", "Run your own barber shop, one day at a time",
                          ui::RectPlacement::At(TextAnchor::UpperCenter, {900, 44}, {0, -196}),
                          {30, Palette::cream.withAlpha(0.9f), TextAnchor::MiddleCenter, false});

    Button& play = look::AddButton(canvas, UiNames::PlayBtn, "PLAY", ui::RectPlacement::Center({380, 140}, {0, -10}), Palette::orange, 72);
    play.transform().setLocalScale({kPlayStartScale, kPlayStartScale, 1.0f});
    menu.PlayBtn = &play;

    const ui::RectPlacement linkSize = ui::RectPlacement::Center({230, 80});
    // Copies the shared size and changes only the position. With x at -260, 0 and 260, the
    // 230-wide buttons stand in one row with gaps of 30.
    auto linkAt = [&](float x) {
        ui::RectPlacement rect = linkSize;
        rect.position = {x, -190};
        return rect;
    };
    menu.RateusBtn = &look::AddButton(canvas, UiNames::RateusBtn, "RATE US", linkAt(-260), Palette::caramel, 32);
    menu.VisitWebBtn = &look::AddButton(canvas, UiNames::VisitWebBtn, "WEBSITE", linkAt(0), Palette::caramel, 32);
    menu.PolicyBtn = &look::AddButton(canvas, UiNames::PolicyBtn, "PRIVACY", linkAt(260), Palette::caramel, 32);

    Button& settingsOpen = look::AddButton(canvas, UiNames::SettingOpenButton, "",
                                           ui::RectPlacement::At(TextAnchor::UpperLeft, {96, 96}, {28, -28}), Palette::gold, 0, 30);
    look::AddSlidersIcon(settingsOpen, Palette::ink);

    AddCashDisplay(canvas, menu);
    // Lines up under the cash pill: the pill ends 28 + 76 = 104 below the top edge and this starts
    // at 122, a gap of 18.
    Button& watchAd = look::AddButton(canvas, UiNames::WatchAdCashBtn, "+100 $",
                                      ui::RectPlacement::At(TextAnchor::UpperRight, {250, 84}, {-28, -122}), Palette::green, 38);
    look::AddAdBadge(watchAd);
    menu.WatchAdCashBtn = &watchAd;

    // Popups, in drawing order: the exit popup lies over the watch-ad offer.
    look::Dialog privacy = look::AddDialog(canvas, UiNames::PrivacyPopup, "Privacy Policy", {720, 460});
    look::AddBodyText(privacy.body, "Message",
                      "We care about your privacy.\nRead how Barber Day uses data to show\nads and to make the game better.",
                      ui::RectPlacement::At(TextAnchor::UpperCenter, {620, 140}, {0, -6}), 30);
    Button& policyLink = look::AddButton(privacy.body, UiNames::PolicyLinkBtn, "READ THE POLICY",
                                         ui::RectPlacement::Center({360, 76}, {0, -26}), Palette::caramel, 30);
    menu.PolicyLinkBtn = &policyLink;
    menu.PolicyOkBtn = &look::AddButton(privacy.body, UiNames::PolicyOkBtn, "OK",
                                        ui::RectPlacement::At(TextAnchor::LowerCenter, {240, 84}), Palette::green);
    // The menu gets the dialog's root, so showing or hiding that one object covers the message and
    // both buttons.
    menu.PrivacyPopup = &privacy.root;

    // One helper builds the offer and its three result popups. The struct refers to objects owned
    // by the scene, so the addresses stored below stay valid after this local is gone.
    const look::CashOfferPopups offer = look::AddCashOfferPopups(canvas);
    menu.WatchAdNoBtn = &offer.no;
    menu.WatchAdYesBtn = &offer.yes;
    menu.WatchAdCash = &offer.offer;
    menu.NoInternetPopup = &offer.noInternet.root;
    menu.AdNotAvailblePopup = &offer.noVideo.root;
    menu.gotCashPopup = &offer.gotCash.root;
    // Only the result popups are listed, as they share one way out; the offer itself is answered
    // with its yes and no buttons.
    menu.PopupCloseBtns = {&offer.noInternet.close, &offer.noVideo.close, &offer.gotCash.close};

    look::Dialog exit = look::AddDialog(canvas, UiNames::ExitPopup, "Leaving?", {660, 400});
    look::AddBodyText(exit.body, "Message", "Do you really want to close\nthe shop and quit?",
                      ui::RectPlacement::Center({560, 100}, {0, 40}), 32);
    // The answers sit 135 to either side of the middle, which leaves 40 between two 230-wide
    // buttons. Green marks the answer that stays in the game.
    menu.NoBtn = &look::AddButton(exit.body, UiNames::NoBtn, "NO", ui::RectPlacement::At(TextAnchor::LowerCenter, {230, 84}, {-135, 0}),
                                  Palette::green);
    menu.YesBtn = &look::AddButton(exit.body, UiNames::YesBtn, "YES", ui::RectPlacement::At(TextAnchor::LowerCenter, {230, 84}, {135, 0}),
                                   Palette::red);
    menu.ExitPopup = &exit.root;

    // The open button lives on the menu canvas and is passed in. Order 10 draws the settings over
    // the menu and its popups, yet under the consent panel.
    AddSettingsPanel(scene, &settingsOpen, 10);

    // The consent panel covers everything until accepted; it hides itself once accepted.
    Canvas& consentCanvas = ui::MakeCanvas(scene, "ConsentCanvas", 20);
    look::Dialog consent = look::AddDialog(consentCanvas, "AdsConsent", "Before You Play", {800, 500}, {0, 0});
    // Dialogs are built hidden and no button opens this one, so it has to be switched on here.
    consent.root.SetActive(true);
    look::AddBodyText(consent.body, "Message",
                      "Barber Day is free because it shows ads.\nWe and our partners use data from your\n"
                      "device to show ads and to learn how\nthe game is played.",
                      ui::RectPlacement::At(TextAnchor::UpperCenter, {700, 170}, {0, -4}), 30);
    ui::MakeText(consent.body, "Terms", "By tapping Accept you agree to our Privacy Policy.",
                 ui::RectPlacement::Center({700, 40}, {0, -50}), {26, Palette::inkSoft, TextAnchor::MiddleCenter, false});
    // The component sits on the dialog's root, so hiding its own object takes the whole panel
    // away.
    AdsConsent& panel = *consent.root.AddComponent<AdsConsent>();
    // Despite the field's name this is the ACCEPT button; the buttons for reading the policy are
    // the menu's PolicyBtn and PolicyLinkBtn.
    panel.PolicyButton = &look::AddButton(consent.body, UiNames::PolicyButton, "ACCEPT",
                                          ui::RectPlacement::At(TextAnchor::LowerCenter, {300, 88}), Palette::green, 40);
}

} // namespace bd
