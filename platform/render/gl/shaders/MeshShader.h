/*
 * GLSL bodies that place a surface's vertices and colour its pixels. A vertex goes through the
 * skin matrix, then the model matrix, then view and projection; the world position in between also
 * feeds the lighting and the shadow lookup. The fragment body declares its inputs under the same
 * #if tests as the vertex body's outputs, so both must be built with equal defines, and a value
 * added to one needs its partner in the other. Texture coordinates are scaled before they are
 * shifted: 0.5 with scale 2 and offset 0.25 becomes 1.25.
 */
#pragma once

namespace bd::glsl {

// Lit, unlit, transparent and projector surfaces, one program per variant: the defines in
// front of both bodies pick it (BD_KIND 0 lit, also for transparent; 1 unlit; 3 projector;
// BD_TEXTURED, BD_SHADOWED). Software OpenGL runs both sides of every branch on every
// pixel, so a path a surface does not take (a second texture, nine shadow taps) is left out
// of its program rather than skipped at run time.
// The vertex body is built after SkinningShader.h's kSkinningVertex (SkinMatrix).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_uvScaleOffset;
uniform mat4 u_projMatrix;
uniform mat4 u_shadowMatrix;  // world to the shadow map's [0, 1] texture and depth space

#if BD_KIND == 0
out vec3 v_worldPos;
out vec3 v_normal;
#endif
#if BD_TEXTURED
out vec2 v_uv;
#endif
#if BD_KIND == 3
out vec4 v_projUv;
#endif
#if BD_SHADOWED
out vec3 v_shadowPos;
#endif

void main()
{
    mat4 skin = SkinMatrix(); // identity unless bones move the mesh
    vec4 local = skin * vec4(a_position, 1.0);
    vec4 world = u_model * local;
#if BD_KIND == 0
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * (mat3(skin) * a_normal);
#endif
#if BD_TEXTURED
    v_uv = a_uv * u_uvScaleOffset.xy + u_uvScaleOffset.zw;
#endif
#if BD_KIND == 3
    // Projector materials sample where the object-space position lands through _ProjMatrix.
    v_projUv = u_projMatrix * local;
#endif
#if BD_SHADOWED
    v_shadowPos = (u_shadowMatrix * world).xyz;
#endif
    gl_Position = u_viewProjection * world;
}
)";

// Sunlight treats points outside the shadow map as lit. Its bias grows from 1.5 texels facing the
// light to 4.5 at grazing angles, which keeps a surface from shadowing itself. With 3 of 9 taps
// lit and strength 0.75 it returns 1 - 0.75 * 6 / 9 = 0.5. That factor dims the diffuse light and
// the highlight, never ambient or emission. Normals are flipped on back faces so both sides light
// properly, and the highlight fades out as ndl falls from 0.2 to 0, so none shows on the side
// turned away. The projector's divisor is held at 1e-5 or more to avoid dividing by zero.
inline constexpr const char* kMeshFragment = R"(
#if BD_KIND == 0
in vec3 v_worldPos;
in vec3 v_normal;
#endif
#if BD_TEXTURED
in vec2 v_uv;
#endif
#if BD_KIND == 3
in vec4 v_projUv;
#endif
#if BD_SHADOWED
in vec3 v_shadowPos;
#endif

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
uniform sampler2D u_shadowMap;
uniform float u_shadowStrength;
uniform float u_shadowTexel;    // one shadow-map texel in [0, 1] units

out vec4 o_color;

#if BD_SHADOWED
// How much of the light reaches this point: 1 lit, 0 in shadow; 3x3 taps soften the edge.
float Sunlight(float ndl)
{
    if (any(lessThan(v_shadowPos, vec3(0.0))) || any(greaterThan(v_shadowPos, vec3(1.0)))) {
        return 1.0;
    }
    float bias = u_shadowTexel * (1.5 + 3.0 * (1.0 - ndl));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            float depth = texture(u_shadowMap, v_shadowPos.xy + vec2(x, y) * u_shadowTexel).r;
            lit += v_shadowPos.z - bias <= depth ? 1.0 : 0.0;
        }
    }
    return mix(1.0, lit / 9.0, u_shadowStrength);
}
#endif

void main()
{
#if BD_KIND == 3
    vec2 uv = v_projUv.xy / max(v_projUv.w, 1e-5);
    o_color = vec4(texture(u_projTex, uv).rgb * u_color.rgb, u_color.a);
#else
#if BD_TEXTURED
    vec4 texel = texture(u_mainTex, v_uv);
#else
    vec4 texel = vec4(1.0);
#endif
    vec4 base = u_color * texel;
#if BD_KIND == 1
    o_color = base;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 toLight = -normalize(u_lightDir);
    float ndl = max(dot(n, toLight), 0.0);
#if BD_SHADOWED
    float sun = Sunlight(ndl);
#else
    float sun = 1.0;
#endif
    // Sky above, bounce from the floor below: flat-ambient scenes look like cardboard.
    vec3 ambient = u_ambient * (0.8 + 0.3 * n.y);
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 halfway = normalize(toLight + toEye);
    float shininess = mix(12.0, 128.0, u_glossiness);
    float highlight = pow(max(dot(n, halfway), 0.0), shininess) * smoothstep(0.0, 0.2, ndl);
    vec3 lit = base.rgb * (ambient + u_lightColor * ndl * sun) +
               u_lightColor * highlight * sun * u_specular * (0.08 + 0.4 * u_glossiness);
    o_color = vec4(lit + u_emission * texel.rgb, base.a);
#endif
#endif
}
)";

} // namespace bd::glsl
