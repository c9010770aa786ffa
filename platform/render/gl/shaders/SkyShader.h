#pragma once

namespace bd::glsl {

// The Skybox clear: one full-screen triangle shaded by view direction, a zenith blue
// fading to a pale horizon and a darker ground.
inline constexpr const char* kSkyVertex = R"(
out vec2 v_ndc;

void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 v_ndc;

uniform mat4 u_inverseViewProjection;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;

out vec4 o_color;

void main()
{
    vec4 nearPoint = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 sky = mix(u_horizon, u_zenith, pow(clamp(dir.y, 0.0, 1.0), 0.6));
    vec3 color = dir.y >= 0.0 ? sky : mix(u_horizon * 0.8, u_ground, clamp(-dir.y * 4.0, 0.0, 1.0));
    o_color = vec4(color, 1.0);
}
)";

} // namespace bd::glsl
