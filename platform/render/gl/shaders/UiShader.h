/*
 * Draws UI quads that carry their own shape data in vertex attributes, so rectangles and text need
 * no uniform change between them. The vertex stage maps pixels to clip space, x = 640 on a
 * 1280-wide screen landing at 0, and passes the rest through. The fragment stage turns a distance,
 * computed or read from the atlas, into alpha.
 */
#pragma once

namespace bd::glsl {

// Screen-space UI: rounded rectangles (with an optional radial fill) and SDF text in
// one batch; v_params.y picks the path per vertex.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position; // pixels, origin bottom-left
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;    // position from the shape's centre (xy), half size (zw)
layout(location = 4) in vec4 a_params;   // corner radius, mode (0 shape, 1 text), edge softness, -
layout(location = 5) in vec4 a_fill;     // radial: amount, start angle, direction, on

uniform vec2 u_screen;

out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
out vec4 v_params;
out vec4 v_fill;

void main()
{
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    v_params = a_params;
    v_fill = a_fill;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// RoundedBox is negative inside and 0 on the edge: half size (50, 20), radius 10 and p = (50, 0)
// give q = (10, -10), so 10 + 0 - 10 = 0. The radius is capped at the shorter half side. A radial
// fill of 0.25 from angle 0 with direction 1 keeps the top-right quarter; an amount of 1 or more
// skips the sector test and its seam. Text has its edge at 0.5.
inline constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_params;
in vec4 v_fill;

uniform sampler2D u_atlas;

out vec4 o_color;

float RoundedBox(vec2 p, vec2 halfSize, float radius)
{
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main()
{
    if (v_params.y > 0.5) {
        float d = texture(u_atlas, v_uv).r;
        float w = max(fwidth(d) * 0.7, 0.004);
        o_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, d));
        return;
    }
    vec2 p = v_shape.xy;
    vec2 halfSize = v_shape.zw;
    float radius = min(v_params.x, min(halfSize.x, halfSize.y));
    float dist = RoundedBox(p, halfSize, radius);
    float alpha = v_params.z > 0.0 ? 1.0 - smoothstep(-v_params.z, v_params.z, dist) : clamp(0.5 - dist, 0.0, 1.0);
    if (v_fill.w > 0.5 && v_fill.x < 1.0) {
        const float TAU = 6.28318531;
        float angle = atan(p.x, p.y); // 0 at the top, growing clockwise
        float along = fract(((angle - v_fill.y) * v_fill.z) / TAU);
        float reach = length(p);
        // Distance in pixels inside the filled sector, for a smooth edge on both sides.
        float inside = min((v_fill.x - along) * TAU * reach, along * TAU * reach + 1.0);
        alpha *= clamp(inside + 0.5, 0.0, 1.0);
    }
    o_color = vec4(v_color.rgb, v_color.a * alpha);
}
)";

} // namespace bd::glsl
