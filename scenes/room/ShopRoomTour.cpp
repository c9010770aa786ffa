#include "scenes/room/ShopRoomTour.h"

#include <array>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "scenes/room/PriceBoard.h"
#include "scenes/room/ShopMirror.h"
#include "scenes/room/ShopRoom.h"
#include "scenes/customers/StyleTable.h"
#include "scenes/room/ShopMirror.h"
#include "scenes/room/ShopRoom.h"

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

template <class Curve, class Mix>
auto Sample(const Curve& curve, float time, Mix mix)
{
    size_t next = 0;
    while (next < curve.times.size() && curve.times[next] < time) {
        ++next;
    }
    if (next == 0 || next == curve.times.size()) {
        return curve.values[next == 0 ? 0 : curve.times.size() - 1];
    }
    const float span = curve.times[next] - curve.times[next - 1];
    return mix(curve.values[next - 1], curve.values[next], span > 0.0f ? (time - curve.times[next - 1]) / span : 0.0f);
}

// Holds one frame of a clip: enough to show a customer sitting or paying in the tour.
void HoldPose(GameObject& instance, const AnimationClip& clip, float time)
{
    for (const AnimationChannel& channel : clip.channels) {
        Transform* node = instance.transform().Find(channel.targetPath);
        if (node == nullptr) {
            continue;
        }
        if (!channel.position.empty()) {
            node->setLocalPosition(Sample(channel.position, time, Vector3::Lerp));
        }
        if (!channel.rotation.empty()) {
            node->setLocalRotation(Sample(channel.rotation, time, Quaternion::Slerp));
        }
    }
}

struct CustomerLook {
    Vector3 at;
    Quaternion facing;
    const char* clip;
    float time;
    int body;
    int legs;
    const char* shirt;
    const char* hair;
    bool beard;
    bool cash;
};

void PlaceCustomer(Scene& scene, const Model& model, const CustomerLook& look)
{
    GameObject& customer = model.Instantiate(scene);
    customer.transform().SetPositionAndRotation(look.at, look.facing);
    Transform& root = *customer.transform().Find("Armature"); // the parts hang below the armature
    for (const char* part : {"Body0", "Body1", "Body2", "Legs0", "Legs1", "Beard", "ShortBeard", "Card", "Cash", "ClothingSwatches"}) {
        if (Transform* node = root.Find(part)) {
            node->gameObject().SetActive(false);
        }
    }
    const auto show = [&](const std::string& name) -> SkinnedMeshRenderer* {
        Transform* node = root.Find(name);
        if (node == nullptr) {
            return nullptr;
        }
        node->gameObject().SetActive(true);
        return node->gameObject().GetComponent<SkinnedMeshRenderer>();
    };
    const auto material = [&](std::string_view name) -> std::shared_ptr<Material> {
        for (const auto& m : model.materials()) {
            if (m->name() == name) {
                return m;
            }
        }
        return nullptr;
    };
    if (SkinnedMeshRenderer* body = show("Body" + std::to_string(look.body))) {
        auto slots = body->materials();
        if (slots.size() > 1 && material(look.shirt)) {
            slots[1] = material(look.shirt); // slot 1 is the clothing
            body->setMaterials(std::move(slots));
        }
    }
    show("Legs" + std::to_string(look.legs));
    if (look.beard) {
        show("Beard");
    }
    if (look.cash) {
        show("Cash");
    }
    if (SkinnedMeshRenderer* hair = show("Hair"); hair != nullptr && material(look.hair)) {
        hair->setMaterial(material(look.hair));
    }
    if (const AnimationClip* clip = model.FindClip(look.clip)) {
        HoldPose(customer, *clip, look.time * clip->length);
    }
}

// A few customers about the shop, so the room is seen with people in it.
void AddCustomers(Scene& scene, const ShopRoomLayout& room)
{
    const std::shared_ptr<const Model> model = ModelCache::Get("models/customer.glb");
    const CustomerLook looks[] = {
        {room.sofaAPoints[1].position, room.sofaAPoints[1].rotation, "SeatedIdle", 0.0f, 0, 0, "ShirtMustard", "HairBrown", true, false},
        {room.sofaBPoints[0].position, room.sofaBPoints[0].rotation, "SeatedIdle", 0.3f, 1, 1, "ShirtTeal", "HairBlack", false, false},
        {room.queuePoints[0].position, room.queuePoints[0].rotation, "HandOverPayment", 0.5f, 1, 0, "ShirtNavy", "HairGrey", true, true},
        {{2.7f, 0.0f, -3.1f}, Quaternion::Euler(0.0f, -20.0f, 0.0f), "Walk", 0.25f, 0, 1, "ShirtRed", "HairBlond", false, false},
    };
    for (const CustomerLook& look : looks) {
        PlaceCustomer(scene, *model, look);
    }
}

} // namespace

void BuildShopRoomTourScene(Scene& scene)
{
    const ShopRoomLayout room = BuildShopRoom(scene);
    DressPriceBoard(*room.root, LoadStyles());
    AddShopMirror(room);
    AddCustomers(scene, room);
    GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    AddShopEyes(cameraObject);
    cameraObject.AddComponent<TourCamera>();
}

} // namespace bd
