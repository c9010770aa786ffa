/*
 * Loads glTF binaries into engine models and places copies of them in scenes. Model::Load checks
 * the raw bytes, lets tinygltf parse them, then has ModelReader fill a fresh Model whose lists
 * keep the file's own indices, so nodes, meshes, skins and materials refer to each other by
 * number. Instantiate first creates the reached nodes as objects and then attaches renderers,
 * because a skin may name a bone created after its mesh. ModelCache shares one loaded model per
 * resolved path, with a mutex around its map.
 */
#include "platform/render/Model.h"

#include <tiny_gltf.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/content/ContentError.h"
#include "platform/content/ContentPaths.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

// glTF is right-handed (y up, the asset's front along +z); the engine is left-handed
// (y up, +z forward). Mirroring z maps one onto the other: positions and normals get
// -z, a rotation (x, y, z, w) becomes (-x, -y, z, w), a matrix M becomes S M S with
// S = diag(1, 1, -1), and every triangle swaps two corners so its front stays outside.
// A Blender scene's (x, y, z) therefore lands at the engine's (x, z, y).

namespace bd {
namespace {

// glTF colour factors are linear; our shaders work on sRGB-encoded colours, as textures are.
float LinearToSrgb(double linear)
{
    // The clamp limits the result to 0..1, so a brighter colour needs a multiplier applied
    // afterwards, as the emission strength is. Near black the curve is a straight line: 0.002
    // gives 0.026. Above it the power applies: 0.5 gives about 0.735.
    const double c = std::clamp(linear, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// The mirror is linear and undoes itself, so it suits positions, normals and differences between
// positions alike. Scales must not go through it.
Vector3 MirrorPoint(Vector3 p) { return {p.x, p.y, -p.z}; }
// A turn about z keeps its direction under the mirror while turns about x and y reverse: (0, 0.6,
// 0, 0.8) becomes (0, -0.6, 0, 0.8). Normalising absorbs rounding in the file's numbers.
Quaternion MirrorRotation(Quaternion q) { return Quaternion{-q.x, -q.y, q.z, q.w}.normalized(); }

// Mirrors a matrix that maps between two spaces which are both mirrored. The z translation at (2,
// 3) changes sign, while (2, 2) would be flipped twice and so keeps its value.
Matrix4x4 MirrorMatrix(const Matrix4x4& m)
{
    Matrix4x4 out = m;
    // (S M S)[r][c] = s_r * s_c * M[r][c] with s = (1, 1, -1, 1): flip entries where exactly one index is z.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if ((r == 2) != (c == 2)) {
                out.set(r, c, -m.get(r, c));
            }
        }
    }
    return out;
}

// "Chair#SeatCollider.001" -> name "Chair", tag "SeatCollider".
void SplitNameAndTag(const std::string& full, std::string& name, std::string& tag)
{
    // The last '#' splits, so "A#B#C" gives the name "A#B" and the tag "C".
    const size_t hash = full.rfind('#');
    // Without a '#' the tag is left untouched, so the caller's default stays in place.
    if (hash == std::string::npos) {
        name = full;
        return;
    }
    name = full.substr(0, hash);
    tag = full.substr(hash + 1);
    // Modelling tools add ".001" and the like to keep names unique, and that must not become part
    // of the tag. Only a suffix made wholly of digits goes: "Seat.L" stays whole. The size test
    // keeps "Seat." whole too, since all_of is true for an empty range.
    const size_t dot = tag.rfind('.');
    if (dot != std::string::npos && dot + 1 < tag.size() &&
        std::all_of(tag.begin() + static_cast<std::ptrdiff_t>(dot) + 1, tag.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        tag.resize(dot);
    }
    // Both "Chair#" and "Chair#.001" end up here with nothing left of the tag.
    if (tag.empty()) {
        tag = "Untagged";
    }
}

} // namespace

// Turns a tinygltf document into a Model, checking every index and byte range on the
// way, so a damaged file fails with a message instead of reading out of bounds.
class ModelReader {
public:
    // Keeps references only, so the document and the model must both outlive the reader. The
    // model's display name must already be set, because Fail puts it in front of each message.
    ModelReader(const tinygltf::Model& gltf, Model& model) : gltf_(gltf), model_(model) {}

    // The order matters. Materials look up finished textures, skins write bind poses into finished
    // meshes through the nodes, and clips build node paths, which is only sure to end once
    // ReadNodes has ruled out cycles.
    void Read()
    {
        ReadTextures();
        ReadMaterials();
        ReadMeshes();
        ReadNodes();
        ReadSkins();
        ReadClips();
    }

private:
    // Throwing leaves Load before it returns, so a half-filled model never reaches a caller.
    [[noreturn]] void Fail(const std::string& what) const { throw ContentError(model_.displayName_ + ": " + what); }

    // Bounds-checked lookup. Several callers ignore the returned element and call this just to
    // prove that an index exists before storing it, because Instantiate later uses the stored
    // numbers unchecked.
    template <class T>
    const T& At(const std::vector<T>& list, int index, const char* kind) const
    {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) {
            Fail(std::string(kind) + " " + std::to_string(index) + " does not exist (the file has " +
                 std::to_string(list.size()) + ")");
        }
        return list[static_cast<size_t>(index)];
    }

    // Reads one number of any listed component type as a float. Multi-byte values are copied out
    // with memcpy because file data need not be aligned for a direct read.
    static float Component(const unsigned char* at, int type, bool normalized)
    {
        switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? at[0] / 255.0f : at[0];
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
            const auto v = static_cast<signed char>(at[0]);
            // Signed bytes reach -128, and -128 / 127 is about -1.008, so the result is held at
            // -1. The signed short case below does the same.
            return normalized ? std::max(v / 127.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v;
            std::memcpy(&v, at, sizeof v);
            return normalized ? v / 65535.0f : v;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            std::int16_t v;
            std::memcpy(&v, at, sizeof v);
            return normalized ? std::max(v / 32767.0f, -1.0f) : v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            std::uint32_t v;
            std::memcpy(&v, at, sizeof v);
            // A float holds whole numbers exactly up to 2^24. Floats caps accessors at that many
            // elements, so a valid vertex index comes through unchanged.
            return static_cast<float>(v);
        }
        default: return 0.0f;
        }
    }

    // The bytes of a buffer view from `offset` on, checked to hold `needed` bytes.
    const unsigned char* ViewBytes(int viewIndex, size_t offset, size_t needed, const std::string& what) const
    {
        const tinygltf::BufferView& view = At(gltf_.bufferViews, viewIndex, "buffer view");
        const tinygltf::Buffer& buffer = At(gltf_.buffers, view.buffer, "buffer");
        // Two limits apply: the view must fit in its buffer and the read must fit in the view.
        // With a 48-byte view, 40 bytes from offset 12 would end at 52 and fail, even if the
        // buffer itself goes on.
        if (view.byteOffset + view.byteLength > buffer.data.size() || offset + needed > view.byteLength) {
            Fail(what + " reads past the end of its data (the file is cut short or damaged)");
        }
        return buffer.data.data() + view.byteOffset + offset;
    }

    // An accessor as floats, `width` per element; integer components become their values
    // (or 0..1 when normalised). Sparse accessors are applied on top of their base.
    std::vector<float> Floats(int accessorIndex, int width, const std::string& what) const
    {
        const tinygltf::Accessor& accessor = At(gltf_.accessors, accessorIndex, "accessor");
        const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
        // Callers step through the result in groups of `width`, so an accessor of another shape
        // would make them mix up elements.
        if (components != width || size <= 0) {
            Fail(what + " has " + std::to_string(components) + " components per element; " + std::to_string(width) +
                 " expected");
        }
        // Far more than any model of ours holds; a damaged count must not become a huge allocation.
        constexpr size_t kMaxElements = size_t{1} << 24;
        if (accessor.count > kMaxElements) {
            Fail(what + " claims " + std::to_string(accessor.count) + " elements, more than a model may hold");
        }
        const unsigned char* base = nullptr;
        int stride = 0;
        if (accessor.bufferView >= 0 && accessor.count > 0) {
            const tinygltf::BufferView& view = At(gltf_.bufferViews, accessor.bufferView, "buffer view");
            // The stride may be larger than one element when several attributes are interleaved in
            // the same view.
            stride = accessor.ByteStride(view);
            if (stride <= 0) {
                Fail(what + " has an invalid byte stride");
            }
            const size_t elementBytes = static_cast<size_t>(size) * static_cast<size_t>(width);
            // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes
            // at stride 32 need 2 * 32 + 12 = 76 bytes. The count is above zero here, otherwise
            // count - 1 would wrap round.
            const size_t needed = (accessor.count - 1) * static_cast<size_t>(stride) + elementBytes;
            base = ViewBytes(accessor.bufferView, accessor.byteOffset, needed, what);
        }
        // An accessor with no buffer view stands for zeros in glTF, so the fill is a real result
        // and also the base that sparse values overwrite.
        std::vector<float> out(accessor.count * static_cast<size_t>(width), 0.0f);
        if (base != nullptr) {
            for (size_t i = 0; i < accessor.count; ++i) {
                for (int c = 0; c < width; ++c) {
                    out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] =
                        Component(base + i * static_cast<size_t>(stride) + static_cast<size_t>(c * size),
                                  accessor.componentType, accessor.normalized);
                }
            }
        }
        // A sparse accessor lists element numbers and their replacement values in two separate
        // views. Both are packed without gaps, so the steps are the plain index and element sizes,
        // not the base's stride.
        if (accessor.sparse.isSparse && accessor.sparse.count > 0) {
            const auto count = static_cast<size_t>(accessor.sparse.count);
            const int indexSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.sparse.indices.componentType));
            if (indexSize <= 0) {
                Fail(what + " has sparse indices of an unknown kind");
            }
            const unsigned char* indices = ViewBytes(accessor.sparse.indices.bufferView,
                                                     static_cast<size_t>(accessor.sparse.indices.byteOffset),
                                                     count * static_cast<size_t>(indexSize), what);
            const size_t elementBytes = static_cast<size_t>(size) * static_cast<size_t>(width);
            const unsigned char* values = ViewBytes(accessor.sparse.values.bufferView,
                                                    static_cast<size_t>(accessor.sparse.values.byteOffset),
                                                    count * elementBytes, what);
            for (size_t i = 0; i < count; ++i) {
                const auto target = static_cast<size_t>(
                    Component(indices + i * static_cast<size_t>(indexSize), accessor.sparse.indices.componentType, false));
                // The check must come before the write, since the index comes straight from the
                // file and addresses `out`.
                if (target >= accessor.count) {
                    Fail(what + " has a sparse index past its " + std::to_string(accessor.count) + " elements");
                }
                for (int c = 0; c < width; ++c) {
                    out[target * static_cast<size_t>(width) + static_cast<size_t>(c)] =
                        Component(values + i * elementBytes + static_cast<size_t>(c * size), accessor.componentType, false);
                }
            }
        }
        return out;
    }

    // Reads three-component elements, mirrored for positions, normals, translations and blend
    // shape deltas. Scales are read with `mirror` off, because a size along z has no direction to
    // flip.
    std::vector<Vector3> Vectors(int accessorIndex, const std::string& what, bool mirror) const
    {
        const std::vector<float> raw = Floats(accessorIndex, 3, what);
        std::vector<Vector3> out(raw.size() / 3);
        for (size_t i = 0; i < out.size(); ++i) {
            const Vector3 v{raw[i * 3], raw[i * 3 + 1], raw[i * 3 + 2]};
            out[i] = mirror ? MirrorPoint(v) : v;
        }
        return out;
    }

    // Returns -1 for a missing attribute, so callers can test for a negative accessor index.
    static int AttributeOf(const tinygltf::Primitive& primitive, const char* name)
    {
        const auto found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
    }

    // Makes one engine texture per glTF texture, in file order, so a material's texture index
    // works directly on the model's list. Two glTF textures may share an image and still differ in
    // sampler, which is why each gets its own pixels.
    void ReadTextures()
    {
        for (size_t t = 0; t < gltf_.textures.size(); ++t) {
            const tinygltf::Texture& texture = gltf_.textures[t];
            const std::string what = "texture " + std::to_string(t);
            const tinygltf::Image& image = At(gltf_.images, texture.source, "image");
            // The pixel loop below relies on this: it reads whole 8-bit pixels without further
            // checks. A 4 x 2 image with 3 components must hold at least 24 bytes.
            if (image.width <= 0 || image.height <= 0 || image.component < 1 || image.component > 4 || image.bits != 8 ||
                image.image.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) *
                                         static_cast<size_t>(image.component)) {
                Fail(what + " ('" + image.name + "') has no usable 8-bit image; save it as PNG or JPEG");
            }
            auto out = std::make_shared<Texture2D>(image.width, image.height);
            out->setName(image.name.empty() ? what : image.name);
            const auto components = static_cast<size_t>(image.component);
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    // glTF images run top-down; our row 0 is the bottom row (UVs flip to match).
                    const unsigned char* p = &image.image[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                                           static_cast<size_t>(x)) * components];
                    const float r = p[0] / 255.0f;
                    // One component means grey and two mean grey with alpha, so below three
                    // components red is copied to green and blue. The two-component pixel (128,
                    // 64) becomes grey 0.502 with alpha 0.251.
                    const float g = components >= 3 ? p[1] / 255.0f : r;
                    const float b = components >= 3 ? p[2] / 255.0f : r;
                    const float a = components == 4 ? p[3] / 255.0f : (components == 2 ? p[1] / 255.0f : 1.0f);
                    out->SetPixel(x, image.height - 1 - y, Color(r, g, b, a));
                }
            }
            out->Apply();
            // Only the magnification filter and the horizontal wrap are consulted. Any other
            // setting, or no sampler at all, leaves the texture's own defaults.
            if (texture.sampler >= 0) {
                const tinygltf::Sampler& sampler = At(gltf_.samplers, texture.sampler, "sampler");
                if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) {
                    out->setFilterMode(FilterMode::Point);
                }
                if (sampler.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) {
                    out->setWrapMode(TextureWrapMode::Clamp);
                }
            }
            model_.textures_.push_back(std::move(out));
        }
    }

    // Keeps the file's order, because mesh parts store glTF material numbers and Instantiate uses
    // them to index this list.
    void ReadMaterials()
    {
        for (size_t m = 0; m < gltf_.materials.size(); ++m) {
            const tinygltf::Material& source = gltf_.materials[m];
            const auto& pbr = source.pbrMetallicRoughness;
            Color color = Color::white();
            if (pbr.baseColorFactor.size() == 4) {
                // Alpha is a coverage and not a colour, so it is passed on without the sRGB curve.
                // A missing factor leaves the material white.
                color = Color(LinearToSrgb(pbr.baseColorFactor[0]), LinearToSrgb(pbr.baseColorFactor[1]),
                              LinearToSrgb(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3]));
            }
            // Any alpha mode other than BLEND is drawn as Lit. The unlit extension is tested
            // afterwards and so wins over both.
            ShaderKind shader = source.alphaMode == "BLEND" ? ShaderKind::Transparent : ShaderKind::Lit;
            if (source.extensions.count("KHR_materials_unlit") != 0) {
                shader = ShaderKind::Unlit;
            }
            std::shared_ptr<Texture> texture;
            if (pbr.baseColorTexture.index >= 0) {
                texture = At(model_.textures_, pbr.baseColorTexture.index, "texture");
            }
            auto material = Material::Create(shader, color, std::move(texture));
            material->setName(source.name.empty() ? "Material " + std::to_string(m) : source.name);
            // Glossiness is roughness turned round, so a roughness of 0.25 becomes 0.75. Clamping
            // keeps an out-of-range factor from reaching the shader.
            material->SetFloat("_Glossiness", 1.0f - std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f));
            material->SetFloat("_Metallic", std::clamp(static_cast<float>(pbr.metallicFactor), 0.0f, 1.0f));
            // Emission is set only when at least one channel is above zero. The strength
            // multiplies the already encoded colour, so it can pass 1: a factor of 0.5 at strength
            // 2 gives about 1.47.
            if (source.emissiveFactor.size() == 3 &&
                (source.emissiveFactor[0] > 0.0 || source.emissiveFactor[1] > 0.0 || source.emissiveFactor[2] > 0.0)) {
                float strength = 1.0f;
                const auto found = source.extensions.find("KHR_materials_emissive_strength");
                if (found != source.extensions.end() && found->second.Has("emissiveStrength")) {
                    strength = static_cast<float>(found->second.Get("emissiveStrength").GetNumberAsDouble());
                }
                material->SetColor("_EmissionColor", Color(LinearToSrgb(source.emissiveFactor[0]) * strength,
                                                           LinearToSrgb(source.emissiveFactor[1]) * strength,
                                                           LinearToSrgb(source.emissiveFactor[2]) * strength));
            }
            if (source.doubleSided) {
                material->SetFloat("_DoubleSided", 1.0f);
            }
            model_.materials_.push_back(std::move(material));
        }
    }

    // Blend shape names are not a glTF field of their own but sit by convention in the mesh's
    // extras. An entry that is not a string becomes an empty name rather than being dropped, so
    // later names keep their positions.
    static std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh)
    {
        std::vector<std::string> names;
        if (mesh.extras.Has("targetNames") && mesh.extras.Get("targetNames").IsArray()) {
            const tinygltf::Value& list = mesh.extras.Get("targetNames");
            for (size_t i = 0; i < list.ArrayLen(); ++i) {
                names.push_back(list.Get(static_cast<int>(i)).IsString() ? list.Get(static_cast<int>(i)).Get<std::string>() : "");
            }
        }
        return names;
    }

    // Joins the parts of each glTF mesh into one engine mesh with a sub-mesh per part. The
    // per-vertex arrays must stay equally long, so each part adds exactly `count` entries to every
    // one of them, with filler where it lacks an attribute.
    void ReadMeshes()
    {
        for (size_t m = 0; m < gltf_.meshes.size(); ++m) {
            const tinygltf::Mesh& source = gltf_.meshes[m];
            const std::string meshName = source.name.empty() ? "Mesh " + std::to_string(m) : source.name;
            // Parts may list different numbers of blend shapes. The largest number counts for the
            // whole mesh, and the other parts get filler for the shapes they lack.
            size_t shapeCount = 0;
            for (const auto& primitive : source.primitives) {
                shapeCount = std::max(shapeCount, primitive.targets.size());
            }
            std::vector<Vector3> positions, normals;
            std::vector<Vector2> uvs;
            std::vector<std::uint32_t> indices;
            std::vector<BoneWeight> weights;
            std::vector<SubMesh> parts;
            std::vector<std::vector<Vector3>> shapeDeltas(shapeCount), shapeNormals(shapeCount);
            bool anyNormals = false, anyUvs = false, anySkin = false;
            ModelMesh out;
            for (size_t p = 0; p < source.primitives.size(); ++p) {
                const tinygltf::Primitive& primitive = source.primitives[p];
                const std::string what = "mesh '" + meshName + "' part " + std::to_string(p);
                // A mode of -1 means the file gave none, and glTF's default is triangles. A
                // skipped part adds neither a sub-mesh nor a material, so those two lists stay in
                // step.
                if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
                    Debug::LogWarning(model_.displayName_ + ": " + what + " is not made of triangles; it is skipped");
                    continue;
                }
                const int positionAccessor = AttributeOf(primitive, "POSITION");
                if (positionAccessor < 0) {
                    Fail(what + " has no POSITION attribute");
                }
                // Indices in the file count from the start of their own part. When 100 vertices
                // came before, the part's index 5 must become 105.
                const auto base = static_cast<std::uint32_t>(positions.size());
                std::vector<Vector3> partPositions = Vectors(positionAccessor, what + " POSITION", true);
                const size_t count = partPositions.size();
                positions.insert(positions.end(), partPositions.begin(), partPositions.end());

                const int normalAccessor = AttributeOf(primitive, "NORMAL");
                // The upward filler matters only when some parts have normals and others do not.
                // If no part has any, the whole array is dropped and normals are computed from the
                // triangles.
                std::vector<Vector3> partNormals =
                    normalAccessor >= 0 ? Vectors(normalAccessor, what + " NORMAL", true) : std::vector<Vector3>(count, Vector3::up());
                anyNormals = anyNormals || normalAccessor >= 0;
                // A normal accessor may hold more or fewer elements than the positions. Without
                // the resize, every later part's normals would shift against its vertices.
                partNormals.resize(count, Vector3::up());
                normals.insert(normals.end(), partNormals.begin(), partNormals.end());

                const int uvAccessor = AttributeOf(primitive, "TEXCOORD_0");
                std::vector<Vector2> partUvs(count);
                if (uvAccessor >= 0) {
                    anyUvs = true;
                    const std::vector<float> raw = Floats(uvAccessor, 2, what + " TEXCOORD_0");
                    // Stops at the shorter of the two lists, so vertices without a coordinate keep
                    // the default value.
                    for (size_t i = 0; i < count && i * 2 + 1 < raw.size(); ++i) {
                        partUvs[i] = {raw[i * 2], 1.0f - raw[i * 2 + 1]}; // glTF's v runs top-down
                    }
                }
                uvs.insert(uvs.end(), partUvs.begin(), partUvs.end());

                const int jointAccessor = AttributeOf(primitive, "JOINTS_0");
                const int weightAccessor = AttributeOf(primitive, "WEIGHTS_0");
                std::vector<BoneWeight> partWeights(count);
                // Joints and weights mean nothing without each other, so a part with just one of
                // them is treated as unskinned.
                if (jointAccessor >= 0 && weightAccessor >= 0) {
                    anySkin = true;
                    const std::vector<float> joints = Floats(jointAccessor, 4, what + " JOINTS_0");
                    const std::vector<float> w = Floats(weightAccessor, 4, what + " WEIGHTS_0");
                    for (size_t i = 0; i < count && i * 4 + 3 < joints.size() && i * 4 + 3 < w.size(); ++i) {
                        for (size_t k = 0; k < 4; ++k) {
                            // glTF joints are unsigned bytes or shorts; anything else has no int value to cast to.
                            const float joint = joints[i * 4 + k];
                            // Written as a negated range so that NaN fails too, since every
                            // comparison with NaN is false. Whether the joint exists in the skin
                            // can't be told yet, as the skin is chosen by the node; ReadSkins
                            // checks that.
                            if (!(joint >= 0.0f && joint <= 65535.0f)) {
                                Fail(what + " JOINTS_0 names joint " + std::to_string(joint) +
                                     ", which no skin can have");
                            }
                            partWeights[i].boneIndex[k] = static_cast<int>(joint);
                            partWeights[i].weight[k] = w[i * 4 + k];
                        }
                    }
                }
                weights.insert(weights.end(), partWeights.begin(), partWeights.end());

                for (size_t s = 0; s < shapeCount; ++s) {
                    std::vector<Vector3> delta(count), deltaNormal(count);
                    if (s < primitive.targets.size()) {
                        const auto& target = primitive.targets[s];
                        const std::string shapeWhat = what + " blend shape " + std::to_string(s);
                        if (const auto found = target.find("POSITION"); found != target.end()) {
                            // A delta is the difference of two positions, so mirroring it gives
                            // the delta between the two mirrored positions.
                            delta = Vectors(found->second, shapeWhat + " POSITION", true);
                        }
                        if (const auto found = target.find("NORMAL"); found != target.end()) {
                            deltaNormal = Vectors(found->second, shapeWhat + " NORMAL", true);
                        }
                        // Deltas are added per vertex, so each shape must also grow by exactly
                        // `count` entries for this part, whatever the file's accessor holds.
                        delta.resize(count);
                        deltaNormal.resize(count);
                    }
                    shapeDeltas[s].insert(shapeDeltas[s].end(), delta.begin(), delta.end());
                    shapeNormals[s].insert(shapeNormals[s].end(), deltaNormal.begin(), deltaNormal.end());
                }

                std::vector<std::uint32_t> partIndices;
                if (primitive.indices >= 0) {
                    const std::vector<float> raw = Floats(primitive.indices, 1, what + " indices");
                    partIndices.reserve(raw.size());
                    for (float index : raw) {
                        // Checked before the cast: a float past 2^32 (or NaN) has no uint32 value.
                        if (!(index >= 0.0f && index < static_cast<float>(count))) {
                            Fail(what + " has index " + std::to_string(index) + " past its " +
                                 std::to_string(count) + " vertices");
                        }
                        partIndices.push_back(static_cast<std::uint32_t>(index));
                    }
                } else {
                    // A part without indices uses its vertices in order, three to a triangle.
                    for (size_t i = 0; i < count; ++i) {
                        partIndices.push_back(static_cast<std::uint32_t>(i));
                    }
                }
                // The loop below reads three indices at a time, so a leftover of one or two would
                // make it run past the end.
                if (partIndices.size() % 3 != 0) {
                    Fail(what + " has " + std::to_string(partIndices.size()) + " indices, not whole triangles");
                }
                const auto start = static_cast<std::uint32_t>(indices.size());
                for (size_t i = 0; i < partIndices.size(); i += 3) {
                    for (size_t k : {size_t{0}, size_t{2}, size_t{1}}) { // mirrored: swap two corners
                        if (partIndices[i + k] >= count) {
                            Fail(what + " has index " + std::to_string(partIndices[i + k]) + " past its " +
                                 std::to_string(count) + " vertices");
                        }
                        // The corners go in as 0, 2, 1, so the file's triangle (4, 5, 6) with base
                        // 100 is stored as (104, 106, 105).
                        indices.push_back(base + partIndices[i + k]);
                    }
                }
                parts.push_back({start, static_cast<std::uint32_t>(partIndices.size())});
                if (primitive.material >= 0) {
                    // Only the existence check matters here. A part without a material keeps -1,
                    // which Instantiate turns into the model's default material.
                    At(gltf_.materials, primitive.material, "material");
                }
                out.materials.push_back(primitive.material);
            }

            auto mesh = std::make_shared<Mesh>(meshName);
            mesh->SetVertices(std::move(positions));
            if (anyNormals) {
                mesh->SetNormals(std::move(normals));
            }
            if (anyUvs) {
                mesh->SetUVs(std::move(uvs));
            }
            mesh->SetTriangles(std::move(indices));
            // Computing normals needs the vertices and triangles already set, so this can't move
            // further up.
            if (!anyNormals) {
                mesh->RecalculateNormals();
            }
            // A single part covers the whole index list, so it needs no sub-mesh table.
            if (parts.size() > 1) {
                mesh->SetSubMeshes(std::move(parts));
            }
            if (anySkin) {
                mesh->SetBoneWeights(std::move(weights));
            }
            const std::vector<std::string> names = TargetNames(source);
            for (size_t s = 0; s < shapeCount; ++s) {
                const std::string shapeName = s < names.size() && !names[s].empty() ? names[s] : "Shape " + std::to_string(s);
                // The normal deltas in the file belong to the file's normals. When those were
                // computed instead, an empty list is passed. Unnamed shapes are called by number,
                // such as "Shape 2".
                mesh->AddBlendShape(shapeName, std::move(shapeDeltas[s]), anyNormals ? std::move(shapeNormals[s]) : std::vector<Vector3>{});
            }
            for (size_t s = 0; s < shapeCount; ++s) {
                // glTF weights run from 0 to 1 and the engine's from 0 to 100, so 0.25 is stored
                // as 25. Shapes for which the file gives no weight start at 0.
                out.defaultWeights.push_back(s < source.weights.size() ? static_cast<float>(source.weights[s]) * 100.0f : 0.0f);
            }
            out.mesh = std::move(mesh);
            model_.meshes_.push_back(std::move(out));
        }
    }

    // Fills the node list, links parents and children, picks the root nodes and then proves that
    // the links form a tree. NodePath and Instantiate both depend on that proof.
    void ReadNodes()
    {
        // All nodes must exist before the loop, because a parent may come before its children in
        // the file and writes its number into entries not yet read.
        model_.nodes_.resize(gltf_.nodes.size());
        for (size_t n = 0; n < gltf_.nodes.size(); ++n) {
            const tinygltf::Node& source = gltf_.nodes[n];
            ModelNode& node = model_.nodes_[n];
            SplitNameAndTag(source.name.empty() ? "Node " + std::to_string(n) : source.name, node.name, node.tag);
            // Read after the name was split, so an explicit tag in the extras wins over one
            // written behind a '#'.
            if (source.extras.Has("tag") && source.extras.Get("tag").IsString()) {
                node.tag = source.extras.Get("tag").Get<std::string>();
            }
            if (source.extras.Has("castShadows") && source.extras.Get("castShadows").IsNumber()) {
                node.castShadows = source.extras.Get("castShadows").GetNumberAsDouble() != 0.0;
            }
            Vector3 position{}, scale{1.0f, 1.0f, 1.0f};
            Quaternion rotation{};
            if (source.matrix.size() == 16) {
                Matrix4x4 m;
                // glTF lists a matrix column by column, and the first index of `m.m` is the
                // column. Elements 12 to 14 are therefore the translation, read back as get(0..2,
                // 3).
                for (int i = 0; i < 16; ++i) {
                    m.m[i / 4][i % 4] = static_cast<float>(source.matrix[static_cast<size_t>(i)]);
                }
                position = {m.get(0, 3), m.get(1, 3), m.get(2, 3)};
                const Vector3 cx{m.get(0, 0), m.get(1, 0), m.get(2, 0)}, cy{m.get(0, 1), m.get(1, 1), m.get(2, 1)},
                    cz{m.get(0, 2), m.get(1, 2), m.get(2, 2)};
                // The first three columns are the rotated axes stretched by the scale, so their
                // lengths are the scale: a column (0, 2, 0) means 2. Dividing by the length leaves
                // the pure direction, and the tiny minimum avoids dividing by zero on a flattened
                // axis.
                scale = {cx.magnitude(), cy.magnitude(), cz.magnitude()};
                rotation = Quaternion::LookRotation(cz / std::max(scale.z, 1e-8f), cy / std::max(scale.y, 1e-8f));
            } else {
                if (source.translation.size() == 3) {
                    position = {static_cast<float>(source.translation[0]), static_cast<float>(source.translation[1]),
                                static_cast<float>(source.translation[2])};
                }
                if (source.rotation.size() == 4) {
                    rotation = {static_cast<float>(source.rotation[0]), static_cast<float>(source.rotation[1]),
                                static_cast<float>(source.rotation[2]), static_cast<float>(source.rotation[3])};
                }
                if (source.scale.size() == 3) {
                    scale = {static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                             static_cast<float>(source.scale[2])};
                }
            }
            // Both branches above leave glTF values, so the mirror is applied once, here. The
            // scale is unchanged because mirroring a diagonal matrix on both sides gives the same
            // matrix.
            node.localPosition = MirrorPoint(position);
            node.localRotation = MirrorRotation(rotation);
            node.localScale = scale;
            if (source.mesh >= 0) {
                At(gltf_.meshes, source.mesh, "mesh");
            }
            node.mesh = source.mesh;
            if (source.skin >= 0) {
                At(gltf_.skins, source.skin, "skin");
            }
            node.skin = source.skin;
            for (int child : source.children) {
                At(gltf_.nodes, child, "node");
                // A parent already set means that a second node, or the same child list twice,
                // claims this child. The second test catches a node that lists itself.
                if (model_.nodes_[static_cast<size_t>(child)].parent >= 0 || static_cast<size_t>(child) == n) {
                    Fail("node " + std::to_string(child) + " has more than one parent");
                }
                model_.nodes_[static_cast<size_t>(child)].parent = static_cast<int>(n);
                node.children.push_back(child);
            }
        }
        if (!gltf_.scenes.empty()) {
            // A negative default scene means that the file names none, and then the first one is
            // used.
            const int sceneIndex = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
            for (int root : At(gltf_.scenes, sceneIndex, "scene").nodes) {
                At(gltf_.nodes, root, "node");
                model_.rootNodes_.push_back(root);
            }
        } else {
            // With no scene in the file, every node without a parent counts as a root.
            for (size_t n = 0; n < model_.nodes_.size(); ++n) {
                if (model_.nodes_[n].parent < 0) {
                    model_.rootNodes_.push_back(static_cast<int>(n));
                }
            }
        }
        // A cycle leaves nodes unreachable from the top with a parent; walking up would never end.
        std::vector<char> reached(model_.nodes_.size(), 0);
        std::vector<int> pending = model_.rootNodes_;
        while (!pending.empty()) {
            const int n = pending.back();
            pending.pop_back();
            // Happens when a root is listed twice or is also some node's child. Stopping here also
            // bounds the walk, as no node is expanded more than once.
            if (reached[static_cast<size_t>(n)]) {
                Fail("node " + std::to_string(n) + " is reached twice in the tree");
            }
            reached[static_cast<size_t>(n)] = 1;
            for (int child : model_.nodes_[static_cast<size_t>(n)].children) {
                pending.push_back(child);
            }
        }
        // In a cycle such as 3 to 4 and back to 3, both nodes have parents and neither can be
        // reached from a root. An unreached node without a parent is accepted, and Instantiate
        // creates no object for it.
        for (size_t n = 0; n < model_.nodes_.size(); ++n) {
            if (!reached[n] && model_.nodes_[n].parent >= 0) {
                Fail("node " + std::to_string(n) + " ('" + model_.nodes_[n].name + "') is part of a cycle");
            }
        }
    }

    void ReadSkins()
    {
        for (size_t s = 0; s < gltf_.skins.size(); ++s) {
            const tinygltf::Skin& source = gltf_.skins[s];
            ModelSkin skin;
            skin.name = source.name;
            if (source.skeleton >= 0) {
                At(gltf_.nodes, source.skeleton, "node");
            }
            skin.skeleton = source.skeleton;
            // The order must be kept: a vertex's bone index is a position in this list, not a node
            // number.
            for (int joint : source.joints) {
                At(gltf_.nodes, joint, "node");
                skin.joints.push_back(joint);
            }
            if (source.inverseBindMatrices >= 0) {
                const std::vector<float> raw = Floats(source.inverseBindMatrices, 16, "skin " + std::to_string(s) + " inverse bind matrices");
                for (size_t j = 0; j < skin.joints.size(); ++j) {
                    Matrix4x4 m;
                    if ((j + 1) * 16 <= raw.size()) {
                        for (int i = 0; i < 16; ++i) {
                            m.m[i / 4][i % 4] = raw[j * 16 + static_cast<size_t>(i)];
                        }
                    }
                    // Vertices and nodes are mirrored, so the matrix between their spaces must be
                    // too: S M S applied to S p gives S (M p), the mirrored form of the original
                    // result.
                    skin.inverseBindMatrices.push_back(MirrorMatrix(m));
                }
            } else {
                // glTF takes missing matrices as identity. Mirroring leaves identity as it is, so
                // no conversion is needed.
                skin.inverseBindMatrices.assign(skin.joints.size(), Matrix4x4::identity());
            }
            model_.skins_.push_back(std::move(skin));
        }
        // The bind poses live on the mesh, as the skinned renderer reads them there.
        for (const ModelNode& node : model_.nodes_) {
            if (node.mesh >= 0 && node.skin >= 0) {
                Mesh& mesh = *model_.meshes_[static_cast<size_t>(node.mesh)].mesh;
                const ModelSkin& skin = model_.skins_[static_cast<size_t>(node.skin)];
                for (const BoneWeight& weight : mesh.boneWeights()) {
                    for (size_t k = 0; k < 4; ++k) {
                        // Slots with zero weight are passed over, because they have no influence
                        // and their index may be arbitrary filler.
                        if (weight.weight[k] > 0.0f && static_cast<size_t>(weight.boneIndex[k]) >= skin.joints.size()) {
                            Fail("mesh '" + mesh.name() + "' names joint " + std::to_string(weight.boneIndex[k]) +
                                 " but its skin has " + std::to_string(skin.joints.size()));
                        }
                    }
                }
                mesh.SetBindPoses(skin.inverseBindMatrices);
            }
        }
    }

    // Turns each glTF animation into a clip. The file has one channel per node and property, while
    // the engine's channel gathers position, rotation, scale and weights of one node, so channels
    // are merged by target node.
    void ReadClips()
    {
        for (size_t a = 0; a < gltf_.animations.size(); ++a) {
            const tinygltf::Animation& source = gltf_.animations[a];
            AnimationClip clip;
            clip.name = source.name.empty() ? "Clip " + std::to_string(a) : source.name;
            // Holds positions in clip.channels rather than pointers, since adding a channel may
            // move the others in memory.
            std::map<int, size_t> channelOfNode;
            for (const tinygltf::AnimationChannel& channel : source.channels) {
                // A channel without a target node has nothing here to move.
                if (channel.target_node < 0) {
                    continue;
                }
                At(gltf_.nodes, channel.target_node, "node");
                const tinygltf::AnimationSampler& sampler = At(source.samplers, channel.sampler, "animation sampler");
                const std::string what = "clip '" + clip.name + "' " + channel.target_path + " of node " +
                                         std::to_string(channel.target_node);
                std::vector<float> times = Floats(sampler.input, 1, what + " times");
                for (size_t i = 1; i < times.size(); ++i) {
                    // Equal neighbouring times are allowed. The negated test also rejects NaN,
                    // which would otherwise pass unnoticed.
                    if (!(times[i] >= times[i - 1])) {
                        Fail(what + " has times that do not ascend");
                    }
                }
                if (!times.empty()) {
                    // The clip lasts until the latest key of any of its channels, not just the
                    // last one read.
                    clip.length = std::max(clip.length, times.back());
                }
                // Cubic splines store in-tangent, value, out-tangent per key: keep the values.
                const bool cubic = sampler.interpolation == "CUBICSPLINE";
                // With three entries per key the value is the middle one, so key 2 of a cubic
                // curve is found at entry 2 * 3 + 1 = 7.
                const size_t perKey = cubic ? 3 : 1;
                // The current size is the position a new channel is about to take. If the node
                // already has a channel, the map stays as it is and `it` gives the earlier
                // position.
                auto [it, added] = channelOfNode.try_emplace(channel.target_node, clip.channels.size());
                if (added) {
                    clip.channels.push_back({});
                    // The path starts at the node's root, one level below the object that
                    // Instantiate names after the model.
                    clip.channels.back().targetPath = model_.NodePath(channel.target_node);
                }
                AnimationChannel& out = clip.channels[it->second];
                if (channel.target_path == "translation" || channel.target_path == "scale") {
                    const std::vector<Vector3> values = Vectors(sampler.output, what, channel.target_path == "translation");
                    Vector3Curve& curve = channel.target_path == "translation" ? out.position : out.scale;
                    // Checked before the loop, which reads one value per time without looking at
                    // the length. Surplus values are ignored.
                    if (values.size() < times.size() * perKey) {
                        Fail(what + " has fewer values than times");
                    }
                    curve.times = times;
                    for (size_t k = 0; k < times.size(); ++k) {
                        curve.values.push_back(values[k * perKey + (cubic ? 1 : 0)]);
                    }
                } else if (channel.target_path == "rotation") {
                    const std::vector<float> raw = Floats(sampler.output, 4, what);
                    if (raw.size() < times.size() * perKey * 4) {
                        Fail(what + " has fewer values than times");
                    }
                    out.rotation.times = times;
                    for (size_t k = 0; k < times.size(); ++k) {
                        // Four floats make one rotation, so key 2 of a cubic curve starts at (2 *
                        // 3 + 1) * 4 = 28. The tangents are skipped.
                        const size_t i = (k * perKey + (cubic ? 1 : 0)) * 4;
                        out.rotation.values.push_back(MirrorRotation({raw[i], raw[i + 1], raw[i + 2], raw[i + 3]}));
                    }
                } else if (channel.target_path == "weights") {
                    const std::vector<float> raw = Floats(sampler.output, 1, what);
                    // Testing for empty times first keeps the remainder from dividing by zero.
                    if (times.empty() || raw.size() % (times.size() * perKey) != 0) {
                        Fail(what + " has a weight count that is not a whole number per time");
                    }
                    // The file doesn't state the number of shapes here, so it follows from the
                    // sizes: 24 floats over 2 cubic keys are 24 / (2 * 3) = 4 shapes.
                    const size_t shapes = raw.size() / (times.size() * perKey);
                    out.weights.times = times;
                    out.weights.shapeCount = static_cast<int>(shapes);
                    for (size_t k = 0; k < times.size(); ++k) {
                        for (size_t s = 0; s < shapes; ++s) {
                            // A cubic key stores the in-tangents of all shapes, then all values,
                            // then all out-tangents. With 4 shapes, shape 2 of key 1 is at (1 * 3
                            // + 1) * 4 + 2 = 18. The factor 100 matches the scale of the default
                            // weights.
                            out.weights.values.push_back(raw[(k * perKey + (cubic ? 1 : 0)) * shapes + s] * 100.0f);
                        }
                    }
                }
            }
            model_.clips_.push_back(std::move(clip));
        }
    }

    const tinygltf::Model& gltf_;
    Model& model_;
};

namespace {

// Puts the number together from its lowest byte up, as the glTF binary format stores it, whatever
// the machine's own byte order: 10 02 00 00 in hex is 528. The caller must make sure that four
// bytes exist at `at`.
std::uint32_t ReadU32(const std::vector<unsigned char>& bytes, size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// tinygltf copies an image's bytes out of its buffer view without checking that the view
// lies inside its buffer, so a damaged file would make it read past the buffer. Every
// view is checked against the bytes the binary chunk really holds first. Empty when sound.
// A field's number, or `fallback` where it is missing or not a number (a damaged file
// may hold anything there; tinygltf names the wrong type itself).
double NumberOr(const nlohmann::json& object, const char* key, double fallback)
{
    const auto field = object.find(key);
    return field != object.end() && field->is_number() ? field->get<double>() : fallback;
}

// Returns what is wrong as a phrase for Load's message, or an empty string when there is nothing
// to report or when the fault is one that tinygltf names itself.
std::string BufferViewProblem(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 20) {
        return {}; // too short for a header: tinygltf names that itself
    }
    // A glTF binary has a 12-byte header, then the JSON chunk's length at 12, its type at 16 and
    // its text from 20. The size test above makes this read possible.
    const size_t jsonLength = ReadU32(bytes, 12);
    if (20 + jsonLength > bytes.size()) {
        return "its JSON chunk runs past the end of the file";
    }
    const size_t binAt = 20 + jsonLength;
    // The binary chunk has its own 8 bytes of length and type before its data: with 800 bytes of
    // JSON, the length is at 820 and the data at 828. The stated length is cut down to what the
    // file still holds, and no room for a chunk counts as 0.
    const size_t binLength = binAt + 8 <= bytes.size() ? std::min<size_t>(ReadU32(bytes, binAt), bytes.size() - binAt - 8) : 0;
    // The last argument turns exceptions off, so broken text gives a discarded value, which is not
    // an object.
    const nlohmann::json json = nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + static_cast<std::ptrdiff_t>(binAt),
                                                      nullptr, false);
    if (!json.is_object()) {
        return {}; // not JSON: tinygltf names that itself
    }
    std::vector<double> bufferLengths;
    if (const auto buffers = json.find("buffers"); buffers != json.end() && buffers->is_array()) {
        for (const auto& buffer : *buffers) {
            // A buffer without a uri lives in the binary chunk, so it can't be longer than that
            // chunk whatever it claims. One with a uri has its data elsewhere, and its stated
            // length is all there is to go by.
            const bool embedded = buffer.is_object() && !buffer.contains("uri");
            const double stated = buffer.is_object() ? NumberOr(buffer, "byteLength", 0.0) : 0.0;
            // Every buffer adds an entry, even a malformed one with length 0, so that the
            // positions match the buffer numbers used by the views.
            bufferLengths.push_back(embedded ? std::min(stated, static_cast<double>(binLength)) : stated);
        }
    }
    if (const auto views = json.find("bufferViews"); views != json.end() && views->is_array()) {
        for (size_t v = 0; v < views->size(); ++v) {
            const auto& view = (*views)[v];
            if (!view.is_object()) {
                continue;
            }
            const double buffer = NumberOr(view, "buffer", -1.0);
            // Added as doubles, so a huge offset and length can't wrap round to a small sum and
            // slip through the comparison.
            const double end = NumberOr(view, "byteOffset", 0.0) + NumberOr(view, "byteLength", 0.0);
            if (buffer >= 0 && buffer < static_cast<double>(bufferLengths.size()) &&
                end > bufferLengths[static_cast<size_t>(buffer)]) {
                return "buffer view " + std::to_string(v) + " runs past the end of its buffer";
            }
        }
    }
    return {};
}

} // namespace

// Loads a model or throws ContentError, so the result is never null. The model is changeable only
// in here. Callers get it as const, which lets many scene objects and the cache share one.
std::shared_ptr<const Model> Model::Load(const std::filesystem::path& path, const std::string& displayName)
{
    std::error_code error;
    // The overload with an error code returns false for a path that can't be examined, where the
    // other would throw a different kind of exception.
    if (!std::filesystem::is_regular_file(path, error)) {
        throw ContentError(displayName + ": the model file is missing (make it with scripts/models)");
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string problem, warning;
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses round the first iterator are needed: without them the line would
    // declare a function instead of a vector.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Must come before the loader is called, because tinygltf copies embedded images while
    // parsing.
    if (const std::string views = BufferViewProblem(bytes); !views.empty()) {
        throw ContentError(displayName + ": not a readable glTF binary (" + views + ")");
    }
    // The folder is passed so that files named by relative uris are looked for beside the model.
    if (!loader.LoadBinaryFromMemory(&gltf, &problem, &warning, bytes.data(), static_cast<unsigned>(bytes.size()),
                                     path.parent_path().string())) {
        // Trailing line breaks and spaces would otherwise end up inside the closing bracket of the
        // message.
        while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' ')) {
            problem.pop_back();
        }
        throw ContentError(displayName + ": not a readable glTF binary (" + (problem.empty() ? "unknown fault" : problem) + ")");
    }
    auto model = std::make_shared<Model>();
    model->name_ = path.stem().string();
    model->displayName_ = displayName;
    model->defaultMaterial_ = Material::Create(ShaderKind::Lit, Color::white());
    ModelReader(gltf, *model).Read();
    return model;
}

// Returns the first match in file order, or -1. Names are compared after the tag was split off, so
// "Chair#Seat" is found as "Chair".
int Model::FindNode(std::string_view name) const
{
    for (size_t n = 0; n < nodes_.size(); ++n) {
        if (nodes_[n].name == name) {
            return static_cast<int>(n);
        }
    }
    return -1;
}

// Returns the first clip of that name, or null. The pointer leads into the model's own list, so it
// is valid only while the model lives.
const AnimationClip* Model::FindClip(std::string_view name) const
{
    for (const AnimationClip& clip : clips_) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

// Walks from the node up to its root and puts each name in front, giving for example
// "Body/Arm/Hand". The walk ends because ReadNodes refused cycles. A negative node gives an empty
// path.
std::string Model::NodePath(int node) const
{
    std::string path;
    for (int n = node; n >= 0; n = nodes_[static_cast<size_t>(n)].parent) {
        path = path.empty() ? nodes_[static_cast<size_t>(n)].name : nodes_[static_cast<size_t>(n)].name + "/" + path;
    }
    return path;
}

// Builds the objects in one pass and the renderers in a second, under a new top object named after
// the model. Meshes and materials are handed over as the model's own shared objects, not as
// copies.
GameObject& Model::Instantiate(Scene& scene, Transform* parent) const
{
    GameObject& top = scene.CreateGameObject(name_, parent);
    // Indexed by node number, so that the second pass can find bones. Entries stay null for nodes
    // that no root leads to.
    std::vector<GameObject*> made(nodes_.size(), nullptr);
    std::vector<std::pair<int, Transform*>> pending;
    // The stack gives back the last entry first, so roots, and children below, are pushed in
    // reverse to be created in file order. Each object exists before its children because they are
    // pushed only after it is made.
    for (auto it = rootNodes_.rbegin(); it != rootNodes_.rend(); ++it) {
        pending.emplace_back(*it, &top.transform());
    }
    while (!pending.empty()) {
        const auto [index, under] = pending.back();
        pending.pop_back();
        const ModelNode& node = nodes_[static_cast<size_t>(index)];
        GameObject& object = scene.CreateGameObject(node.name, under);
        object.setTag(node.tag);
        object.transform().setLocalPosition(node.localPosition);
        object.transform().setLocalRotation(node.localRotation);
        object.transform().setLocalScale(node.localScale);
        made[static_cast<size_t>(index)] = &object;
        for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
            pending.emplace_back(*child, &object.transform());
        }
    }
    for (size_t n = 0; n < nodes_.size(); ++n) {
        const ModelNode& node = nodes_[n];
        if (node.mesh < 0 || made[n] == nullptr) {
            continue;
        }
        const ModelMesh& mesh = meshes_[static_cast<size_t>(node.mesh)];
        std::vector<std::shared_ptr<Material>> slots;
        // One slot per mesh part, in the same order as the sub-meshes, with -1 standing for the
        // default material.
        for (int material : mesh.materials) {
            slots.push_back(material >= 0 ? materials_[static_cast<size_t>(material)] : defaultMaterial_);
        }
        // A skin on the node is not enough, as the mesh needs bone weights too. A mesh with blend
        // shapes but no skin still takes the skinned renderer, because that is where shape weights
        // are set; it just gets no bones.
        const bool skinned = node.skin >= 0 && !mesh.mesh->boneWeights().empty();
        if (skinned || mesh.mesh->blendShapeCount() > 0) {
            auto& renderer = *made[n]->AddComponent<SkinnedMeshRenderer>();
            renderer.setSharedMesh(mesh.mesh);
            renderer.setMaterials(std::move(slots));
            renderer.castShadows = node.castShadows;
            for (size_t s = 0; s < mesh.defaultWeights.size(); ++s) {
                renderer.SetBlendShapeWeight(static_cast<int>(s), mesh.defaultWeights[s]);
            }
            if (skinned) {
                const ModelSkin& skin = skins_[static_cast<size_t>(node.skin)];
                std::vector<Transform*> bones;
                for (int joint : skin.joints) {
                    GameObject* bone = made[static_cast<size_t>(joint)];
                    // A joint with no object still takes a null place. Leaving it out would shift
                    // all later bones against the indices stored in the vertices.
                    bones.push_back(bone != nullptr ? &bone->transform() : nullptr);
                }
                renderer.setBones(std::move(bones));
                // The skeleton node is optional in glTF, and without one the root bone is left as
                // the renderer had it.
                if (skin.skeleton >= 0 && made[static_cast<size_t>(skin.skeleton)] != nullptr) {
                    renderer.rootBone = &made[static_cast<size_t>(skin.skeleton)]->transform();
                }
            }
        } else {
            auto& renderer = *made[n]->AddComponent<MeshRenderer>();
            renderer.setMesh(mesh.mesh);
            renderer.setMaterials(std::move(slots));
            renderer.castShadows = node.castShadows;
        }
    }
    return top;
}

namespace {
// Guards `cache`; each access to the map happens with this held.
std::mutex cacheMutex;
std::map<std::string, std::shared_ptr<const Model>, std::less<>> cache;
} // namespace

// Returns the shared model for a content file, loading it on first use. The key is the resolved
// path, so different spellings that resolve alike share one entry. A failed load throws before
// anything is stored, so the next call tries again.
std::shared_ptr<const Model> ModelCache::Get(std::string_view contentFileName)
{
    const std::string key = ContentPaths::Resolve(contentFileName).string();
    {
        const std::lock_guard lock(cacheMutex);
        if (const auto found = cache.find(key); found != cache.end()) {
            return found->second;
        }
    }
    // Loading runs without the lock, so a slow file doesn't hold up requests for other models.
    std::shared_ptr<const Model> model = Model::Load(key, ContentPaths::DisplayName(contentFileName));
    const std::lock_guard lock(cacheMutex);
    // Two threads may load the same file at once. The first to arrive here is kept, and the other
    // gets that model while its own copy is dropped, so both return the same object.
    return cache.try_emplace(key, std::move(model)).first->second;
}

// Drops only the cache's own references. A model still held elsewhere lives on, and the next Get
// loads the file afresh as a separate object.
void ModelCache::Clear()
{
    const std::lock_guard lock(cacheMutex);
    cache.clear();
}

} // namespace bd
