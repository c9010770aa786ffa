/*
 * Compiles the two stages, links them and keeps the program name only if every step succeeds. Each
 * failure path deletes the GL objects made so far and leaves the driver's message in error_, so a
 * false result from Build needs no cleanup by the caller.
 */
#include "platform/render/gl/GlProgram.h"

#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/shaders/GlslPrelude.h"

namespace bd {

GlProgram::~GlProgram()
{
    // GL calls need a living context, and a program object can outlast it; the context's end frees
    // the GL name anyway.
    if (program_ != 0 && GlResources::contextAlive()) {
        glDeleteProgram(program_);
    }
}

GLuint GlProgram::Compile(GLenum stage, const char* body)
{
    const GLuint shader = glCreateShader(stage);
    // GL joins the strings in this order, so the body can use what the prelude declares.
    const char* sources[] = {glsl::kPrelude, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error_ = "shader '" + name_ + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 ") does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody)
{
    name_ = name;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody);
    if (vs == 0) {
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error_ = "shader '" + name_ + "' does not link: " + log;
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

} // namespace bd
