#include "scenes/room/ShopMirror.h"

#include <memory>
#include <vector>

#include "base/PhysicsLayers.h"
#include "camera/MirrorReflection.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/room/ShopRoom.h"

namespace bd {
namespace {

// The most texels the glass takes each way: it draws two per screen pixel it covers, so at
// 1024 the posters' lettering stays sharp while the glass spans up to 512 pixels (about the
// view from the barber chairs at 1280 x 720) and softens a little closer up.
constexpr int kReflectionSize = 1024;
// A faint cool tint, so the glass reads as glass and not as a hole in the wall.
constexpr Color kGlassTint{0.90f, 0.94f, 0.96f, 1.0f};

// The same triangles seen from a turned frame: each vertex scaled, then turned by `turn`.
std::shared_ptr<Mesh> TurnedCopy(const Mesh& source, const Quaternion& turn, Vector3 scale)
{
    auto mesh = std::make_shared<Mesh>(source.name());
    std::vector<Vector3> vertices;
    vertices.reserve(source.vertices().size());
    for (const Vector3& v : source.vertices()) {
        vertices.push_back(turn * Vector3::Scale(v, scale));
    }
    std::vector<Vector3> normals;
    normals.reserve(source.normals().size());
    for (const Vector3& n : source.normals()) {
        normals.push_back(turn * n);
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(source.uv());
    mesh->SetTriangles(source.triangles());
    mesh->SetSubMeshes(source.subMeshes());
    return mesh;
}

} // namespace

void AddShopMirror(const ShopRoomLayout& room)
{
    GameObject& glassObject = *room.mirrorSurface;
    MeshRenderer* glass = glassObject.GetComponent<MeshRenderer>();
    if (glass == nullptr || glass->mesh() == nullptr) {
        return; // BuildShopRoom has checked the node; a meshless glass stays a plain wall
    }
    // The mirror reads the glass's normal from the object's up: face up into the room.
    Transform& place = glassObject.transform();
    const Vector3 normal = room.mirrorPlane.rotation * Vector3::forward();
    const Quaternion before = place.rotation();
    const Quaternion after = Quaternion::LookRotation(Vector3::up(), normal);
    glass->setMesh(TurnedCopy(*glass->mesh(), Quaternion::Inverse(after) * before, place.lossyScale()));
    place.setRotation(after);
    place.setLocalScale(Vector3::one());

    auto projector = Material::Create(ShaderKind::Projector, kGlassTint);
    projector->setName("MirrorReflection");
    glass->setMaterial(projector);
    glass->castShadows = false;
    glassObject.setLayer(PhysicsLayers::Reflective);
    glassObject.AddComponent<MirrorReflection>()->m_TextureSize = kReflectionSize;
}

} // namespace bd
