/*
 * Paints the simulated ads over the screen: the banner and MREC views when visible, then a
 * full-screen ad as a card with title, countdown, ring timer and close button. Layout sizes are
 * reference pixels times one common scale. Painting also handles input: each call records the
 * close button's state in ShownAdCloseButton::lastFrame() and passes a press on it to the network.
 */
#include "platform/render/gl/GlAdOverlay.h"

#include <cmath>
#include <cstdio>

#include "platform/ads/AdCloseButton.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/GlUiBatch.h"

namespace bd {
namespace {

// Where a view of `size` sits for an anchor, in screen pixels.
Rect Place(AdAnchor anchor, Vector2 size, float screenW, float screenH)
{
    // Both axes start centred and each switch moves only its own, so an anchor it does not list
    // stays centred there. The origin is bottom-left: a 320 x 50 view at TopRight of a 1280 x 720
    // screen lands at (960, 670).
    float x = (screenW - size.x) * 0.5f;
    float y = (screenH - size.y) * 0.5f;
    switch (anchor) {
    case AdAnchor::TopLeft: case AdAnchor::CenterLeft: case AdAnchor::BottomLeft: x = 0.0f; break;
    case AdAnchor::TopRight: case AdAnchor::CenterRight: case AdAnchor::BottomRight: x = screenW - size.x; break;
    default: break;
    }
    switch (anchor) {
    case AdAnchor::TopLeft: case AdAnchor::TopCenter: case AdAnchor::TopRight: y = screenH - size.y; break;
    case AdAnchor::BottomLeft: case AdAnchor::BottomCenter: case AdAnchor::BottomRight: y = 0.0f; break;
    default: break;
    }
    return {x, y, size.x, size.y};
}

void PaintView(GlUiBatch& batch, const Rect& r, const char* label, float scale)
{
    batch.Box(r, Color::Hex(0x1E1E24));
    // Inset by 2 units on each side, so the dark box beneath shows as a border.
    batch.Box({r.x + 2 * scale, r.y + 2 * scale, r.width - 4 * scale, r.height - 4 * scale}, Color::Hex(0xF4C542));
    batch.Text(label, r, 20.0f * scale, Color::Hex(0x1E1E24), TextAnchor::MiddleCenter, true);
}

bool PressedInside(const Rect& r)
{
    // Only the start of a press counts, for mouse and touch alike, so a finger that slides onto
    // the rectangle later does nothing.
    if (Input::GetMouseButtonDown(0) && r.Contains(Input::mousePosition())) {
        return true;
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        if (t.phase == TouchPhase::Began && r.Contains(t.position)) {
            return true;
        }
    }
    return false;
}

const char* FormatTitle(AdFormat format)
{
    switch (format) {
    case AdFormat::AppOpen: return "App-open ad";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded video";
    default: return "Ad";
    }
}

} // namespace

void GlAdOverlay::Paint(GlUiBatch& batch, SimulatedAdNetwork& network, int screenWidth, int screenHeight)
{
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // The smaller ratio keeps the reference layout within both dimensions: 1920 x 720 gives the
    // lesser of 1.5 and 1, so 1.
    const float scale = std::fmin(w / static_cast<float>(Screen::kReferenceWidth), h / static_cast<float>(Screen::kReferenceHeight));
    if (network.bannerVisible()) {
        PaintView(batch, Place(network.bannerAnchor(), {320 * scale, 50 * scale}, w, h), "Test banner 320 x 50", scale);
    }
    if (network.mrecVisible()) {
        PaintView(batch, Place(network.mrecAnchor(), {300 * scale, 250 * scale}, w, h), "Test MREC 300 x 250", scale);
    }
    const ShowingAd* ad = network.currentFullscreenAd();
    ShownAdCloseButton& shownClose = ShownAdCloseButton::lastFrame();
    // Cleared before the early return, or a frame without a full-screen ad would still report the
    // last ad's button as drawn.
    shownClose.drawn = false;
    if (ad == nullptr) {
        return;
    }
    const Rect screen{0, 0, w, h};
    batch.Box(screen, Color::Hex(0x101418));
    // Centred by subtracting half its size: at scale 1 on 1280 x 720 its corner is at (220, 140).
    const Rect card{w * 0.5f - 420 * scale, h * 0.5f - 220 * scale, 840 * scale, 440 * scale};
    batch.Shape(card, card, Color(0, 0, 0, 0.5f), 32 * scale, 18 * scale); // shadow
    batch.Box(card, Color::Hex(0x2A6FDB), 32 * scale);
    batch.Text("TEST AD", {card.x, card.y + card.height * 0.45f, card.width, card.height * 0.4f}, 112 * scale,
               Color::white(), TextAnchor::MiddleCenter, true);
    batch.Text(FormatTitle(ad->format), {card.x, card.y + card.height * 0.28f, card.width, 60 * scale}, 34 * scale,
               Color(1, 1, 1, 0.85f), TextAnchor::MiddleCenter, false);

    char countdown[64];
    if (ad->countdownEnded()) {
        std::snprintf(countdown, sizeof countdown, "%s", ad->format == AdFormat::Rewarded ? "Reward earned" : "Ad finished");
    } else {
        // Rounded up, so 0.2 seconds left still reads as 1 and not as 0.
        std::snprintf(countdown, sizeof countdown, "%s in %d s", ad->format == AdFormat::Rewarded ? "Reward" : "Ends",
                      static_cast<int>(std::ceil(ad->secondsLeft)));
    }
    batch.Text(countdown, {card.x, card.y + 30 * scale, card.width, 60 * scale}, 30 * scale, Color(1, 1, 1, 0.9f),
               TextAnchor::MiddleCenter, false);
    // A radial timer around the countdown's progress, top-left of the card.
    const float progress = ad->duration > 0.0f ? 1.0f - ad->secondsLeft / ad->duration : 1.0f;
    // yMax is the card's top edge, so a 64-unit ring starting 92 below it leaves a margin of 28,
    // the same as on the left.
    const Rect ring{card.x + 28 * scale, card.yMax() - 92 * scale, 64 * scale, 64 * scale};
    batch.Box(ring, Color(1, 1, 1, 0.2f), 32 * scale);
    // With 3 of 5 seconds left, progress is 1 - 0.6 = 0.4. More time left than the duration would
    // make it negative, so it is held at 0.
    const RadialFill sweep{progress < 0.0f ? 0.0f : progress, 0, true};
    batch.Shape(ring, ring, Color::white(), 32 * scale, 0.0f, &sweep);

    const AdCloseButton button = AdCloseButton::For(w, h);
    const Rect close{button.x, button.y, button.size, button.size};
    // Records the same rectangle that is painted and tested below, so readers of lastFrame() agree
    // with the screen. The button counts as lit once the countdown has ended.
    shownClose = {true, ad->countdownEnded(), button};
    batch.Box(close, Color(1, 1, 1, shownClose.lit ? 0.95f : 0.55f), 36 * scale);
    batch.Text("\xC3\x97", close, 56 * scale, Color::Hex(0x101418), TextAnchor::MiddleCenter, true); // U+00D7
    // A press is passed on whether or not the button is lit. This stays after the last use of
    // `ad`, so that pointer is not read once the ad has been closed.
    if (PressedInside(close)) {
        network.CloseCurrentAd();
    }
}

} // namespace bd
