#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class Scene;
class WorkingAreaController;

// The working view without walking a customer in, for screenshots and the designers'
// look: a stand-in customer of `style` takes the first chair, the work starts, and
// unless `keepReference` the reference closes and the style's tool does `share` of the
// work the way its contact would. Nothing is stored. Only the preview scenes carry it.
class GroomingPreview final : public Component {
public:
    WorkingAreaController* area = nullptr;
    int style = 0;
    bool keepReference = false;
    float share = 0.6f;

    void Start() override;

private:
    Routine Groom();
};

void BuildShopGroomTrimScene(Scene& scene);
void BuildShopGroomMaskScene(Scene& scene);
void BuildShopGroomColourScene(Scene& scene);
void BuildShopGroomReferenceScene(Scene& scene);
void BuildShopGroomShaveScene(Scene& scene);
void BuildShopGroomBuzzScene(Scene& scene);
void BuildShopGroomRinseScene(Scene& scene);

} // namespace bd
