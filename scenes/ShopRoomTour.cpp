#include "scenes/ShopRoomTour.h"

#include <array>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "scenes/ShopRoom.h"

namespace bd {
namespace {

struct Viewpoint {
    Vector3 eye;
    float yaw;
    float pitch;
};

// Eye height views a player would see, then the shop from the street.
constexpr std::array<Viewpoint, 6> kViews{{
    {{1.0f, 1.6f, -2.4f}, 20.0f, 8.0f},    // where the player starts: chairs, shelves, counter
    {{2.5f, 1.6f, -1.0f}, -80.0f, 8.0f},   // the waiting sofas and posters
    {{0.5f, 1.6f, 1.5f}, 185.0f, 5.0f},    // the window and the sliding door
    {{-1.0f, 1.6f, 0.6f}, 5.0f, 12.0f},    // the barber chairs before the mirror
    {{1.2f, 1.6f, -1.4f}, 55.0f, 12.0f},   // the counter and register from the queue
    {{-1.0f, 1.7f, -10.0f}, 10.0f, 0.0f},  // the shop front from across the street
}};

constexpr int kFramesPerView = 60;

// Puts its camera at the viewpoint of the current second of frames.
class TourCamera final : public Component {
public:
    void Update() override
    {
        const Viewpoint& view = kViews[static_cast<size_t>(Time::frameCount() / kFramesPerView) % kViews.size()];
        transform().setPosition(view.eye);
        transform().setEulerAngles({view.pitch, view.yaw, 0.0f});
    }
};

} // namespace

void BuildShopRoomTourScene(Scene& scene)
{
    BuildShopRoom(scene);
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.setTag("MainCamera");
    Camera& camera = *cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 64.0f;
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 80.0f;
    camera.clearFlags = CameraClearFlags::Skybox;
    cameraObject.AddComponent<TourCamera>();
}

} // namespace bd
