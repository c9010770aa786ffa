#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"

namespace bd {

class Camera;
class Renderer;
class RenderTexture;

// The headless render pass: a RenderDevice that draws nothing and writes down, for every
// camera SceneRenderer draws (nested reflection cameras included, in the order they
// finish), the camera's matrices, mask, target and the raster state of that moment,
// with the renderers it would draw. Tests of cameras, mirrors and culling install it;
// headless game runs install no device and skip rendering altogether.
class RenderRecorder final : public RenderDevice {
public:
    struct CameraDraw {
        Camera* camera = nullptr;
        std::string cameraName;
        Matrix4x4 worldToCamera;
        Matrix4x4 projection;
        std::uint32_t cullingMask = 0;
        RenderTexture* target = nullptr;
        ViewportRect rect;
        bool invertCulling = false;
        int pixelLightCount = 0;
        std::vector<Renderer*> renderers;

        bool Draws(const Renderer& renderer) const;
    };

    // Installs this recorder as the device until it is destroyed (the previous one returns).
    RenderRecorder();
    ~RenderRecorder() override;
    RenderRecorder(const RenderRecorder&) = delete;
    RenderRecorder& operator=(const RenderRecorder&) = delete;

    // Forgets earlier draws and runs SceneRenderer's frame.
    void RenderFrame();
    const std::vector<CameraDraw>& draws() const { return draws_; }
    void Clear() { draws_.clear(); }
    // The draws of the camera on the object named so, in order.
    std::vector<const CameraDraw*> DrawsOf(const std::string& cameraName) const;

    void DrawCamera(Camera& camera, std::span<Renderer* const> visible) override;

private:
    RenderDevice* previous_;
    std::vector<CameraDraw> draws_;
};

} // namespace bd
