/*
 * Checks how a camera maps between world, viewport and screen space, and which camera counts as
 * the main one. The fixture sets a 1280 by 720 screen and places one tilted, untagged camera in a
 * fresh engine's scene. The tests convert points there and back, override matrices and reset them,
 * and change tags, enabled states and the render target. Screen points carry the distance ahead of
 * the camera in z, in world units.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace bd {
namespace {

// Compares per axis, so one tolerance covers both pixels (x, y) and distance (z) when screen
// points are passed. The label tells loop iterations apart in a failure.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected values below rest on this size: the screen centre is (640, 360) and the
        // aspect is 1280 / 720.
        Screen::SetSize(1280, 720);
        GameObject& object = engine.activeScene().CreateGameObject("Camera");
        // An off-origin, rotated pose makes a mapping that ignores position or rotation fail.
        object.transform().setPosition({1.0f, 2.0f, -6.0f});
        object.transform().setEulerAngles({15.0f, 20.0f, 0.0f});
        camera = object.AddComponent<Camera>();
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip)
{
    for (const bool ortho : {false, true}) {
        camera->orthographic = ortho;
        const std::vector<Vector3> screens = {{640, 360, 5}, {0, 0, 1}, {1280, 720, 20}, {100, 650, 3.5f}};
        for (const Vector3 s : screens) {
            const std::string what = (ortho ? "ortho " : "perspective ") + std::to_string(s.x) + "," +
                                     std::to_string(s.y) + "," + std::to_string(s.z);
            const Vector3 world = camera->ScreenToWorldPoint(s);
            // The tolerance grows with distance because float error does: 0.002 up to a depth of
            // 1, and 0.04 at a depth of 20.
            ExpectNear(camera->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), what);

            // The ray through the pixel passes through that world point.
            const Ray ray = camera->ScreenPointToRay(s);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-4f);
            const Vector3 toPoint = world - ray.origin;
            // With a unit direction, this dot product is the distance along the ray to the point
            // nearest to world. Comparing that point with world therefore measures how far the ray
            // misses it.
            const float along = Vector3::Dot(toPoint, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, s.z), what);
        }
    }
}

TEST_F(CameraTest, LooksDownItsForwardAxis)
{
    const Vector3 ahead = camera->transform().position() + camera->transform().forward() * 10.0f;
    ExpectNear(camera->WorldToScreenPoint(ahead), {640, 360, 10}, 1e-2f, "centre of the screen");
    // One unit sideways is enough, since only the sign matters: right must raise x and up must
    // raise y, so screen y grows upwards.
    const Vector3 right = ahead + camera->transform().right();
    EXPECT_GT(camera->WorldToScreenPoint(right).x, 640.0f);
    const Vector3 above = ahead + camera->transform().up();
    EXPECT_GT(camera->WorldToScreenPoint(above).y, 360.0f);
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 10.0f}), ahead, 1e-3f, "viewport centre");
}

TEST_F(CameraTest, OverriddenMatricesWinUntilReset)
{
    // Saved before the override, so the reset is compared with the camera's own computed matrix.
    const Matrix4x4 normal = camera->projectionMatrix();
    const Matrix4x4 wide = Matrix4x4::Perspective(120.0f, 1.0f, 0.1f, 10.0f);
    camera->setProjectionMatrix(wide);
    EXPECT_EQ(camera->projectionMatrix(), wide);
    camera->ResetProjectionMatrix();
    EXPECT_EQ(camera->projectionMatrix(), normal);

    const Matrix4x4 view = camera->worldToCameraMatrix();
    camera->setWorldToCameraMatrix(Matrix4x4::Translate({0, 0, -3}));
    // The override moves the world origin to z = -3 in view space. The view looks down -z, so the
    // reported depth is +3.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 0}).z, 3.0f, 1e-4f);
    camera->ResetWorldToCameraMatrix();
    EXPECT_EQ(camera->worldToCameraMatrix(), view);
}

TEST_F(CameraTest, ObliqueProjectionClipsAtThePlane)
{
    camera->transform().setPosition({0, 0, 0});
    camera->transform().setRotation(Quaternion::identity());
    // A clip plane 4 units ahead in view space (view space looks down -z): z = -4.
    const Matrix4x4 oblique = camera->CalculateObliqueMatrix({0.0f, 0.0f, -1.0f, -4.0f});
    // The plane (0, 0, -1, -4) evaluates to -z - 4: zero at z = -4, -1 at z = -3 (cut away) and +4
    // at z = -8 (kept). After projection the near plane is at z = -1, so these three points must
    // land on, below and above -1.
    const Vector3 onPlane = oblique.MultiplyPoint({0.3f, -0.2f, -4.0f});
    EXPECT_NEAR(onPlane.z, -1.0f, 1e-3f) << "points on the plane land on the near plane";
    EXPECT_LT(oblique.MultiplyPoint({0, 0, -3.0f}).z, -1.0f) << "points before the plane are clipped";
    EXPECT_GT(oblique.MultiplyPoint({0, 0, -8.0f}).z, -1.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera)
{
    // The fixture's camera exists already but has no tag, so it must not be picked here or later.
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not main";
    GameObject& a = engine.activeScene().CreateGameObject("A");
    a.setTag("MainCamera");
    Camera* first = a.AddComponent<Camera>();
    GameObject& b = engine.activeScene().CreateGameObject("B");
    b.setTag("MainCamera");
    Camera* second = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Switches off the whole object while its camera component stays enabled; either way must take
    // a camera out of the running.
    b.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AspectFollowsTheTargetTexture)
{
    EXPECT_NEAR(camera->aspect(), 1280.0f / 720.0f, 1e-5f);
    // 256 / 128 gives 2.0, and the pixel width now comes from the texture, though the screen size
    // is unchanged.
    camera->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_NEAR(camera->aspect(), 2.0f, 1e-5f);
    EXPECT_EQ(camera->pixelWidth(), 256);
}

} // namespace
} // namespace bd
