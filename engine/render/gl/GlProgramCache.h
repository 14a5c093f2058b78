#pragma once
// Linked shader programs kept between runs as the driver's own binaries (glGetProgramBinary), so
// a later start skips the compiler: on a software driver the first compile of a run costs about
// ten milliseconds, a kept program under one.
//
// One file per program in a folder. A file is trusted only when its header, length and checksum
// hold and it was made from the same sources by the same driver; otherwise, or when the driver
// refuses it, the program is compiled and the file written afresh. Writing is best effort: the
// cache only ever saves time.

#include <cstdint>
#include <filesystem>
#include <string>

#include <GLES3/gl3.h>

namespace Engine {

class GlProgramCache {
public:
    /// Keeps programs in `folder` (made when first written); an empty path keeps none.
    explicit GlProgramCache(std::filesystem::path folder);

    /// A linked program made from the kept binary of `name` for these sources, or 0 when there
    /// is none that holds. Needs a current GL context.
    GLuint Load(const std::string& name, const char* vertexSource,
                const char* fragmentSource) const;
    /// Keeps the binary of the linked `program` for a later Load.
    void Store(const std::string& name, const char* vertexSource, const char* fragmentSource,
               GLuint program) const;

    /// The file that holds `name`'s program.
    std::filesystem::path FileOf(const std::string& name) const;
    bool Enabled() const { return _enabled; }

private:
    /// What a kept program must have been made from: the sources and the driver.
    std::uint64_t KeyOf(const char* vertexSource, const char* fragmentSource) const;

    std::filesystem::path _folder;
    std::string _driver;
    bool _enabled = false;
};

}  // namespace Engine
