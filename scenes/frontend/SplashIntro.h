#pragma once
#include "platform/engine/Component.h"

namespace bd {

class CanvasGroup;
class Transform;

// The splash screen's entrance: the logo fades in and pops to full size in the first
// second, then the tagline fades in. Runs on game time; decoration only.
class SplashIntro final : public Component {
public:
    CanvasGroup* logoGroup = nullptr;
    Transform* logo = nullptr;
    CanvasGroup* taglineGroup = nullptr;

    void Start() override;
    void Update() override;

private:
    void Apply();
    float elapsed_ = 0.0f;
};

} // namespace bd
