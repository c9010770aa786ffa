/*
 * Captures what would be drawn by standing in as the SceneRenderer device. RenderFrame empties the
 * list and runs the normal frame, which calls back into DrawCamera, and each call appends one
 * entry. Cameras and renderers are kept as plain pointers, so they must outlive any use of the
 * entries.
 */
#include "platform/render/RenderRecorder.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"

namespace bd {

bool RenderRecorder::CameraDraw::Draws(const Renderer& renderer) const
{
    return std::find(renderers.begin(), renderers.end(), &renderer) != renderers.end();
}

RenderRecorder::RenderRecorder() : previous_(SceneRenderer::device()) { SceneRenderer::SetDevice(this); }

RenderRecorder::~RenderRecorder()
{
    // Another device installed since then keeps its place.
    if (SceneRenderer::device() == this) {
        SceneRenderer::SetDevice(previous_);
    }
}

void RenderRecorder::RenderFrame()
{
    draws_.clear();
    SceneRenderer::RenderFrame();
}

std::vector<const RenderRecorder::CameraDraw*> RenderRecorder::DrawsOf(const std::string& cameraName) const
{
    std::vector<const CameraDraw*> found;
    for (const CameraDraw& draw : draws_) {
        if (draw.cameraName == cameraName) {
            // Points into draws_, so the result holds only until the next recorded draw or clear.
            found.push_back(&draw);
        }
    }
    return found;
}

void RenderRecorder::DrawCamera(Camera& camera, std::span<Renderer* const> visible)
{
    CameraDraw& draw = draws_.emplace_back();
    draw.camera = &camera;
    draw.cameraName = camera.name();
    draw.worldToCamera = camera.worldToCameraMatrix();
    draw.projection = camera.projectionMatrix();
    draw.cullingMask = camera.cullingMask;
    draw.target = camera.targetTexture.get();
    draw.rect = camera.rect;
    // These settings are global, so their values are copied at the time of this draw.
    draw.invertCulling = RenderSettings::invertCulling;
    draw.pixelLightCount = RenderSettings::pixelLightCount;
    draw.renderers.assign(visible.begin(), visible.end());
}

} // namespace bd
