#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace bd {

// A camera's own sky material, used while the camera clears with CameraClearFlags::Skybox
// and this component is enabled. The OpenGL backend draws one built-in sky gradient for
// every camera, so today the material travels with cameras that copy another's look
// (a mirror's reflection camera takes the main camera's).
class Skybox final : public Component {
public:
    std::shared_ptr<Material> material;
};

} // namespace bd
