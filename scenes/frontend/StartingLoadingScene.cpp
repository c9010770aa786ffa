/*
 * Builds the first loading screen and puts three components on one object. LoadingStarting runs
 * the wait, TimedFill raises the bar's fill, and FillPercentLabel reads that fill back as text.
 * The last two never call each other; the bar is their only link. The label reads in LateUpdate,
 * so it shows the fill reached in the same frame.
 */
#include "scenes/frontend/StartingLoadingScene.h"

#include "base/UiNames.h"
#include "frontend/LoadingStarting.h"
#include "platform/engine/GameObject.h"
#include "scenes/frontend/FillPercentLabel.h"
#include "scenes/FrontendLook.h"
#include "scenes/PersistentServices.h"
#include "scenes/frontend/TimedFill.h"

namespace bd {

using look::Palette;

void BuildStartingLoadingScene(Scene& scene)
{
    EnsureAdsManager(scene);
    EnsureBackgroundMusic(scene);
    look::AddScreenCamera(scene);

    Canvas& canvas = ui::MakeCanvas(scene, "LoadingCanvas", 0);
    look::AddBackdrop(canvas);
    look::AddBarberPole(canvas, "Pole Left", {-470, 40}, 300);
    look::AddBarberPole(canvas, "Pole Right", {470, 40}, 300);
    look::AddTitleRibbon(canvas, ui::RectPlacement::Center({680, 150}, {0, 110}), 104);
    look::AddShadowedText(canvas, "Tagline", "Run your own barber shop", ui::RectPlacement::Center({800, 50}, {0, -10}),
                          {34, Palette::cream.withAlpha(0.9f), TextAnchor::MiddleCenter, false});

    Image& bar = look::AddProgressBar(canvas, "Bar", ui::RectPlacement::Center({640, 54}, {0, -150}));
    // Shares the bar's rect and is made after it, so the digits are drawn on top of the bar.
    Text& percent = ui::MakeText(canvas, "Percent", "0%", ui::RectPlacement::Center({640, 54}, {0, -150}),
                                 {28, Palette::cream, TextAnchor::MiddleCenter, true});
    look::AddShadowedText(canvas, UiNames::LoadingText, "Opening the shop...", ui::RectPlacement::Center({640, 44}, {0, -212}),
                          {30, Palette::cream, TextAnchor::MiddleCenter, false});

    GameObject& loading = scene.CreateGameObject("LoadingStarting");
    loading.AddComponent<LoadingStarting>();
    TimedFill& fill = *loading.AddComponent<TimedFill>();
    fill.bar = &bar;
    // The sum of both waits, taken from LoadingStarting's own constants, so changing either one
    // keeps the bar in step.
    fill.seconds = LoadingStarting::kSecondsBeforeAd + LoadingStarting::kSecondsAfterAd;
    FillPercentLabel& label = *loading.AddComponent<FillPercentLabel>();
    label.bar = &bar;
    label.label = &percent;
}

} // namespace bd
