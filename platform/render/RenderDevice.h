#pragma once
#include <span>

namespace bd {

class Camera;
class Renderer;

// What SceneRenderer hands a backend: one camera and the renderers it sees, already
// culled by layer and after their OnWillRenderObject calls. The OpenGL backend is the
// one implementation; headless runs have none and draw nothing.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void DrawCamera(Camera& camera, std::span<Renderer* const> visible) = 0;
};

} // namespace bd
