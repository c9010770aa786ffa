#pragma once
#include <vector>

namespace bd {

class Camera;
class Renderer;
class RenderDevice;

// Drives drawing without knowing the graphics API: each frame every enabled camera,
// lowest depth first, selects the enabled renderers whose layer is in its culling
// mask and whose bounds reach into its view volume, calls OnWillRenderObject(camera)
// on every component of each selected object, then passes the list to the installed
// RenderDevice. A camera may render another from inside those calls (mirrors), up to
// kMaxNesting deep.
class SceneRenderer {
public:
    static constexpr int kMaxNesting = 4;

    // The backend; null (the default) culls and calls back but draws nothing.
    static void SetDevice(RenderDevice* device) { device_ = device; }
    static RenderDevice* device() { return device_; }

    static void RenderFrame();
    static void RenderCamera(Camera& camera);
    // The renderers `camera` would draw, in registry order. The view volume is the camera's
    // culling matrix, so a mirror's oblique near plane leaves out what is behind the glass;
    // from inside a RenderZone, what lies outside it must show through one of its openings.
    // Skinned meshes and particles move past their rest bounds and always pass.
    static void Cull(const Camera& camera, std::vector<Renderer*>& out);
    // The same by layer alone: what may cast a shadow into the view from outside it.
    static void CullByLayer(const Camera& camera, std::vector<Renderer*>& out);
    static bool isRendering() { return nesting_ > 0; }

private:
    static inline RenderDevice* device_ = nullptr;
    static inline int nesting_ = 0;
};

} // namespace bd
