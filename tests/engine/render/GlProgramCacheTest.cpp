// Compiled shader programs kept between runs: what a later start may trust, and what it must
// compile afresh.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenRun.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlProgramCache.h"
#include "engine/render/gl/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace {

namespace fs = std::filesystem;

// GLSL wants the version directive ahead of everything else but blanks and comments, so the raw
// string opens straight with it.
constexpr const char* PROBE_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
// uColor is used in the output, so it stays an active uniform that can be looked up in a loaded
// program.
constexpr const char* PROBE_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)";
// Same inputs, outputs and uniform as the probe; just the arithmetic differs, so it takes a
// comparison of the sources to tell them apart.
constexpr const char* OTHER_FRAGMENT = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor * 0.5; }
)";

// Read in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the next load reads the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs `body` with a current GL context of the real window back end.
void WithGlContext(const std::function<void()>& body) {
    Testing::TestRuntime rt;
    Engine::SdlOptions options;
    options.videoDriver = "offscreen";
    options.width = 64;
    options.height = 64;
    options.frames = 1;
    options.fixedDt = 1.0f / 60.0f;
    options.renderer.fontsDirectory = KORVANE_ASSETS_DIR "/fonts";
    // The body runs inside the start callback. An ASSERT that fails in it leaves just the body,
    // and the run goes on to its end.
    options.onStart = [&](Engine::Runtime&) { body(); };
    ASSERT_EQ(Engine::SdlPlatform::Run(rt.runtime, options), 0);
}

TEST(GlProgramCache, KeepsLinkedProgramsAndCompilesAfreshWhatItCannotTrust) {
    REQUIRE_OFFSCREEN_GL();
    Testing::TempDir dir;
    WithGlContext([&] {
        const Engine::GlProgramCache cache(dir.Path() / "programs");
        ASSERT_TRUE(cache.Enabled()) << "Mesa offers program binaries";
        const fs::path file = cache.FileOf("probe shader");
        EXPECT_EQ(file.parent_path(), dir.Path() / "programs");
        // Nothing has been stored yet, and 0 is the answer for "no program".
        EXPECT_EQ(cache.Load("probe shader", PROBE_VERTEX, PROBE_FRAGMENT), 0u);

        // Compiled, then kept: a later load gives a linked program with the same uniforms.
        { Engine::GlProgram built("probe shader", PROBE_VERTEX, PROBE_FRAGMENT, &cache); }
        ASSERT_TRUE(fs::exists(file));
        const std::string good = ReadFile(file);
        // Load hands over a GL program that the caller has to delete.
        GLuint kept = cache.Load("probe shader", PROBE_VERTEX, PROBE_FRAGMENT);
        ASSERT_NE(kept, 0u);
        // A location of 0 or more shows that the program is linked and usable, not merely a name.
        EXPECT_GE(glGetUniformLocation(kept, "uColor"), 0);
        glDeleteProgram(kept);
        // Other sources under the same name are not this program.
        EXPECT_EQ(cache.Load("probe shader", PROBE_VERTEX, OTHER_FRAGMENT), 0u);

        // A binary the checksum vouches for but the driver refuses (checksum over the binary
        // after the 32-byte header, at byte 16).
        std::string refused = good;
        // Starts behind the header and changes every seventh byte, so the length and the header
        // fields stay as they were.
        for (std::size_t i = 32; i < refused.size(); i += 7)
            refused[i] = static_cast<char>(refused[i] ^ 0x5A);
        std::uint64_t sum = 14695981039346656037ull;
        // The sum is taken over the changed bytes, so the cache's own check passes and the driver
        // is the one left to refuse. The cast to unsigned char matters: a negative char would be
        // sign-extended and alter the upper bits as well.
        for (std::size_t i = 32; i < refused.size(); ++i)
            sum = (sum ^ static_cast<unsigned char>(refused[i])) * 1099511628211ull;
        // Fills bytes 16 to 23, which is still inside the 32-byte header.
        std::memcpy(refused.data() + 16, &sum, sizeof sum);

        std::string flipped = good;
        flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 1);
        // Each entry replaces the whole file. "not ours" has the length of the good file, so its
        // size alone does not give it away, and "longer than it says" keeps the good bytes intact
        // in front of the extra ones.
        const std::pair<const char*, std::string> untrusted[] = {
            {"empty", ""},
            {"cut short", good.substr(0, good.size() - 9)},
            {"header only", good.substr(0, 32)},
            {"one bit flipped", flipped},
            {"not ours", std::string(good.size(), 'x')},
            {"longer than it says", good + "tail"},
            {"refused by the driver", refused},
        };
        for (const auto& [what, bytes] : untrusted) {
            WriteFile(file, bytes);
            EXPECT_EQ(cache.Load("probe shader", PROBE_VERTEX, PROBE_FRAGMENT), 0u) << what;
            // A refused binary must not leave a GL error behind for whichever code asks next.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
            // Building compiles and writes a good file again.
            { Engine::GlProgram built("probe shader", PROBE_VERTEX, PROBE_FRAGMENT, &cache); }
            // Loads again to show that the build above replaced the bad file; otherwise the same
            // bytes would be refused once more.
            GLuint again = cache.Load("probe shader", PROBE_VERTEX, PROBE_FRAGMENT);
            EXPECT_NE(again, 0u) << what;
            // Harmless if the load failed, as GL ignores a program name of 0.
            glDeleteProgram(again);
        }

        // A folder that cannot be made costs nothing but the time.
        WriteFile(dir.Path() / "blocked", "a file where the folder would be");
        // The parent of this folder is a plain file, so the folder cannot be created. Building
        // must still succeed, just without keeping the result.
        const Engine::GlProgramCache blocked(dir.Path() / "blocked" / "programs");
        EXPECT_NO_THROW(
            { Engine::GlProgram built("probe shader", PROBE_VERTEX, PROBE_FRAGMENT, &blocked); });
        // An empty path switches the cache off.
        EXPECT_FALSE(Engine::GlProgramCache(fs::path()).Enabled());
    });
}

// The renderer keeps its programs in the data directory, and a start that finds them draws the
// same picture as the one that compiled them.
TEST(GlProgramCache, TheRendererKeepsItsProgramsAndDrawsTheSameWithThem) {
    REQUIRE_OFFSCREEN_GL();
    // Outlives both runs below, so the second finds what the first one stored.
    Testing::TempDir data;
    auto build = [](Engine::Scene& scene) {
        auto& camera = scene.CreateGameObject("Camera");
        camera.GetTransform().SetPosition({0, 6, -6});
        // From (0, 6, -6), looking down at 45 degrees, the view runs through the origin, where the
        // box stands.
        camera.GetTransform().SetEulerAngles({45, 0, 0});
        camera.AddComponent<Engine::Camera>();
        auto& box = scene.CreateGameObject("Box");
        box.AddComponent<Engine::MeshRenderer>(
            Engine::MeshFactory::Shared(Engine::PrimitiveKind::Box),
            std::make_shared<Engine::Material>(glm::vec4(0.9f, 0.2f, 0.1f, 1)));
        auto& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<Engine::Canvas>().RootRect();
        auto& title = scene.CreateGameObject("Title", &canvas);
        title.AddComponent<Engine::UiRect>().SetSizeDelta({200, 60});
        title.AddComponent<Engine::TextLabel>("KEPT").SetFontSize(48);
    };
    // Kept outside the two blocks, as each block destroys its runtime before the pictures are
    // compared.
    Engine::PixelBuffer first, second;
    {
        Testing::TestRuntime rt(data.Path());
        auto result = Testing::RunOffscreen(rt, build, 2, {160, 160});
        ASSERT_EQ(result.exitCode, 0);
        first = result.picture;
    }
    const fs::path folder = data.Path() / Engine::Renderer::PROGRAM_CACHE_FOLDER;
    std::size_t files = 0;
    // Throws if the folder does not exist, so a renderer that stored nothing fails the test here.
    for (const auto& entry : fs::directory_iterator(folder))
        files += entry.path().extension() == ".bin";
    EXPECT_EQ(files, 4u) << "mesh, sky, blob shadow and interface";
    {
        // A new runtime over the same data directory stands for a later start of the game.
        Testing::TestRuntime rt(data.Path());
        auto result = Testing::RunOffscreen(rt, build, 2, {160, 160});
        ASSERT_EQ(result.exitCode, 0);
        second = result.picture;
    }
    // Compared byte for byte, with no tolerance: a stored program has to draw exactly what the
    // freshly compiled one drew.
    EXPECT_EQ(first.Bytes(), second.Bytes());
}

}  // namespace
