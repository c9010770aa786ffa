/*
 * Builds the shop room from its model and hands back a layout of named places that other code can
 * use. LayoutReader first walks the whole node tree and sorts it by name and content;
 * BuildShopRoom then looks up each required name, and a missing one throws a ContentError instead
 * of leaving a hole in the layout. The walk must be finished before any lookup, since the lookups
 * search only what it gathered. The render zone and the light are added last, from the same
 * collected boxes and objects. AddShopEyes stands apart and only sets up a camera.
 */
#include "scenes/room/ShopRoom.h"

#include <algorithm>

#include "platform/content/ContentError.h"
#include "platform/content/ContentPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderZone.h"

namespace bd {
namespace {

// substr stops at the end of the text, so a name shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Reads the model's nodes by their naming: Col_* and Trigger_* boxes, other empties as markers.
class LayoutReader {
public:
    // Keeps a reference, so the layout must outlive the reader.
    explicit LayoutReader(ShopRoomLayout& layout) : layout_(layout) {}

    // Visits a node before its children and goes down through every kind of node, boxes included.
    // With duplicate names, the lookups therefore return the one met first in this order.
    void Collect(Transform& node)
    {
        GameObject& object = node.gameObject();
        const std::string& name = object.name();
        if (StartsWith(name, "Col_") || StartsWith(name, "Trigger_")) {
            // A box node's scale is taken as half its size, so a scale of 0.5 becomes a side of
            // 1.0. The absolute value keeps sizes positive when a node is mirrored by a negative
            // scale.
            const Vector3 scale = node.lossyScale();
            ShopBox box{name, object.tag(), node.position(), node.rotation(),
                        {std::abs(scale.x) * 2.0f, std::abs(scale.y) * 2.0f, std::abs(scale.z) * 2.0f}, &node};
            (StartsWith(name, "Col_") ? layout_.colliders : layout_.triggers).push_back(std::move(box));
        } else if (object.GetComponent<Renderer>() == nullptr && node.childCount() == 0) {
            // Only a leaf without a renderer counts as a marker; an empty that groups children is
            // filed with the objects below.
            layout_.markers.push_back({name, node.position(), node.rotation(), &node});
        } else {
            objects_.push_back(&object);
        }
        for (Transform* child : node.children()) {
            Collect(*child);
        }
    }

    // Returns a copy, so the result stays valid whatever later happens to the marker list.
    ShopMarker Marker(std::string_view name) const
    {
        if (const ShopMarker* found = layout_.FindMarker(name)) {
            return *found;
        }
        Missing("marker", name);
    }

    // Searches only the Trigger_ boxes; a Col_ name is never found here and needs Collider
    // instead.
    ShopBox Box(std::string_view name) const
    {
        for (const ShopBox& box : layout_.triggers) {
            if (box.name == name) {
                return box;
            }
        }
        Missing("trigger box", name);
    }

    ShopBox Collider(std::string_view name) const
    {
        for (const ShopBox& box : layout_.colliders) {
            if (box.name == name) {
                return box;
            }
        }
        Missing("collider box", name);
    }

    // Finds rendered nodes and groups, not markers or boxes, even if the name exists among those.
    // The pointer is not owning.
    GameObject* Object(std::string_view name) const
    {
        for (GameObject* object : objects_) {
            if (object->name() == name) {
                return object;
            }
        }
        Missing("object", name);
    }

private:
    // Marked noreturn so that the lookups can end with this call and need no return value after
    // it.
    [[noreturn]] static void Missing(const char* kind, std::string_view name)
    {
        throw ContentError(ContentPaths::DisplayName(kShopRoomModel) + ": the " + kind + " '" + std::string(name) +
                           "' is missing; content/models/src/shop_room.py places it");
    }

    ShopRoomLayout& layout_;
    // Kept here and not in the layout, which receives only the objects picked out by name.
    std::vector<GameObject*> objects_;
};

// The ambient colour is a static setting, not part of the scene, so it stays in force until
// something else sets it.
void AddLighting(Scene& scene)
{
    // Warm ambient for a room lit by pendant lamps; one sun-like key light from above the
    // street side, steep enough that its shadows fall under the furniture.
    RenderSettings::ambientLight = Color(0.50f, 0.42f, 0.36f);
    GameObject& sun = scene.CreateGameObject("Shop Light");
    sun.transform().setEulerAngles({55.0f, 35.0f, 0.0f});
    Light& light = *sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.92f, 0.80f);
    light.intensity = 0.85f;
}

// Passes the centre and half the span: a low of 0 and a high of 4 give 2 and 2.
Bounds FromMinMax(Vector3 low, Vector3 high) { return {(low + high) * 0.5f, (high - low) * 0.5f}; }

// Low and High ignore the box's rotation, so they give true faces only for boxes lined up with the
// axes.
Vector3 Low(const ShopBox& box) { return box.center - box.size * 0.5f; }
Vector3 High(const ShopBox& box) { return box.center + box.size * 0.5f; }

// The room as a render zone: the space between the walls' inner faces, from the floor to
// the top of the walls (where the ceiling starts), open at the shop window and the doorway.
// From inside, the street is then drawn only where one of them shows it.
void AddRoomZone(const ShopRoomLayout& layout, const LayoutReader& reader)
{
    const ShopBox left = reader.Collider("Col_WallLeft");
    const ShopBox right = reader.Collider("Col_WallRight");
    const ShopBox back = reader.Collider("Col_WallBack");
    const ShopBox front = reader.Collider("Col_WallFrontLeft");
    const ShopBox floor = reader.Collider("Col_Floor");
    const ShopBox lintel = reader.Collider("Col_DoorLintel");
    auto& zone = *layout.root->AddComponent<RenderZone>();
    // Each limit is the wall face that looks into the room: the left wall's high x, the right
    // wall's low x, the front wall's high z and the back wall's low z. This relies on the front
    // wall lying at the lower z.
    zone.inside = FromMinMax({High(left).x, High(floor).y, High(front).z}, {Low(right).x, High(left).y, Low(back).z});

    GameObject& window = *reader.Object("ShopWindowGlass");
    const auto* glass = window.GetComponent<MeshRenderer>();
    if (glass == nullptr || glass->mesh() == nullptr) {
        throw ContentError(ContentPaths::DisplayName(kShopRoomModel) +
                           ": the object 'ShopWindowGlass' has no mesh; it spans the shop window's opening");
    }
    // The pane's box in the room's space, corner by corner.
    const Bounds& pane = glass->mesh()->bounds();
    // Read from right to left: from the pane's own space to the world, then into the root's space.
    const Matrix4x4 paneToRoom = layout.root->transform().worldToLocalMatrix() * window.transform().localToWorldMatrix();
    // Starts inside out, so the first corner sets both limits.
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks low or high on one axis: corner 5 is high x, low y, high
        // z. All eight are needed because a turned pane can have its extremes at any of them.
        const Vector3 p = paneToRoom.MultiplyPoint3x4({(corner & 1) ? pane.max().x : pane.min().x, (corner & 2) ? pane.max().y : pane.min().y,
                                                       (corner & 4) ? pane.max().z : pane.min().z});
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    zone.AddOpening(FromMinMax(low, high));
    // The doorway has no node of its own here, so it is taken as the space under the lintel, from
    // the floor's top to the lintel's underside and as wide and deep as the lintel.
    zone.AddOpening(FromMinMax({Low(lintel).x, High(floor).y, Low(lintel).z}, {High(lintel).x, Low(lintel).y, High(lintel).z}));
}

} // namespace

// Returns null when the name is absent, unlike the reader's Marker, which throws. The pointer
// leads into the markers vector and is good only until that vector changes.
const ShopMarker* ShopRoomLayout::FindMarker(std::string_view name) const
{
    const auto found = std::find_if(markers.begin(), markers.end(), [&](const ShopMarker& m) { return m.name == name; });
    return found == markers.end() ? nullptr : &*found;
}

// The model is placed in the scene before the names are checked, so when a lookup throws, the
// room's objects have already been created.
ShopRoomLayout BuildShopRoom(Scene& scene)
{
    const std::shared_ptr<const Model> model = ModelCache::Get(kShopRoomModel);
    ShopRoomLayout layout;
    layout.root = &model->Instantiate(scene);
    LayoutReader reader(layout);
    // Starts at the root's children, so the root itself is never filed as a marker or object.
    for (Transform* child : layout.root->transform().children()) {
        reader.Collect(*child);
    }

    layout.playerStart = reader.Marker("PlayerStart");
    for (int i = 0; i < 3; ++i) {
        const std::string index = std::to_string(i);
        layout.sofaAPoints[static_cast<size_t>(i)] = reader.Marker("SofaA_Point" + index);
        layout.sofaBPoints[static_cast<size_t>(i)] = reader.Marker("SofaB_Point" + index);
        layout.queuePoints[static_cast<size_t>(i)] = reader.Marker("QueuePoint" + index);
    }
    layout.sofas = {reader.Object("SofaA"), reader.Object("SofaB")};
    layout.sofaTriggers = {reader.Box("Trigger_SofaA"), reader.Box("Trigger_SofaB")};
    for (int i = 0; i < 2; ++i) {
        const std::string index = std::to_string(i);
        layout.seatPlaces[static_cast<size_t>(i)] = reader.Marker("SeatPlace" + index);
        // Despite the word in its name, this node has the Trigger_ prefix and so is found among
        // the triggers.
        layout.seatColliders[static_cast<size_t>(i)] = reader.Box("Trigger_SeatCollider" + index);
        layout.barberChairs[static_cast<size_t>(i)] = reader.Object("BarberChair" + index);
    }
    layout.door = reader.Marker("Door");
    layout.doorPanelLeft = reader.Object("DoorPanelL");
    layout.doorPanelRight = reader.Object("DoorPanelR");
    // Measured as the x distance between the two panels' origins, in either order: origins at -0.5
    // and 0.5 give 1.0. This equals a panel's width only while the panels stand edge to edge along
    // x with their origins at matching spots.
    layout.doorPanelWidth = std::abs(layout.doorPanelRight->transform().position().x -
                                     layout.doorPanelLeft->transform().position().x);
    layout.doorTrigger = reader.Box("Trigger_Door");
    layout.outsidePoint = reader.Marker("OutsidePoint");
    layout.outsideTrigger = reader.Box("Trigger_Outside");
    layout.counter = reader.Object("Counter");
    layout.cashRegister = reader.Object("Register");
    layout.registerZone = reader.Box("Trigger_RegisterZone");
    layout.footstepStart = reader.Marker("FootstepStart");
    // Steps are numbered from 0 without gaps, and the first missing number ends the path: with 0,
    // 1 and 3 present, only 0 and 1 are taken.
    for (int i = 0;; ++i) {
        const ShopMarker* step = layout.FindMarker("Footstep" + std::to_string(i));
        if (step == nullptr) {
            break;
        }
        layout.footsteps.push_back(*step);
    }
    if (layout.footsteps.empty()) {
        // Called only for its exception: at least one footstep is required, and this reports the
        // missing first one in the usual wording.
        reader.Marker("Footstep0");
    }
    layout.mirrorPlane = reader.Marker("MirrorPlane");
    layout.mirrorSurface = reader.Object("MirrorSurface");

    AddRoomZone(layout, reader);
    AddLighting(scene);
    return layout;
}

// Adds a new camera on each call, so call it once per object.
Camera& AddShopEyes(GameObject& eyes)
{
    eyes.setTag("MainCamera");
    Camera& camera = *eyes.AddComponent<Camera>();
    camera.fieldOfView = 64.0f;
    // A short near distance keeps surfaces close to the eyes from being cut away.
    camera.nearClipPlane = 0.05f;
    camera.farClipPlane = 80.0f;
    camera.clearFlags = CameraClearFlags::Skybox;
    return camera;
}

} // namespace bd
