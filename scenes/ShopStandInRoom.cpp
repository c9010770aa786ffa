/*
 * Builds a simple barber shop and its street from primitive shapes, and returns the transforms
 * that gameplay needs as markers. The entry function sets the light, then the interior, the two
 * sofas and the front are built in turn, the last two filling the shared marker struct. Everything
 * is placed in fixed world units: the room spans -7 to 7 in x and z, the mirrors are at +z, and
 * the street lies beyond the front wall at z = -7. Shapes made through SolidBox get a collider,
 * while those made through Box are only seen.
 */
#include "scenes/ShopStandInRoom.h"

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

namespace bd {
namespace {

std::shared_ptr<Material> Lit(Color color, float glossiness = 0.25f)
{
    auto material = Material::Create(ShaderKind::Lit, color);
    material->SetFloat("_Glossiness", glossiness);
    return material;
}

// Places a visible shape without a collider. Position and scale are local to the parent, or world
// values when there is none.
GameObject& Box(Scene& scene, const char* name, PrimitiveType type, std::shared_ptr<Material> material, Vector3 at,
                Vector3 scale, Transform* parent = nullptr)
{
    GameObject& object = scene.CreateGameObject(name, parent);
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(scale);
    object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(type), std::move(material));
    return object;
}

// Cubes and planes block the player and the customers; other shapes are decoration.
GameObject& Solid(GameObject& object, PrimitiveType type)
{
    // The collider's size is in the object's own units and grows with its scale: the floor's scale
    // of 1.4 turns the 10 x 10 slab into 14 x 14. The slab is 0.1 thick and centred at -0.05, so
    // its top is level with the visible face at y = 0.
    BoxCollider& box = *object.AddComponent<BoxCollider>();
    if (type == PrimitiveType::Plane) {
        box.size = {10.0f, 0.1f, 10.0f}; // the plane's 10 x 10 units, as a thin slab under its face
        box.center = {0.0f, -0.05f, 0.0f};
    }
    return object;
}

// Use this for whatever must stop a walker. The same type goes to both calls, so the collider
// matches the mesh.
GameObject& SolidBox(Scene& scene, const char* name, PrimitiveType type, std::shared_ptr<Material> material, Vector3 at,
                     Vector3 scale, Transform* parent = nullptr)
{
    return Solid(Box(scene, name, type, std::move(material), at, scale, parent), type);
}

// An invisible wall: keeps the player on the pavement in front of the shop.
void Bound(Scene& scene, const char* name, Vector3 at, Vector3 size)
{
    GameObject& bound = scene.CreateGameObject(name);
    bound.transform().setPosition(at);
    bound.AddComponent<BoxCollider>()->size = size;
}

// Makes an empty object that only carries a position and a heading. Both are local, so a marker
// under a sofa moves with it.
Transform& Marker(Scene& scene, const std::string& name, Vector3 at, float yaw = 0.0f, Transform* parent = nullptr)
{
    GameObject& marker = scene.CreateGameObject(name, parent);
    marker.transform().setLocalPosition(at);
    marker.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    return marker.transform();
}

// Paints a 2 x 2 board of 32-pixel squares. Pixel (40, 10) gives 1 + 0, which is odd, so it is
// dark; pixel (40, 40) gives 1 + 1, which is even, so it is light. The pattern therefore repeats
// without a seam.
std::shared_ptr<Texture2D> Checker(const char* name, Color light, Color dark)
{
    constexpr int kSize = 64;
    auto texture = std::make_shared<Texture2D>(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            texture->SetPixel(x, y, ((x / 32) + (y / 32)) % 2 != 0 ? dark : light);
        }
    }
    texture->Apply();
    texture->setName(name);
    return texture;
}

void BuildInterior(Scene& scene)
{
    auto floor = Material::Create(ShaderKind::Lit, Color::white(),
                                  Checker("Shop Floor Tiles", Color::Hex(0xEDE6DA), Color::Hex(0x2E2A2B)));
    // The texture repeats 14 times over 14 units and holds two squares each way, so one floor tile
    // is half a unit wide. Change this together with the floor's scale.
    floor->setMainTextureScale({14.0f, 14.0f});
    floor->SetFloat("_Glossiness", 0.55f);
    SolidBox(scene, "Floor", PrimitiveType::Plane, floor, {0, 0, 0}, {1.4f, 1.0f, 1.4f});

    const auto wall = Lit(Color::Hex(0xE8C9A0), 0.1f);
    const auto wainscot = Lit(Color::Hex(0x7A3E34), 0.2f);
    SolidBox(scene, "Wall Back", PrimitiveType::Cube, wall, {0, 2.0f, 7.0f}, {14.0f, 4.0f, 0.2f});
    SolidBox(scene, "Wall Left", PrimitiveType::Cube, wall, {-7.0f, 2.0f, 0}, {0.2f, 4.0f, 14.0f});
    SolidBox(scene, "Wall Right", PrimitiveType::Cube, wall, {7.0f, 2.0f, 0}, {0.2f, 4.0f, 14.0f});
    // Unlit, so the ceiling keeps its flat colour whatever the scene's light does. Its underside
    // is at y = 4, where the 4-unit walls end.
    Box(scene, "Ceiling", PrimitiveType::Cube, Material::Create(ShaderKind::Unlit, Color::Hex(0xB89E80)), {0, 4.05f, 0},
        {14.0f, 0.1f, 14.0f});
    Box(scene, "Wainscot Back", PrimitiveType::Cube, wainscot, {0, 0.55f, 6.85f}, {14.0f, 1.1f, 0.1f});
    Box(scene, "Wainscot Left", PrimitiveType::Cube, wainscot, {-6.85f, 0.55f, 0}, {0.1f, 1.1f, 14.0f});
    Box(scene, "Wainscot Right", PrimitiveType::Cube, wainscot, {6.85f, 0.55f, 0}, {0.1f, 1.1f, 14.0f});

    // Two barber chairs facing the mirror wall, a barber pole between the mirrors.
    const auto leather = Lit(Color::Hex(0xB8342C), 0.55f);
    const auto chrome = Lit(Color::Hex(0xC9CCD1), 0.9f);
    const auto glass = Lit(Color::Hex(0xA9C6D6), 0.95f);
    const auto frame = Lit(Color::Hex(0x5A3A2A), 0.3f);
    // The same x serves the chair and its mirror, which keeps each pair lined up.
    for (float x : {-2.2f, 2.2f}) {
        Box(scene, "Chair Base", PrimitiveType::Cylinder, chrome, {x, 0.25f, 4.2f}, {0.7f, 0.25f, 0.7f});
        SolidBox(scene, "Chair Seat", PrimitiveType::Cube, leather, {x, 0.75f, 4.2f}, {0.9f, 0.3f, 0.9f});
        SolidBox(scene, "Chair Back", PrimitiveType::Cube, leather, {x, 1.35f, 3.8f}, {0.9f, 1.0f, 0.2f});
        Box(scene, "Chair Headrest", PrimitiveType::Cube, leather, {x, 2.0f, 3.8f}, {0.5f, 0.25f, 0.18f});
        Box(scene, "Mirror Frame", PrimitiveType::Cube, frame, {x, 2.1f, 6.86f}, {1.5f, 1.9f, 0.06f});
        // The glass front is at z = 6.80 and the frame's at 6.83, so the glass stands slightly
        // proud and is not buried in the frame.
        Box(scene, "Mirror", PrimitiveType::Cube, glass, {x, 2.1f, 6.82f}, {1.3f, 1.7f, 0.04f});
    }
    Box(scene, "Pole", PrimitiveType::Cylinder, Lit(Color::Hex(0xF4F1EC), 0.7f), {0.0f, 2.0f, 6.7f}, {0.22f, 0.7f, 0.22f});
    Box(scene, "Pole Band", PrimitiveType::Cylinder, leather, {0.0f, 2.2f, 6.7f}, {0.24f, 0.12f, 0.24f});

    const auto wood = Lit(Color::Hex(0x8A5A3C), 0.35f);
    SolidBox(scene, "Counter", PrimitiveType::Cube, wood, {5.2f, 0.55f, 1.0f}, {1.2f, 1.1f, 2.6f});
    Box(scene, "Counter Top", PrimitiveType::Cube, Lit(Color::Hex(0xF1E3CC), 0.5f), {5.2f, 1.12f, 1.0f}, {1.35f, 0.06f, 2.75f});
    Box(scene, "Register", PrimitiveType::Cube, Lit(Color::Hex(0x2F2A2B), 0.6f), {5.2f, 1.35f, 1.4f}, {0.5f, 0.4f, 0.5f});
}

// A sofa along the left wall with three seat points facing into the room.
void BuildSofa(Scene& scene, int number, float z, ShopRoomMarkers& markers)
{
    const auto cloth = Lit(number == 0 ? Color::Hex(0x3C6FB4) : Color::Hex(0x4C8A6A), 0.3f);
    // Names count from 1 while number counts from 0. The sofa object itself has no mesh; the seat
    // and back are children placed relative to it.
    GameObject& sofa = scene.CreateGameObject("Sofa " + std::to_string(number + 1));
    sofa.setTag("Sofa");
    sofa.transform().setPosition({-5.6f, 0.0f, z});
    SolidBox(scene, "Seat", PrimitiveType::Cube, cloth, {0.0f, 0.4f, 0.0f}, {1.0f, 0.5f, 2.6f}, &sofa.transform());
    SolidBox(scene, "Back", PrimitiveType::Cube, cloth, {-0.7f, 0.95f, 0.0f}, {0.3f, 1.0f, 2.6f}, &sofa.transform());
    // Where an arriving customer is given its exact seat point.
    BoxCollider& zone = *sofa.AddComponent<BoxCollider>();
    // A trigger reports overlaps without blocking, so customers can walk in. It sits on the tagged
    // sofa object, apart from the solid colliders on the children. Its 3-unit length covers all
    // three seat points, which span 1.7 units.
    zone.isTrigger = true;
    zone.center = {0.6f, 0.9f, 0.0f};
    zone.size = {2.2f, 1.8f, 3.0f};
    std::vector<Transform*> points;
    for (int p = 0; p < 3; ++p) {
        // The points lie at local z = -0.85, 0 and 0.85. For the sofa at z = 2.4 that gives world
        // z = 1.55, 2.4 and 3.25, and the 90 degree yaw turns them towards +x, away from the wall.
        points.push_back(&Marker(scene, "SittingPoint " + std::to_string(p), {0.7f, 0.0f, -0.85f + 0.85f * static_cast<float>(p)},
                                 90.0f, &sofa.transform()));
    }
    // Both lists are pushed together, so sofaPoints[i] belongs to sofas[i].
    markers.sofas.push_back(&sofa.transform());
    markers.sofaPoints.push_back(std::move(points));
}

// The front wall with its door gap and window, and the street before it.
void BuildFrontAndStreet(Scene& scene, ShopRoomMarkers& markers)
{
    const auto facade = Lit(Color::Hex(0x7A3E34), 0.2f);
    const auto trim = Lit(Color::Hex(0xF1E3CC), 0.4f);
    constexpr float kDoorX = -4.1f;
    constexpr float kFront = -7.0f;
    // Wall pieces left of the door, right of the window, above both.
    SolidBox(scene, "Front Left", PrimitiveType::Cube, facade, {-6.1f, 2.0f, kFront}, {1.8f, 4.0f, 0.2f});
    SolidBox(scene, "Front Right", PrimitiveType::Cube, facade, {4.45f, 2.0f, kFront}, {5.1f, 4.0f, 0.2f});
    // The pieces meet edge to edge. Front Left ends at x = -5.2 and this one starts at -3.0,
    // leaving a 2.2-unit door gap centred on kDoorX. The window fills -2.5 to 1.9, where Front
    // Right begins. Moving one piece means moving its neighbours too.
    SolidBox(scene, "Front Middle", PrimitiveType::Cube, facade, {-2.75f, 2.0f, kFront}, {0.5f, 4.0f, 0.2f});
    SolidBox(scene, "Front Top", PrimitiveType::Cube, facade, {-1.2f, 3.35f, kFront}, {11.6f, 1.3f, 0.2f});
    SolidBox(scene, "Window Sill", PrimitiveType::Cube, facade, {-0.3f, 0.45f, kFront}, {4.4f, 0.9f, 0.2f});
    // Solid although it can be seen through, so nobody walks in by the window. It fills the height
    // from the sill's top at 0.9 to the bottom of Front Top at 2.7.
    SolidBox(scene, "Window", PrimitiveType::Cube, Material::Create(ShaderKind::Transparent, Color(0.66f, 0.8f, 0.88f, 0.35f)),
        {-0.3f, 1.8f, kFront}, {4.4f, 1.8f, 0.05f});
    Box(scene, "Window Frame", PrimitiveType::Cube, trim, {-0.3f, 2.72f, kFront - 0.08f}, {4.5f, 0.1f, 0.1f});
    Box(scene, "Door Frame", PrimitiveType::Cube, trim, {kDoorX, 2.72f, kFront - 0.08f}, {2.3f, 0.12f, 0.12f});
    Box(scene, "Awning", PrimitiveType::Cube, Lit(Color::Hex(0xD94A3D), 0.3f), {-1.2f, 3.1f, kFront - 0.7f}, {11.0f, 0.12f, 1.4f});
    Box(scene, "Sign", PrimitiveType::Cube, Lit(Color::Hex(0xF6C143), 0.5f), {-1.2f, 3.55f, kFront - 0.15f}, {4.0f, 0.6f, 0.08f});

    auto street = Material::Create(ShaderKind::Lit, Color::white(), Checker("Pavement", Color::Hex(0xB3AEA6), Color::Hex(0xA6A199)));
    // The plane covers 24 x 8 units, so the pattern repeats once per unit in both directions and
    // its squares are not stretched.
    street->setMainTextureScale({24.0f, 8.0f});
    SolidBox(scene, "Pavement", PrimitiveType::Plane, street, {0.0f, 0.0f, -11.0f}, {2.4f, 1.0f, 0.8f});
    Box(scene, "Kerb", PrimitiveType::Cube, Lit(Color::Hex(0x6E6A64), 0.2f), {0.0f, 0.06f, -15.0f}, {24.0f, 0.12f, 0.3f});
    // Lies 0.02 below the pavement and has no collider. The kerb bound stops the player before
    // this point.
    Box(scene, "Road", PrimitiveType::Plane, Lit(Color::Hex(0x3B3A3C), 0.1f), {0.0f, -0.02f, -20.0f}, {2.4f, 1.0f, 1.0f});

    // The neighbours either side, so the street does not end in sky.
    SolidBox(scene, "Neighbour Left", PrimitiveType::Cube, Lit(Color::Hex(0x5E6F80), 0.15f), {-12.0f, 2.8f, -1.0f}, {9.8f, 5.6f, 12.0f});
    SolidBox(scene, "Neighbour Right", PrimitiveType::Cube, Lit(Color::Hex(0x7D8A6A), 0.15f), {12.0f, 2.4f, -1.0f}, {9.8f, 4.8f, 12.0f});
    for (float x : {-14.0f, -10.0f}) {
        // The neighbours' front faces are at z = -7, so the panes and the door are centred just in
        // front of them to stay visible.
        Box(scene, "Neighbour Window", PrimitiveType::Cube, Lit(Color::Hex(0xC8D8E4), 0.8f), {x, 2.6f, -7.02f}, {1.6f, 1.8f, 0.05f});
    }
    Box(scene, "Neighbour Door", PrimitiveType::Cube, Lit(Color::Hex(0x3A2E2A), 0.3f), {10.0f, 1.1f, -7.02f}, {1.2f, 2.2f, 0.05f});

    // These three walls, with the shop and neighbour fronts, close off the pavement. The side
    // walls run from z = -15.2 to -7, so they reach both the kerb wall and the fronts.
    Bound(scene, "Kerb Bound", {0.0f, 1.5f, -15.2f}, {24.0f, 3.0f, 0.2f});
    Bound(scene, "Street Bound Left", {-12.0f, 1.5f, -11.1f}, {0.2f, 3.0f, 8.2f});
    Bound(scene, "Street Bound Right", {12.0f, 1.5f, -11.1f}, {0.2f, 3.0f, 8.2f});

    markers.door = &Marker(scene, "Door", {kDoorX, 0.0f, kFront});
    markers.outside = &Marker(scene, "outside", {-11.0f, 0.0f, -13.0f});
    markers.customerSpawn = &Marker(scene, "CustomerSpawn", {-10.0f, 0.0f, -12.5f}, 60.0f);
    markers.playerStart = &Marker(scene, "PlayerStart", {-2.2f, 0.0f, -13.2f}, -17.0f);
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        // Walks a straight line from x = -2.4 to -4.0, with even prints 0.14 to one side and odd
        // ones to the other, like left and right feet. Print 0 is at x = -2.54, z = -12.2, and
        // print 5 at x = -3.86, z = -7.6, just outside the door.
        const float x = -2.4f + (kDoorX + 0.1f + 2.4f) * t + (i % 2 == 0 ? -0.14f : 0.14f);
        markers.footsteps.push_back(&Marker(scene, "Footprint " + std::to_string(i), {x, 0.01f, -12.2f + 4.6f * t}, -20.0f));
    }
}

} // namespace

ShopRoomMarkers BuildStandInShopRoom(Scene& scene)
{
    // This is a global setting and not part of the scene object, so it stays in force until other
    // code sets it.
    RenderSettings::ambientLight = Color(0.42f, 0.36f, 0.34f);
    GameObject& sun = scene.CreateGameObject("Ceiling Light");
    sun.transform().setEulerAngles({58.0f, -25.0f, 0.0f});
    Light& light = *sun.AddComponent<Light>();
    light.color = Color(1.0f, 0.93f, 0.82f);
    light.intensity = 0.95f;

    ShopRoomMarkers markers;
    BuildInterior(scene);
    // Build order fixes the sofa index: 0 is the one nearer the mirrors. The markers are plain
    // pointers to transforms in the scene, valid only while those objects exist.
    BuildSofa(scene, 0, 2.4f, markers);
    BuildSofa(scene, 1, -1.6f, markers);
    BuildFrontAndStreet(scene, markers);
    return markers;
}

} // namespace bd
