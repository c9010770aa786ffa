#pragma once

namespace bd::glsl {

// Lit, unlit, transparent and projector surfaces in one program; u_kind picks the path.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_uvScaleOffset;
uniform mat4 u_projMatrix;

out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_projUv;

void main()
{
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_uvScaleOffset.xy + u_uvScaleOffset.zw;
    // Projector materials sample where the object-space position lands through _ProjMatrix.
    v_projUv = u_projMatrix * vec4(a_position, 1.0);
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_projUv;

uniform int u_kind; // 0 lit, 1 unlit, 2 transparent (lit, blended), 3 projector
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform sampler2D u_projTex;
uniform vec3 u_lightDir;      // the way the light travels, world space
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform float u_glossiness;   // 0..1
uniform float u_specular;     // 0 when per-pixel lights are off
uniform vec3 u_emission;      // light the surface gives off itself (lamp shades, signs)

out vec4 o_color;

void main()
{
    if (u_kind == 3) {
        vec2 uv = v_projUv.xy / max(v_projUv.w, 1e-5);
        o_color = vec4(texture(u_projTex, uv).rgb * u_color.rgb, u_color.a);
        return;
    }
    vec4 base = u_color * texture(u_mainTex, v_uv);
    if (u_kind == 1) {
        o_color = base;
        return;
    }
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 toLight = -normalize(u_lightDir);
    float ndl = max(dot(n, toLight), 0.0);
    // Sky above, bounce from the floor below: flat-ambient scenes look like cardboard.
    vec3 ambient = u_ambient * (0.8 + 0.3 * n.y);
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 halfway = normalize(toLight + toEye);
    float shininess = mix(12.0, 128.0, u_glossiness);
    float highlight = pow(max(dot(n, halfway), 0.0), shininess) * smoothstep(0.0, 0.2, ndl);
    vec3 lit = base.rgb * (ambient + u_lightColor * ndl) + u_lightColor * highlight * u_specular * (0.08 + 0.4 * u_glossiness);
    o_color = vec4(lit + u_emission * texture(u_mainTex, v_uv).rgb, base.a);
}
)";

} // namespace bd::glsl
