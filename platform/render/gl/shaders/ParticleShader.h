#pragma once

namespace bd::glsl {

// Camera-facing quads expanded on the CPU; each is a soft round puff.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;

uniform mat4 u_viewProjection;

out vec2 v_corner;
out vec4 v_color;

void main()
{
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;

out vec4 o_color;

void main()
{
    float r = length(v_corner);
    float falloff = 1.0 - smoothstep(0.35, 1.0, r);
    o_color = vec4(v_color.rgb, v_color.a * falloff);
}
)";

} // namespace bd::glsl
