/*
 * Keeps one running clock and works out the logo's alpha and scale and the tagline's alpha from it
 * afresh each frame.
 */
#include "scenes/frontend/SplashIntro.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/kits/Ease.h"
#include "platform/ui/CanvasGroup.h"

namespace bd {
namespace {
constexpr float kLogoSeconds = 0.9f;
constexpr float kTaglineDelay = 0.8f;
constexpr float kTaglineSeconds = 0.7f;
constexpr float kStartScale = 0.6f;
} // namespace

// Applies time zero at once, so the logo starts at 0.6 instead of its built size.
void SplashIntro::Start() { Apply(); }

void SplashIntro::Update()
{
    elapsed_ += Time::deltaTime();
    Apply();
}

void SplashIntro::Apply()
{
    const float logoT = std::clamp(elapsed_ / kLogoSeconds, 0.0f, 1.0f);
    if (logoGroup != nullptr) {
        logoGroup->alpha = Evaluate(Ease::OutQuad, logoT);
    }
    if (logo != nullptr) {
        // OutBack runs past 1 before settling, so the logo briefly grows beyond full size.
        const float s = kStartScale + (1.0f - kStartScale) * Evaluate(Ease::OutBack, logoT);
        logo->setLocalScale({s, s, 1.0f});
    }
    if (taglineGroup != nullptr) {
        // Stays 0 until 0.8 s, is 0.5 at 1.15 s and holds 1 from 1.5 s.
        taglineGroup->alpha = std::clamp((elapsed_ - kTaglineDelay) / kTaglineSeconds, 0.0f, 1.0f);
    }
}

} // namespace bd
