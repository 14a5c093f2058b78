/*
 * Owns one linked GL program, taken from the cache when that has it, otherwise compiled and linked
 * from source and then offered to the cache. Failures surface as SetupError carrying the driver's
 * log. Construction, destruction and assignment over a live program call GL, so they need the
 * context current.
 */
#include "engine/render/gl/GlProgram.h"

#include <utility>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"
#include "engine/render/gl/GlProgramCache.h"

namespace Engine {

namespace {
GLuint Compile(const std::string& name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so a missing log reads as an empty string.
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw SetupError(Format("{0}: {1} shader does not compile: {2}", name,
                                kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log.data()));
    }
    return shader;
}
}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
                     const GlProgramCache* cache) {
    if (cache && (_id = cache->Load(name, vertexSource, fragmentSource)) != 0) return;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // The vertex shader is a bare GL name that nothing frees on unwinding, so it is deleted here
    // before the error passes on.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
#ifndef __EMSCRIPTEN__
    // The hint only affects a later link, so it must come before glLinkProgram.
    if (cache && cache->Enabled())
        glProgramParameteri(_id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // An attached shader is only marked for deletion and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(_id, length, nullptr, log.data());
        // The destructor does not run when a constructor throws, so the program is released by
        // hand.
        glDeleteProgram(_id);
        _id = 0;
        throw SetupError(Format("{0}: shader program does not link: {1}", name, log.data()));
    }
    if (cache) cache->Store(name, vertexSource, fragmentSource, _id);
}

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

// The source is left with 0, which its destructor skips, so the program is deleted once.
GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id) glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

// Reports one recorded error, which may stem from any GL call since the errors were last read, not
// just from `where`.
void CheckGl(const char* where) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        throw SetupError(Format("GL error {0} in {1}", static_cast<unsigned>(error), where));
}

}  // namespace Engine
