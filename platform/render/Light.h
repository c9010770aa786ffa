#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace bd {

// The scene's sun: a directional light shining along its object's +z. Lit materials
// use the first enabled one (plus RenderSettings::ambientLight); further lights are
// ignored, which keeps the shaders simple and mobile-cheap.
class Light final : public Component {
public:
    ~Light() override;

    Color color = Color::white();
    float intensity = 1.0f;

    // The light lit materials use now, or null (then only ambient light shows).
    static Light* main();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace bd
