#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>

namespace bd {

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<Mesh> mesh)
{
    source_ = std::move(mesh);
    weights_.assign(source_ ? static_cast<size_t>(source_->blendShapeCount()) : 0, 0.0f);
    bakedFromVersion_ = 0;
    weightsChanged_ = true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) {
        return;
    }
    weight = std::clamp(weight, 0.0f, 100.0f);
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
    return &baked_;
}

void SkinnedMeshRenderer::Rebuild()
{
    const Mesh& src = *source_;
    if (bakedFromVersion_ != src.version()) {
        // The shape list may have grown since the mesh was set.
        weights_.resize(static_cast<size_t>(src.blendShapeCount()), 0.0f);
        baked_.Clear();
        baked_.SetVertices(src.vertices());
        baked_.SetNormals(src.normals());
        baked_.SetUVs(src.uv());
        baked_.SetTriangles(src.triangles());
    }
    Vector3* positions = baked_.MutableVertices();
    Vector3* normals = baked_.MutableNormals();
    const size_t count = src.vertices().size();
    const bool hasNormals = src.normals().size() == count;
    for (size_t v = 0; v < count; ++v) {
        positions[v] = src.vertices()[v];
        if (hasNormals) {
            normals[v] = src.normals()[v];
        }
    }
    bool normalsMoved = false;
    for (size_t s = 0; s < weights_.size(); ++s) {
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
    if (normalsMoved) {
        for (size_t v = 0; v < count; ++v) {
            normals[v] = normals[v].normalized();
        }
    }
    baked_.MarkChanged();
    bakedFromVersion_ = src.version();
    weightsChanged_ = false;
}

} // namespace bd
