/*
 * Keeps a room's openings up to a fixed limit and lists the room in the RenderRegistry while it is
 * enabled.
 */
#include "platform/render/RenderZone.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderRegistry.h"

namespace bd {

// The registry holds plain pointers, so a zone must leave it here too or its entry would dangle.
RenderZone::~RenderZone() { RenderRegistry::Remove(this); }

bool RenderZone::AddOpening(const Bounds& opening)
{
    if (static_cast<int>(openings_.size()) >= kMaxOpenings) {
        Debug::LogWarning("RenderZone on '" + gameObject().name() + "': more than " + std::to_string(kMaxOpenings) +
                          " openings; one box over neighbouring holes culls as well");
        return false;
    }
    openings_.push_back(opening);
    return true;
}

void RenderZone::OnEnable() { RenderRegistry::Add(this); }
void RenderZone::OnDisable() { RenderRegistry::Remove(this); }

} // namespace bd
