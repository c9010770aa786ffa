/*
 * Keeps enabled lights in RenderRegistry and picks the first active one, in registry order, as the
 * main light, or null without one.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace bd {

Light::~Light() { RenderRegistry::Remove(this); }
void Light::OnEnable() { RenderRegistry::Add(this); }
void Light::OnDisable() { RenderRegistry::Remove(this); }

Light* Light::main()
{
    for (Light* light : RenderRegistry::lights()) {
        if (light->isActiveAndEnabled()) {
            return light;
        }
    }
    return nullptr;
}

} // namespace bd
