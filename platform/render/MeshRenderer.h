#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace bd {

// Draws a static mesh at its object's transform with the renderer's materials.
// Scenes set the mesh and material right after adding it.
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : Renderer(RendererKind::Mesh)
    {
        mesh_ = std::move(mesh);
        setMaterial(std::move(material));
    }

    Mesh* mesh() const { return mesh_.get(); }
    std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

} // namespace bd
