/*
 * Builds the screen in one pass: services and camera first, then the component that makes the
 * calls, then a canvas with a card of buttons. A local table drives the buttons, so a click runs
 * from the button's listener through a stored member pointer to the component. The component is
 * created before the canvas because those listeners hold a reference to it. It gets its reward
 * text last, once that widget exists.
 */
#include "scenes/frontend/AdsTestScene.h"

#include "base/UiNames.h"
#include "frontend/SampleScene.h"
#include "platform/engine/GameObject.h"
#include "scenes/FrontendLook.h"
#include "scenes/PersistentServices.h"

namespace bd {

using look::Palette;

void BuildAdsTestScene(Scene& scene)
{
    EnsureAdsManager(scene);
    look::AddScreenCamera(scene);

    GameObject& object = scene.CreateGameObject("SampleScene");
    SampleScene& screen = *object.AddComponent<SampleScene>();

    Canvas& canvas = ui::MakeCanvas(scene, "AdsTestCanvas", 0);
    look::AddBackdrop(canvas);
    look::AddShadowedText(canvas, "Heading", "Ads test screen", ui::RectPlacement::At(TextAnchor::UpperLeft, {560, 80}, {48, -40}),
                          {56, Palette::cream, TextAnchor::MiddleLeft, true});
    ui::MakeText(canvas, "Hint", "Each button asks the ads service for one format.",
                 ui::RectPlacement::At(TextAnchor::UpperLeft, {600, 40}, {48, -120}),
                 {26, Palette::cream.withAlpha(0.75f), TextAnchor::MiddleLeft, false});

    Image& card = ui::MakePanel(canvas, "Card", ui::RectPlacement::Center({560, 580}, {330, -20}), Palette::cream, 30);
    struct Entry {
        const char* name;
        const char* label;
        void (SampleScene::*call)();
        Color color;
    };
    // One row per button, drawn top to bottom in this order. A further row needs no other code,
    // only room on the card.
    const Entry entries[] = {
        {UiNames::ShowTestBannerBtn, "SHOW BANNER", &SampleScene::ShowTestBanner, Palette::orange},
        {UiNames::ShowRectBannerBtn, "SHOW MREC", &SampleScene::ShowRectBanner, Palette::orange},
        {UiNames::ShowInterstitialBtn, "INTERSTITIAL", &SampleScene::ShowInterstitial, Palette::caramel},
        {"ShowRewardedBtn", "REWARDED", &SampleScene::ShowRewarded, Palette::green},
        {UiNames::HideBannerBtn, "HIDE BANNERS", &SampleScene::HideBanner, Palette::red},
    };
    // The offsets run -30, -116, -202, -288 and -374, which leaves the foot of the 580-high card
    // to the reward line.
    float y = -30.0f;
    for (const Entry& entry : entries) {
        Button& button = look::AddButton(card, entry.name, entry.label,
                                         ui::RectPlacement::At(TextAnchor::UpperCenter, {440, 74}, {0, y}), entry.color, 32);
        // The member pointer is copied into the listener because the table ends with this
        // function; the component is held by reference and must outlive the button's clicks.
        button.onClick.AddListener([&screen, call = entry.call] { (screen.*call)(); });
        y -= 86.0f;
    }
    ui::MakeText(card, "RewardLabel", "Rewards", ui::RectPlacement::At(TextAnchor::LowerLeft, {240, 50}, {60, 22}),
                 {32, Palette::ink, TextAnchor::MiddleLeft, true});
    screen.rewardText = &ui::MakeText(card, UiNames::RewardText, "0", ui::RectPlacement::At(TextAnchor::LowerRight, {160, 50}, {-60, 22}),
                                      {40, Palette::caramel, TextAnchor::MiddleRight, true});
}

} // namespace bd
