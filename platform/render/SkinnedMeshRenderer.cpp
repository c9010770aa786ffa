/*
 * Deforms a private copy of the source mesh in two stages: Rebuild applies the blend shapes, then
 * Skin moves the result by the bones. BakedMesh runs both stages for a finished mesh, while
 * MorphedMesh stops after the first and SkinMatrices supplies the matching bone matrices for
 * skinning elsewhere. Version numbers and flags record what baked_ currently holds, so each stage
 * does its work only when its input changed. The source mesh itself is never written.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace bd {

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<Mesh> mesh)
{
    source_ = std::move(mesh);
    weights_.assign(source_ ? static_cast<size_t>(source_->blendShapeCount()) : 0, 0.0f);
    // The new mesh could carry the same version number as the old one; forgetting that number
    // makes Rebuild copy triangles and UVs as well.
    bakedFromVersion_ = 0;
    weightsChanged_ = true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) {
        return;
    }
    weight = std::clamp(weight, 0.0f, 100.0f);
    // Setting an unchanged weight each frame costs no rebuild.
    if (weights_[static_cast<size_t>(index)] != weight) {
        weights_[static_cast<size_t>(index)] = weight;
        weightsChanged_ = true;
    }
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) {
        return 0.0f;
    }
    return weights_[static_cast<size_t>(index)];
}

const Mesh* SkinnedMeshRenderer::BakedMesh()
{
    if (!source_) {
        return nullptr;
    }
    if (bakedFromVersion_ != source_->version() || weightsChanged_) {
        Rebuild();
    }
    // Bones move without telling this component, so Skin runs on each call and finds out for
    // itself whether anything changed.
    if (HasBones()) {
        Skin();
    }
    return &baked_;
}

bool SkinnedMeshRenderer::HasBones() const
{
    return source_ && !bones_.empty() && !source_->boneWeights().empty();
}

const Mesh* SkinnedMeshRenderer::MorphedMesh()
{
    if (!source_) {
        return nullptr;
    }
    // After Skin, baked_ holds posed vertices. Posing them again with SkinMatrices would apply the
    // bones twice, so the blended shape is restored first.
    if (bakedFromVersion_ != source_->version() || weightsChanged_ || bakedSkinned_) {
        Rebuild();
    }
    return &baked_;
}

const std::vector<Matrix4x4>& SkinnedMeshRenderer::SkinMatrices()
{
    // Without a source the reference needs something to bind to; boneCount is then 0 and nothing
    // is read from it.
    const std::vector<Matrix4x4>& bindPoses = source_ ? source_->bindPoses() : gpuMatrices_;
    const size_t boneCount = source_ ? std::min(bones_.size(), bindPoses.size()) : 0;
    gpuMatrices_.resize(boneCount);
    const Matrix4x4 worldToLocal = transform().worldToLocalMatrix();
    for (size_t b = 0; b < boneCount; ++b) {
        // Read from right to left: the bind pose takes a vertex from mesh space to the bone's
        // space, the bone takes it to the world, and worldToLocal brings it into this object's
        // space. A missing bone leaves its vertices unmoved.
        gpuMatrices_[b] = bones_[b] != nullptr ? worldToLocal * bones_[b]->localToWorldMatrix() * bindPoses[b]
                                               : Matrix4x4::identity();
    }
    return gpuMatrices_;
}

void SkinnedMeshRenderer::Rebuild()
{
    const Mesh& src = *source_;
    if (bakedFromVersion_ != src.version()) {
        // The shape list may have grown since the mesh was set.
        weights_.resize(static_cast<size_t>(src.blendShapeCount()), 0.0f);
        // Triangles, UVs and sub-meshes are copied only when the source changed; a new weight
        // touches just positions and normals.
        baked_.Clear();
        baked_.SetVertices(src.vertices());
        baked_.SetNormals(src.normals());
        baked_.SetUVs(src.uv());
        baked_.SetTriangles(src.triangles());
        baked_.SetSubMeshes(src.subMeshes());
    }
    Vector3* positions = baked_.MutableVertices();
    Vector3* normals = baked_.MutableNormals();
    const size_t count = src.vertices().size();
    const bool hasNormals = src.normals().size() == count;
    for (size_t v = 0; v < count; ++v) {
        // Starts again from the source each time, as deltas added to the previous result would
        // pile up.
        positions[v] = src.vertices()[v];
        if (hasNormals) {
            normals[v] = src.normals()[v];
        }
    }
    bool normalsMoved = false;
    for (size_t s = 0; s < weights_.size(); ++s) {
        // Weights run from 0 to 100: a weight of 50 on a delta of 0.2 moves the vertex by 0.1.
        // Several shapes simply add up.
        const float w = weights_[s] / 100.0f;
        if (w == 0.0f) {
            continue;
        }
        const BlendShape& shape = src.blendShape(static_cast<int>(s));
        for (size_t v = 0; v < count; ++v) {
            positions[v] += shape.deltaVertices[v] * w;
        }
        if (hasNormals && shape.deltaNormals.size() == count) {
            normalsMoved = true;
            for (size_t v = 0; v < count; ++v) {
                normals[v] += shape.deltaNormals[v] * w;
            }
        }
    }
    // Adding deltas changes a normal's length; without them the source normals stay exactly as
    // given.
    if (normalsMoved) {
        for (size_t v = 0; v < count; ++v) {
            normals[v] = normals[v].normalized();
        }
    }
    // Tells Skin that baked_ has lost its pose, so it must skin again even if no bone moved.
    ++weightsVersion_;
    // Skinning starts from the blended shape, so both can move one mesh.
    morphedVertices_.assign(positions, positions + count);
    // Left empty when the source has no normal per vertex, which Skin detects by comparing the two
    // sizes.
    morphedNormals_.assign(normals, normals + (hasNormals ? count : 0));
    baked_.MarkChanged();
    bakedFromVersion_ = src.version();
    weightsChanged_ = false;
    bakedSkinned_ = false;
}

void SkinnedMeshRenderer::Skin()
{
    const Mesh& src = *source_;
    const std::vector<Matrix4x4>& bindPoses = src.bindPoses();
    const size_t boneCount = std::min(bones_.size(), bindPoses.size());
    const bool resized = boneMatrices_.size() != boneCount;
    boneMatrices_.resize(boneCount);
    const Matrix4x4 worldToLocal = transform().worldToLocalMatrix();
    bool moved = resized || skinnedFromVersion_ != bakedFromVersion_ || skinnedFromWeights_ != weightsVersion_;
    for (size_t b = 0; b < boneCount; ++b) {
        const Matrix4x4 m = bones_[b] != nullptr ? worldToLocal * bones_[b]->localToWorldMatrix() * bindPoses[b]
                                                 : Matrix4x4::identity();
        // Exact comparison: the smallest change in a bone or in this object's transform counts as
        // movement. If both move together, the product can stay the same and skinning is skipped.
        if (!(m == boneMatrices_[b])) {
            boneMatrices_[b] = m;
            moved = true;
        }
    }
    // Drawn again (another camera, the shadow map) with the bones where they were: keep the mesh.
    if (!moved) {
        return;
    }
    skinnedFromVersion_ = bakedFromVersion_;
    skinnedFromWeights_ = weightsVersion_;
    // Vertices beyond the end of the weight list keep their blended position.
    const size_t count = std::min(src.boneWeights().size(), morphedVertices_.size());
    const bool hasNormals = morphedNormals_.size() == morphedVertices_.size();
    Vector3* positions = baked_.MutableVertices();
    Vector3* normals = baked_.MutableNormals();
    for (size_t v = 0; v < count; ++v) {
        const BoneWeight& influence = src.boneWeights()[v];
        Vector3 position{};
        Vector3 normal{};
        float total = 0.0f;
        for (int i = 0; i < 4; ++i) {
            const float w = influence.weight[static_cast<size_t>(i)];
            const auto bone = static_cast<size_t>(influence.boneIndex[static_cast<size_t>(i)]);
            // Influences without weight or with a bone outside the usable range are left out; a
            // negative index would become a huge number in the cast and fail the same test.
            if (w <= 0.0f || bone >= boneCount) {
                continue;
            }
            // Reads the stored blended shape, not baked_, because posing last frame's result would
            // add one pose on top of another.
            position += boneMatrices_[bone].MultiplyPoint3x4(morphedVertices_[v]) * w;
            if (hasNormals) {
                normal += boneMatrices_[bone].MultiplyVector(morphedNormals_[v]) * w;
            }
            total += w;
        }
        if (total <= 0.0f) {
            continue; // no bone holds it: it stays where the shape put it
        }
        // Makes up for weights that don't sum to 1: with 0.5 and 0.25 the sum is divided by 0.75.
        // Otherwise the vertex would be pulled towards the object's origin. Normals need only
        // their direction, so normalizing is enough.
        positions[v] = position / total;
        if (hasNormals) {
            normals[v] = normal.normalized();
        }
    }
    bakedSkinned_ = true;
    baked_.MarkChanged();
}

} // namespace bd
