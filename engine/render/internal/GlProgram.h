#pragma once
#include <string>

#include "engine/render/internal/Gl.h"

namespace engine::render_detail
{

/// A linked vertex + fragment shader program (needs its context current while alive).
class GlProgram
{
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    /// Deletes the program.
    void Release();
    void Use() const { glUseProgram(m_id); }
    /// Location of a uniform (-1 when the shader does not use it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_id, name); }
    GLuint Id() const { return m_id; }

private:
    GLuint m_id = 0;
};

} // namespace engine::render_detail
