/*
 * Turns each cut into a burst from one ParticleSystem. Listen subscribes to the working area's
 * event, and each event runs Shed, which sets tint, floor and position before it emits, because
 * the same emitter serves piece after piece.
 */
#include "scenes/grooming/CutHairFall.h"

#include "game/grooming/RemoveBeard.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace bd {
namespace {

// The head a piece grows on: its nearest ancestor named "GroomHead", else its parent.
const Transform& HeadOf(const Transform& piece)
{
    for (const Transform* at = piece.parent(); at != nullptr; at = at->parent()) {
        if (at->gameObject().name() == "GroomHead") {
            return *at;
        }
    }
    // A piece without a parent counts as its own head, so there is always a height to measure
    // from.
    return piece.parent() != nullptr ? *piece.parent() : piece;
}

} // namespace

void CutHairFall::Listen(WorkingAreaController& area)
{
    // The callback captures this object, so the subscription is kept as a member.
    listening_ = area.pieceCut.Listen([this](const RemoveBeard& piece) { Shed(piece); });
}

void CutHairFall::Shed(const RemoveBeard& piece)
{
    auto* bits = GetComponent<ParticleSystem>();
    if (bits == nullptr) {
        return;
    }
    const auto* renderer = piece.GetComponent<Renderer>();
    // Falls back to white when the piece has no renderer or no material.
    bits->emitTint = renderer != nullptr && renderer->material() != nullptr ? renderer->material()->color() : Color::white();
    bits->emitTint.a = 1.0f;
    bits->hasFloor = true;
    // A head centre at height 1.4 with the default 0.2 puts the floor at 1.2.
    bits->floorY = HeadOf(piece.transform()).position().y - capeBelowHead;
    bits->transform().setPosition(piece.transform().position());
    bits->Emit(bitsPerPiece);
}

} // namespace bd
