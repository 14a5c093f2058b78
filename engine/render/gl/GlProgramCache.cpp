/*
 * Reads and writes linked GL programs as files made of a fixed header followed by the driver's
 * binary. The constructor asks the driver whether it offers any binary format and, if so, records
 * its identity strings, which KeyOf mixes with both shader sources into the key that Store writes
 * and Load compares. Load answers 0 for any mismatch, which tells the caller to compile, and Store
 * gives up quietly when the driver or the disk refuses. Under Emscripten the cache stays disabled.
 */
#include "engine/render/gl/GlProgramCache.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Hash.h"

namespace Engine {

namespace {

constexpr char PROGRAM_MAGIC[8] = {'K', 'V', 'P', 'R', 'O', 'G', '0', '1'};

/// The file's header, then the driver's binary.
struct KeptProgramHeader {
    // The struct is copied to and from the file byte for byte, so its layout is the file format: 8
    // + 8 + 8 + 4 + 4 = 32 bytes. Change the magic along with any field, or older files would be
    // read in the new layout.
    char magic[8];
    std::uint64_t key;
    std::uint64_t checksum;  // of the binary
    std::uint32_t format;
    std::uint32_t length;
};

#ifndef __EMSCRIPTEN__  // WebGL has no program binaries
std::string GlString(GLenum which) {
    const auto* text = reinterpret_cast<const char*>(glGetString(which));
    return text ? text : "";
}

/// Forgets errors a refused binary left, so later checks see only their own.
void ClearGlErrors() {
    // The bound ends the loop even if glGetError keeps reporting an error, as it can without a
    // working context.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

#endif

}  // namespace

GlProgramCache::GlProgramCache(std::filesystem::path folder) : _folder(std::move(folder)) {
#ifndef __EMSCRIPTEN__
    // Stays 0 when the query fails, which leaves the cache disabled.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    ClearGlErrors();
    _enabled = !_folder.empty() && formats > 0;
    if (_enabled)
        _driver = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION) +
                  '\n' + GlString(GL_SHADING_LANGUAGE_VERSION);
#endif
}

std::filesystem::path GlProgramCache::FileOf(const std::string& name) const {
    std::string file;
    // Names that differ only in punctuation share a file: "a b" and "a.b" both give "a-b.bin". The
    // cast matters because isalnum is undefined for negative values.
    for (char c : name)
        file += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return _folder / (file + ".bin");
}

std::uint64_t GlProgramCache::KeyOf(const char* vertexSource, const char* fragmentSource) const {
    std::uint64_t key = Fnv1a(_driver.data(), _driver.size());
    // The + 1 hashes the terminating zero too, so the sources "ab" and "c" give different input
    // from "a" and "bc".
    key = Fnv1a(vertexSource, std::strlen(vertexSource) + 1, key);
    return Fnv1a(fragmentSource, std::strlen(fragmentSource) + 1, key);
}

GLuint GlProgramCache::Load(const std::string& name, const char* vertexSource,
                            const char* fragmentSource) const {
#ifdef __EMSCRIPTEN__
    (void)name, (void)vertexSource, (void)fragmentSource;
    return 0;
#else
    if (!_enabled) return 0;
    std::ifstream in(FileOf(name), std::ios::binary);
    if (!in) return 0;
    const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    KeptProgramHeader header;
    if (file.size() < sizeof header) return 0;
    std::memcpy(&header, file.data(), sizeof header);
    const char* binary = file.data() + sizeof header;
    // The order matters: the length is compared before the checksum, which reads header.length
    // bytes and would otherwise run past the buffer.
    if (std::memcmp(header.magic, PROGRAM_MAGIC, sizeof PROGRAM_MAGIC) != 0 ||
        header.length != file.size() - sizeof header ||
        header.key != KeyOf(vertexSource, fragmentSource) ||
        header.checksum != Fnv1a(binary, header.length))
        return 0;
    GLuint program = glCreateProgram();
    // The driver may still refuse a binary whose checksum holds, so the link status decides.
    glProgramBinary(program, header.format, binary, static_cast<GLsizei>(header.length));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ClearGlErrors();
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
#endif
}

void GlProgramCache::Store(const std::string& name, const char* vertexSource,
                           const char* fragmentSource, GLuint program) const {
#ifdef __EMSCRIPTEN__
    (void)name, (void)vertexSource, (void)fragmentSource, (void)program;
#else
    if (!_enabled) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    ClearGlErrors();
    if (written <= 0) return;
    KeptProgramHeader header;
    std::memcpy(header.magic, PROGRAM_MAGIC, sizeof PROGRAM_MAGIC);
    header.key = KeyOf(vertexSource, fragmentSource);
    header.format = format;
    header.length = static_cast<std::uint32_t>(written);
    header.checksum = Fnv1a(binary.data(), header.length);
    // Written beside and renamed over, so a reader never meets half a file.
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    const std::filesystem::path file = FileOf(name);
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        // The block closes the stream before the rename below.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(binary.data(), header.length);
        if (!out) {
            out.close();
            std::filesystem::remove(partial, ec);
            return;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) std::filesystem::remove(partial, ec);
#endif
}

}  // namespace Engine
