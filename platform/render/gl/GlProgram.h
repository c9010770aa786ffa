#pragma once
#include <epoxy/gl.h>

#include <string>

namespace bd {

// A linked GLSL program built from the shared prelude plus a vertex and a fragment
// body. Failing to compile or link leaves it invalid and puts the driver's log,
// naming the stage, in error().
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexBody, const char* fragmentBody);
    bool valid() const { return program_ != 0; }
    const std::string& error() const { return error_; }
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

private:
    GLuint Compile(GLenum stage, const char* body);

    std::string name_;
    GLuint program_ = 0;
    std::string error_;
};

} // namespace bd
