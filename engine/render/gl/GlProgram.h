#pragma once
// A linked GLSL ES 3.00 shader program; the text is what OpenGL ES 3.0 and WebGL2 both accept.

#include <string>

#include <GLES3/gl3.h>

namespace Engine {

class GlProgramCache;

class GlProgram {
public:
    GlProgram() = default;
    /// Compiles and links; throws SetupError with the driver's log on failure. `name` is for
    /// messages and names the program in `cache`, which gives the program when it keeps a good
    /// one and keeps what was compiled otherwise.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource,
              const GlProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _id; }
    void Use() const { glUseProgram(_id); }
    /// -1 when the program has no such (active) uniform.
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

/// Throws SetupError naming `where` when GL has recorded an error.
void CheckGl(const char* where);
/// The same in development builds only, for every frame's drawing: asking for GL's error waits
/// for the driver (in a browser, a round trip to its GPU process).
inline void CheckGlInDevelopment([[maybe_unused]] const char* where) {
#ifndef NDEBUG
    CheckGl(where);
#endif
}

}  // namespace Engine
