/*
 * Compiles a vertex and a fragment shader and links them into one program, passing the driver's
 * log back on failure. Build drops the previous program before compiling, so after a failed
 * rebuild the object holds id 0 rather than the old program.
 */
#include "engine/render/internal/GlProgram.h"

#include <cstring>
#include <vector>

namespace engine::render_detail
{
namespace
{

GLuint Compile(GLenum type, const char* source, std::string& error)
{
    GLuint s = glCreateShader(type);
#ifdef METRO_GL_ES
    // The sources are GLSL 3.30; ES 3.00 takes them after a new first line and a float precision.
    const char* body = std::strchr(source, '\n');
    // Everything up to the first newline is dropped, so a source must have its #version alone on
    // the first line.
    const char* parts[] = {"#version 300 es\nprecision highp float;\n", body ? body + 1 : source};
    glShaderSource(s, 2, parts, nullptr);
#else
    glShaderSource(s, 1, &source, nullptr);
#endif
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so an empty log still reads as a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}

} // namespace

GlProgram::~GlProgram()
{
    Release();
}

void GlProgram::Release()
{
    // Clearing the id afterwards makes repeated calls harmless, including the one from the
    // destructor.
    if (m_id) glDeleteProgram(m_id);
    m_id = 0;
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error)
{
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs)
    {
        glDeleteShader(vs);
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // Attached shaders are merely marked for deletion here and go away with the program, so this
    // is right whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    // Comes after the log is read, since the log belongs to the program.
    Release();
    return false;
}

} // namespace engine::render_detail
