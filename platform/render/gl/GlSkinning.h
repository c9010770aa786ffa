#pragma once
#include <epoxy/gl.h>

#include <string>

namespace bd {

class Renderer;
class Mesh;

// GPU skinning for the mesh and shadow programs: a skinned renderer's bones go to the
// vertex shader as matrices and its per-vertex bones and weights ride in a second buffer
// of the drawn mesh's vertex array, so the CPU only blends shapes (when their weights
// change). Renderers with more bones than the shader holds fall back to CPU skinning.
class GlSkinning {
public:
    static constexpr int kMaxJoints = 48; // = kMaxJoints in SkinningShader.h

    // The vertex shader with the skinning functions in front of it.
    static std::string WithSkinning(const char* vertexBody);

    // Reads the skinning uniforms of a program built from WithSkinning.
    void Locate(GLuint program);

    // The mesh to draw for `renderer`: a skinned renderer's blend-shaped mesh when the
    // GPU skins it (then call Bind after binding its vertex array), else what the CPU made.
    static const Mesh* MeshToDraw(Renderer& renderer, bool& gpuSkinned);

    // Uploads the renderer's bone matrices and attaches its bones and weights to `vao`;
    // Unbind before drawing anything unskinned with the same program.
    void Bind(Renderer& renderer, GLuint vao);
    void Unbind();

private:
    GLint jointCount_ = -1;
    GLint joints_ = -1;
    bool bound_ = true; // unknown at start: the first Unbind sets the uniform
};

} // namespace bd
