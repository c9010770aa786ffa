#pragma once

namespace bd::glsl {

// First lines of every shader. The bodies use only what GLSL 3.30 core and GLSL ES
// 3.00 share (in/out, layout locations, texture()), so an OpenGL ES 3 build swaps
// this prelude for "#version 300 es\nprecision mediump float;\n" and nothing else.
inline constexpr const char* kPrelude = "#version 330 core\n";
inline constexpr const char* kPreludeEs = "#version 300 es\nprecision mediump float;\nprecision mediump int;\n";

} // namespace bd::glsl
