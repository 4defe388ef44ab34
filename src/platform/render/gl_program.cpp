/*
 * Builds an OpenGL program from two shader sources: each is compiled on its own, then both are
 * linked. A failure at either stage is logged with the driver's message and leaves the id at 0,
 * which valid() reports as false.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include "platform/log.h"

namespace platform::render {
namespace {

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[1024];
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        log::error(std::string("renderer: shader does not compile: ") + message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) return;
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; they go when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[1024];
        glGetProgramInfoLog(id_, sizeof message, nullptr, message);
        log::error(std::string("renderer: shader does not link: ") + message);
        glDeleteProgram(id_);
        // Back to 0, so that the destructor does not delete the program a second time.
        id_ = 0;
    }
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Gives -1 for a name that is not an active uniform; glUniform calls ignore that location.
int GlProgram::uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace platform::render
