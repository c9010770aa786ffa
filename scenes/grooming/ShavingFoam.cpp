#include "scenes/grooming/ShavingFoam.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/grooming/RemoveBeard.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/grooming/GroomHead.h"

namespace bd {
namespace {

// The lather is a grid laid over the skin round the head's centre, by angle: columns
// round the head, rows up it, spanning the beard and moustache pieces with a margin.
constexpr int kColumns = 72;
constexpr int kRows = 40;
constexpr float kMarginAngle = 0.3f; // radians, about 3 cm on the face
// Full lather within this distance of a beard or moustache tuft, none beyond the outer.
constexpr float kReachIn = 0.008f;
constexpr float kReachOut = 0.018f;
// How far the lather stands off the skin where it is thickest: over the beard's tufts.
constexpr float kThickness = 0.012f;
constexpr int kMaskWidth = 256;
constexpr int kMaskHeight = 128;
// A cut piece takes the lather over it this far round its centre.
constexpr float kPieceClear = 0.013f;
// A wiped texel: the lather's white, so its edge does not darken where it is filtered.
constexpr Rgba8 kWiped{246, 248, 251, 0};
constexpr std::uint8_t kLatherAlpha = 128; // a texel at or over it wears lather

float SmoothStep(float from, float to, float x)
{
    const float t = Mathf::Clamp01((x - from) / (to - from));
    return t * t * (3.0f - 2.0f * t);
}

// Lumps and bubbles: a few crossed waves, 0..1, the same on every run.
float Ripple(Vector3 p, float scale)
{
    const float a = std::sin(p.x * scale + 1.7f * std::sin(p.y * scale * 0.7f));
    const float b = std::sin(p.y * scale * 1.3f + 1.3f * std::sin(p.z * scale * 0.9f));
    const float c = std::sin(p.z * scale * 1.1f + 1.1f * std::sin(p.x * scale * 1.2f));
    return Mathf::Clamp01(0.5f + (a + b + c) / 6.0f);
}

struct SkinHit {
    bool hit = false;
    Vector3 point;
    Vector3 normal;
};

// Where the ray from outside the head towards its centre meets triangle t of the shell:
// how far along the ray, 0 for a miss.
float Meet(const Mesh& shell, std::uint32_t t, Vector3 origin, Vector3 ray, float& u, float& w)
{
    const auto& v = shell.vertices();
    const auto& tris = shell.triangles();
    const Vector3 a = v[tris[t]];
    const Vector3 e1 = v[tris[t + 1]] - a;
    const Vector3 e2 = v[tris[t + 2]] - a;
    const Vector3 p = Vector3::Cross(ray, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) {
        return 0.0f;
    }
    const float inv = 1.0f / det;
    const Vector3 s = origin - a;
    u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) {
        return 0.0f;
    }
    const Vector3 q = Vector3::Cross(s, e1);
    w = Vector3::Dot(ray, q) * inv;
    if (w < 0.0f || u + w > 1.0f) {
        return 0.0f;
    }
    return std::max(Vector3::Dot(e2, q) * inv, 0.0f);
}

Vector3 Direction(float around, float up)
{
    return {std::cos(up) * std::sin(around), std::sin(up), std::cos(up) * std::cos(around)};
}

float Around(Vector3 d) { return std::atan2(d.x, d.z); }
float Up(Vector3 d) { return std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)); }

} // namespace

ShavingFoam::~ShavingFoam() { OnDisable(); }

void ShavingFoam::Setup(std::shared_ptr<Mesh> skin, std::shared_ptr<PaintableTexture> mask,
                        const std::function<Rgba8(Vector3, Vector2)>& latherAt)
{
    skin_ = std::move(skin);
    mask_ = std::move(mask);
    map_.Build(*skin_, mask_->width(), mask_->height(), 2);
    mask_->AddToCoverageArea(map_.MappedTexels());
    fresh_.assign(static_cast<std::size_t>(mask_->width()) * static_cast<std::size_t>(mask_->height()) * 4, 0);
    for (std::size_t i = 0; i < fresh_.size(); i += 4) {
        std::memcpy(&fresh_[i], &kWiped, 4);
    }
    shown_.reserve(shown_.size() + 1); // a customer sitting down later adds no allocation
    freshTexels_ = 0;
    for (int i = 0; i < map_.texelCount(); ++i) {
        const TexelCoord at = map_.texelAt(i);
        const Vector2 uv{(static_cast<float>(at.x) + 0.5f) / static_cast<float>(mask_->width()),
                         (static_cast<float>(at.y) + 0.5f) / static_cast<float>(mask_->height())};
        const Rgba8 lather = latherAt(map_.pointAt(i), uv);
        std::memcpy(&fresh_[(static_cast<std::size_t>(at.y) * static_cast<std::size_t>(mask_->width()) + at.x) * 4], &lather, 4);
    }
    for (std::size_t i = 3; i < fresh_.size(); i += 4) {
        freshTexels_ += fresh_[i] >= kLatherAlpha ? 1 : 0;
    }
    if (isActiveAndEnabled()) {
        Lather();
    }
}

void ShavingFoam::Lather()
{
    if (!mask_) {
        return;
    }
    mask_->Clear(); // a new generation: the last stamp's memory no longer holds
    std::memcpy(mask_->texture()->MutablePixels(), fresh_.data(), fresh_.size());
    mask_->texture()->Apply();
}

int ShavingFoam::Wipe(Vector3 center, float radius)
{
    if (!mask_) {
        return 0;
    }
    const Matrix4x4 localToWorld = transform().localToWorldMatrix();
    const int wiped = map_.PaintSphere(localToWorld, localToWorld.inverse(), center, radius, kWiped, *mask_, lastStamp_);
    mask_->ApplyPainted();
    return wiped;
}

int ShavingFoam::WipeAlong(Vector3 from, Vector3 to, float radius)
{
    const float length = Vector3::Distance(from, to);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / (radius * 0.5f))), 1, 24);
    int wiped = 0;
    for (int step = 1; step <= steps; ++step) {
        wiped += Wipe(Vector3::Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)), radius);
    }
    return wiped;
}

float ShavingFoam::CoverNear(Vector3 center, float radius) const
{
    if (!mask_) {
        return 0.0f;
    }
    const Vector3 local = transform().InverseTransformPoint(center);
    const float localRadius = radius / std::max(transform().lossyScale().x, 1e-6f);
    int reached = 0;
    int covered = 0;
    for (int i = 0; i < map_.texelCount(); ++i) {
        if (Vector3::Distance(map_.pointAt(i), local) > localRadius) {
            continue;
        }
        const TexelCoord at = map_.texelAt(i);
        const std::size_t texel = static_cast<std::size_t>(at.y) * static_cast<std::size_t>(mask_->width()) + at.x;
        if (fresh_[texel * 4 + 3] < kLatherAlpha) {
            continue;
        }
        ++reached;
        covered += mask_->GetTexel(at.x, at.y).a >= kLatherAlpha ? 1 : 0;
    }
    return reached > 0 ? static_cast<float>(covered) / static_cast<float>(reached) : 0.0f;
}

float ShavingFoam::Left() const
{
    if (!mask_ || freshTexels_ == 0) {
        return 0.0f;
    }
    return static_cast<float>(mask_->CountCovered(PaintChannel::Alpha, kLatherAlpha / 255.0f)) / static_cast<float>(freshTexels_);
}

void ShavingFoam::Listen(WorkingAreaController& area)
{
    listening_ = area.pieceCut.Listen([this](const RemoveBeard& piece) {
        if (isActiveAndEnabled()) {
            Wipe(piece.transform().position(), kPieceClear);
        }
    });
}

void ShavingFoam::OnEnable()
{
    Lather();
    if (std::find(shown_.begin(), shown_.end(), this) == shown_.end()) {
        shown_.push_back(this);
    }
}

void ShavingFoam::OnDisable()
{
    const auto it = std::find(shown_.begin(), shown_.end(), this);
    if (it != shown_.end()) {
        shown_.erase(it);
    }
}

ShavingFoam& AddShavingFoam(Scene& scene, const GroomHead& head)
{
    Transform& shell = *head.shell;
    const Mesh& skin = *shell.gameObject().GetComponent<MeshRenderer>()->mesh();
    const Matrix4x4 toShell = shell.worldToLocalMatrix();
    // Each piece as the box round its tuft, in the shell's space: the lather covers a
    // drooping moustache down to its tips, not only round the tuft's middle.
    struct Tuft {
        Vector3 centre, extents;
    };
    std::vector<Tuft> tufts;
    std::vector<Vector3> pieces;
    for (int g : {kBeard, kMoustache}) {
        for (const RemoveBeard* piece : head.pieces[static_cast<std::size_t>(g)]) {
            const auto* mesh = piece->GetComponent<MeshRenderer>();
            const Bounds box = mesh != nullptr && mesh->mesh() != nullptr ? mesh->mesh()->bounds() : Bounds{};
            const Vector3 centre = toShell.MultiplyPoint3x4(piece->transform().TransformPoint(box.center));
            tufts.push_back({centre, box.extents});
            pieces.push_back(centre);
        }
    }
    const Vector3 centre = skin.bounds().center;
    auto weight = [&tufts](Vector3 p) {
        float nearest = 1e9f;
        for (const Tuft& tuft : tufts) {
            const Vector3 d = p - tuft.centre;
            const Vector3 out{std::max(std::fabs(d.x) - tuft.extents.x, 0.0f), std::max(std::fabs(d.y) - tuft.extents.y, 0.0f),
                              std::max(std::fabs(d.z) - tuft.extents.z, 0.0f)};
            nearest = std::min(nearest, out.sqrMagnitude());
        }
        return 1.0f - SmoothStep(kReachIn, kReachOut, std::sqrt(nearest));
    };

    // The span of the pieces by angle round the centre, with a margin.
    float around0 = 1e9f, around1 = -1e9f, up0 = 1e9f, up1 = -1e9f;
    for (const Vector3& piece : pieces) {
        const Vector3 d = piece - centre;
        around0 = std::min(around0, Around(d)), around1 = std::max(around1, Around(d));
        up0 = std::min(up0, Up(d)), up1 = std::max(up1, Up(d));
    }
    around0 -= kMarginAngle, around1 += kMarginAngle, up0 -= kMarginAngle, up1 += kMarginAngle;
    constexpr int kStride = kColumns + 1;
    std::vector<SkinHit> grid(static_cast<std::size_t>(kStride * (kRows + 1)));
    std::vector<float> nearest(grid.size(), 1e9f);
    const float perColumn = (around1 - around0) / kColumns;
    const float perRow = (up1 - up0) / kRows;
    auto directionAt = [&](int r, int c) { return Direction(around0 + perColumn * static_cast<float>(c), up0 + perRow * static_cast<float>(r)); };
    // Each triangle is tested only against the rays whose angles it spans: the cost of a
    // load follows the shell's triangles, not their product with the grid.
    const auto& v = skin.vertices();
    const auto& n = skin.normals();
    const auto& tris = skin.triangles();
    for (std::uint32_t t = 0; t + 2 < tris.size(); t += 3) {
        float a0 = 1e9f, a1 = -1e9f, u0 = 1e9f, u1 = -1e9f;
        for (int k = 0; k < 3; ++k) {
            const Vector3 d = v[tris[t + k]] - centre;
            a0 = std::min(a0, Around(d)), a1 = std::max(a1, Around(d));
            u0 = std::min(u0, Up(d)), u1 = std::max(u1, Up(d));
        }
        if (a1 - a0 > Mathf::PI || a1 < around0 || a0 > around1 || u1 < up0 || u0 > up1) {
            continue; // behind the head, where the angle wraps, or off the lather's span
        }
        const int c0 = std::max(0, static_cast<int>(std::floor((a0 - around0) / perColumn)));
        const int c1 = std::min(kColumns, static_cast<int>(std::ceil((a1 - around0) / perColumn)));
        const int r0 = std::max(0, static_cast<int>(std::floor((u0 - up0) / perRow)));
        const int r1 = std::min(kRows, static_cast<int>(std::ceil((u1 - up0) / perRow)));
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const Vector3 direction = directionAt(r, c);
                const Vector3 origin = centre + direction * 0.4f;
                float u = 0.0f, w = 0.0f;
                const float along = Meet(skin, t, origin, -direction, u, w);
                const std::size_t at = static_cast<std::size_t>(r * kStride + c);
                if (along <= 0.0f || along >= nearest[at]) {
                    continue;
                }
                nearest[at] = along;
                SkinHit& hit = grid[at];
                hit.hit = true;
                hit.point = origin - direction * along;
                const std::uint32_t i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
                Vector3 normal = n.size() == v.size() ? n[i0] * (1.0f - u - w) + n[i1] * u + n[i2] * w
                                                      : Vector3::Cross(v[i1] - v[i0], v[i2] - v[i0]);
                hit.normal = (Vector3::Dot(normal, direction) < 0.0f ? -normal : normal).normalized();
            }
        }
    }
    std::vector<float> weights(grid.size(), 0.0f);
    for (std::size_t at = 0; at < grid.size(); ++at) {
        weights[at] = grid[at].hit ? weight(grid[at].point) : 0.0f;
    }

    std::vector<Vector3> lather, onSkin;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    std::vector<int> index(grid.size(), -1);
    auto vertex = [&](int r, int c) {
        const std::size_t at = static_cast<std::size_t>(r * kStride + c);
        if (index[at] < 0) {
            index[at] = static_cast<int>(lather.size());
            const SkinHit& hit = grid[at];
            const float lumps = Ripple(hit.point, 260.0f);
            const float rise = kThickness * (0.2f + 0.8f * std::sqrt(weights[at])) * (0.7f + 0.6f * lumps);
            lather.push_back(hit.point + hit.normal * rise);
            onSkin.push_back(hit.point + hit.normal * 0.0005f);
            uv.push_back({static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows});
        }
        return static_cast<std::uint32_t>(index[at]);
    };
    auto face = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Front faces are clockwise seen from outside: the normal points away from the centre.
        const Vector3 normal = Vector3::Cross(onSkin[b] - onSkin[a], onSkin[c] - onSkin[a]);
        if (Vector3::Dot(normal, onSkin[a] - centre) < 0.0f) {
            std::swap(b, c);
        }
        triangles.insert(triangles.end(), {a, b, c});
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
            bool hit = true;
            float most = 0.0f;
            for (const auto& k : corners) {
                const std::size_t at = static_cast<std::size_t>(k[0] * kStride + k[1]);
                hit = hit && grid[at].hit;
                most = std::max(most, weights[at]);
            }
            if (!hit || most <= 0.0f) {
                continue;
            }
            const std::uint32_t a = vertex(r, c), b = vertex(r, c + 1), d = vertex(r + 1, c + 1), e = vertex(r + 1, c);
            face(a, b, d);
            face(a, d, e);
        }
    }

    // The lather's object stands at the lather's middle, so blended surfaces sorted by
    // their distance to the camera draw it over the stubble shading under it.
    Vector3 middle{};
    for (const Vector3& p : lather) {
        middle += p;
    }
    middle = lather.empty() ? middle : middle / static_cast<float>(lather.size());
    for (std::size_t i = 0; i < lather.size(); ++i) {
        lather[i] -= middle;
        onSkin[i] -= middle;
    }
    auto latherMesh = std::make_shared<Mesh>("ShavingFoam");
    latherMesh->SetVertices(lather);
    latherMesh->SetUVs(uv);
    latherMesh->SetTriangles(triangles);
    latherMesh->RecalculateNormals();
    latherMesh->RecalculateBounds();
    auto skinMesh = std::make_shared<Mesh>("ShavingFoamSkin");
    skinMesh->SetVertices(onSkin);
    skinMesh->SetUVs(uv);
    skinMesh->SetTriangles(std::move(triangles));
    skinMesh->RecalculateNormals();
    skinMesh->RecalculateBounds();

    GameObject& object = scene.CreateGameObject("ShavingFoam", &shell);
    object.transform().setLocalPosition(middle);
    auto mask = std::make_shared<PaintableTexture>(kMaskWidth, kMaskHeight, Color::clear());
    auto material = Material::Create(ShaderKind::Transparent, Color::white(), mask->texture());
    material->SetFloat("_Glossiness", 0.15f); // soft, not wet
    // Lather is white in any light: a little glow of its own keeps it from greying in the shade.
    material->SetColor("_EmissionColor", Color(0.38f, 0.38f, 0.4f));
    auto& renderer = *object.AddComponent<MeshRenderer>(latherMesh, material);
    renderer.castShadows = false;
    auto& foam = *object.AddComponent<ShavingFoam>();
    // A texel's weight is the grid's, read between its four nearest vertices: weighing
    // every texel against every tuft took most of the shop's load.
    auto weightAt = [&weights](Vector2 uv) {
        const float gc = Mathf::Clamp(uv.x * kColumns, 0.0f, kColumns - 1e-3f);
        const float gr = Mathf::Clamp(uv.y * kRows, 0.0f, kRows - 1e-3f);
        const int c = static_cast<int>(gc), r = static_cast<int>(gr);
        const float fc = gc - static_cast<float>(c), fr = gr - static_cast<float>(r);
        auto w = [&](int rr, int cc) { return weights[static_cast<std::size_t>(rr * kStride + cc)]; };
        return (w(r, c) * (1.0f - fc) + w(r, c + 1) * fc) * (1.0f - fr) + (w(r + 1, c) * (1.0f - fc) + w(r + 1, c + 1) * fc) * fr;
    };
    foam.Setup(skinMesh, mask, [&weightAt, middle](Vector3 local, Vector2 uv) {
        const Vector3 p = local + middle; // in the shell's space
        const float w = weightAt(uv);
        const float bubbles = Ripple(p, 1400.0f);
        const float light = 0.86f + 0.14f * bubbles;
        const auto shade = [light](float c) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(c * light) * 255.0f)); };
        return Rgba8{shade(0.97f), shade(0.975f), shade(0.985f),
                     static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(w * 2.5f) * (0.9f + 0.1f * bubbles) * 255.0f))};
    });
    object.SetActive(false);
    return foam;
}

} // namespace bd
