#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/gl/GlRenderDevice.h"
#include "platform/window/sdl/SdlWindow.h"

namespace bd::test {

// A small square window with the OpenGL device bound to the scene renderer and an orthographic
// camera looking at the origin from two units back. GL tests derive from it; their SetUp calls
// this SetUp first and returns when it skipped (no display reachable) or failed.
class GlScreenTest : public ::testing::Test {
protected:
    GlScreenTest(std::string title, int side, float orthographicSize)
        : title_(std::move(title)), side_(side), orthographicSize_(orthographicSize)
    {
    }

    void SetUp() override
    {
        if (!SdlWindow::DisplayReachable()) {
            GTEST_SKIP() << "no display";
        }
        std::string error;
        ASSERT_TRUE(window.Open(title_.c_str(), side_, side_, false, error)) << error;
        ASSERT_TRUE(device.Init()) << device.error();
        SceneRenderer::SetDevice(&device);

        GameObject& eye = engine.activeScene().CreateGameObject("Camera");
        eye.transform().setPosition({0.0f, 0.0f, -2.0f});
        auto* camera = eye.AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = orthographicSize_;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::black();
    }
    void TearDown() override { SceneRenderer::SetDevice(nullptr); }

    // Whether the base SetUp left the screen ready for the derived fixture's scene.
    bool ScreenReady() const { return !IsSkipped() && !HasFatalFailure(); }

    SdlWindow window;
    GlRenderDevice device;
    Engine engine;

private:
    std::string title_;
    int side_;
    float orthographicSize_;
};

} // namespace bd::test
