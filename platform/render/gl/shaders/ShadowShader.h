#pragma once

namespace bd::glsl {

// Depth only, from the directional light's view: the shadow map lit surfaces sample.
// Built after SkinningShader.h's kSkinningVertex, so skinned meshes cast as posed.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;
uniform mat4 u_lightViewProjection;

void main()
{
    gl_Position = u_lightViewProjection * u_model * (SkinMatrix() * vec4(a_position, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
void main()
{
}
)";

} // namespace bd::glsl
