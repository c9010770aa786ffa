/*
 * Keeps a record for each of the area's paints, with its dry glossiness and the seconds until it
 * is dry, and changes the shared material itself, so all pieces wearing a paint shine together.
 * Listen fills the records and subscribes, Wet restarts the countdown of the paint a piece wears,
 * and Update eases the gloss back.
 */
#include "scenes/grooming/WetPaint.h"

#include <algorithm>

#include "game/grooming/RemoveBeard.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace bd {
namespace {
constexpr const char* kGlossiness = "_Glossiness";
}

void WetPaint::Listen(WorkingAreaController& area)
{
    paints_.clear();
    for (const auto& material : area.otherAfterpaintColor) {
        const float dry = material->GetFloat(kGlossiness);
        material->SetFloat(kGlossiness, dry); // the slot exists before the first stroke
        paints_.push_back({material, dry, 0.0f});
    }
    listening_ = area.piecePainted.Listen([this](const RemoveBeard& piece) { Wet(piece); });
}

void WetPaint::Wet(const RemoveBeard& piece)
{
    const auto* renderer = piece.GetComponent<Renderer>();
    const Material* worn = renderer != nullptr ? renderer->material() : nullptr;
    for (Paint& paint : paints_) {
        if (paint.material.get() == worn) {
            paint.wetFor = drySeconds;
            paint.material->SetFloat(kGlossiness, wetGlossiness);
        }
    }
}

void WetPaint::Update()
{
    const float dt = Time::deltaTime();
    for (Paint& paint : paints_) {
        if (paint.wetFor <= 0.0f) {
            continue;
        }
        paint.wetFor = std::max(0.0f, paint.wetFor - dt);
        // Wet for the first half, then drying off smoothly.
        const float wet = std::clamp(paint.wetFor / (0.5f * drySeconds), 0.0f, 1.0f);
        // A smoothstep between dry and wet: with 4 seconds to dry, 3 left is fully wet and 1 left
        // is half way. At 0 the dry value is written, and later frames skip the paint.
        paint.material->SetFloat(kGlossiness, paint.dryGlossiness + (wetGlossiness - paint.dryGlossiness) * wet * wet * (3.0f - 2.0f * wet));
    }
}

} // namespace bd
