/*
 * Builds the loading screen and puts two components on one object. Loading receives the bar and
 * both captions, while FillPercentLabel watches the same bar and writes the percentage text. The
 * widgets are made first because the components are wired with pointers to them.
 */
#include "scenes/frontend/LoadingScreenScene.h"

#include "base/UiNames.h"
#include "frontend/Loading.h"
#include "platform/engine/GameObject.h"
#include "scenes/frontend/FillPercentLabel.h"
#include "scenes/FrontendLook.h"
#include "scenes/PersistentServices.h"

namespace bd {

using look::Palette;

namespace {
// A caption object that switches on and off with its shadow.
GameObject& AddCaption(Canvas& canvas, const char* name, const char* text, Vector2 at, Color color)
{
    // The bare parent carries the name and position and the shadowed text fills it, so toggling
    // this one object takes the shadow along.
    RectTransform& caption = ui::MakeRect(canvas, name, ui::RectPlacement::Center({700, 46}, at));
    look::AddShadowedText(caption, "Label", text, ui::RectPlacement::Fill(), {32, color, TextAnchor::MiddleCenter, true});
    return caption.gameObject();
}
} // namespace

void BuildLoadingScreenScene(Scene& scene)
{
    EnsureAdsManager(scene);
    EnsureBackgroundMusic(scene);
    look::AddScreenCamera(scene);

    // The percentage, bar, captions and tip all take their x from here, so the column moves as
    // one; the pole and the ribbon do not follow it.
    constexpr float kColumn = look::kPopupOffsetX;
    Canvas& canvas = ui::MakeCanvas(scene, "LoadingCanvas", 0);
    look::AddBackdrop(canvas);
    look::AddBarberPole(canvas, "Pole Right", {575, 0}, 300);
    look::AddTitleRibbon(canvas, ui::RectPlacement::At(TextAnchor::UpperCenter, {520, 118}, {0, -40}), 80);

    Text& percent = ui::MakeText(canvas, "Percent", "0%", ui::RectPlacement::Center({400, 90}, {kColumn, 80}),
                                 {76, Palette::cream, TextAnchor::MiddleCenter, true});
    Image& bar = look::AddProgressBar(canvas, "Bar", ui::RectPlacement::Center({640, 54}, {kColumn, 0}));
    // Both captions stand on the same spot and neither is switched off here, so Loading gets both
    // objects and they must not be shown together.
    GameObject& plain = AddCaption(canvas, UiNames::LoadingText, "Loading...", {kColumn, -64}, Palette::cream);
    GameObject& withAd = AddCaption(canvas, UiNames::LoadingAdText, "Loading... an ad is coming up", {kColumn, -64}, Palette::gold);
    ui::MakeText(canvas, "Tip", "Tip: a style at 90% or more can be finished.",
                 ui::RectPlacement::Center({640, 40}, {kColumn, -150}), {26, Palette::cream.withAlpha(0.7f), TextAnchor::MiddleCenter, false});

    GameObject& object = scene.CreateGameObject("Loading");
    Loading& loading = *object.AddComponent<Loading>();
    loading.LoadingText = &plain;
    loading.LoadingAdText = &withAd;
    loading.Bar = &bar;
    FillPercentLabel& label = *object.AddComponent<FillPercentLabel>();
    label.bar = &bar;
    label.label = &percent;
}

} // namespace bd
