#pragma once

namespace bd::glsl {

// Prepended to the vertex shaders that draw meshes (lit and shadow): bone skinning on
// the GPU. Attributes 3 and 4 hold each vertex's four bones and weights; u_jointCount 0
// (every unskinned mesh) leaves positions as they are. Keep kMaxJoints in step with
// GlSkinning::kMaxJoints.
inline constexpr const char* kSkinningVertex = R"(
layout(location = 3) in vec4 a_joints;
layout(location = 4) in vec4 a_weights;

const int kMaxJoints = 48;
uniform int u_jointCount;
uniform mat4 u_joints[kMaxJoints];

// Mesh space to the renderer's space through the vertex's weighted bones.
mat4 SkinMatrix()
{
    if (u_jointCount == 0) {
        return mat4(1.0);
    }
    mat4 skin = mat4(0.0);
    float total = 0.0;
    for (int i = 0; i < 4; ++i) {
        int joint = int(a_joints[i] + 0.5);
        float w = a_weights[i];
        if (w > 0.0 && joint < u_jointCount) {
            skin += u_joints[joint] * w;
            total += w;
        }
    }
    // No bone holds it: it stays where its blend shapes put it.
    return total > 0.0 ? skin / total : mat4(1.0);
}
)";

} // namespace bd::glsl
