#pragma once
#include <epoxy/gl.h>

#include "platform/render/GpuResource.h"

namespace bd {

class Mesh;
class Texture;

// GPU copies of meshes and textures, made on first draw and refreshed when the data's
// version changes. Render data can outlive the GL context (shared primitive meshes
// live until exit), so deleting GL names is skipped once the context is gone.
class GlResources {
public:
    static bool contextAlive() { return contextAlive_; }
    static void SetContextAlive(bool alive) { contextAlive_ = alive; }

    // Uploads if needed; returns the vertex array and sets `indexCount`.
    static GLuint MeshVertexArray(const Mesh& mesh, GLsizei& indexCount);
    // The texture name to sample (a render texture's colour), uploading if needed.
    static GLuint TextureName(const Texture& texture);
    // Framebuffer of a render texture, allocated at its current size.
    static GLuint RenderTargetFramebuffer(const Texture& texture);

    // A surface vertex: position, normal and uv, interleaved as floats.
    static constexpr int kSurfaceVertexFloats = 8;
    // Points attributes 0-2 of the bound vertex array at the bound buffer's surface vertices.
    static void BindSurfaceVertexLayout();

private:
    static inline bool contextAlive_ = false;
};

} // namespace bd
