#pragma once
// Draws the interface's canvases over the scene: sprites from the atlas (nine-sliced, filled,
// tinted, faded by opacity groups) and text labels, in one texture and as few draw calls as the
// canvases allow.

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/glm.hpp>

#include "engine/render/Font.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/gl/GlProgram.h"

namespace Engine {

class Image;
class TextLabel;
class UiGraphic;

struct UiVertex {
    glm::vec2 position;  // screen pixels, origin bottom-left
    glm::vec2 uv;
    glm::vec4 color;  // straight alpha
    glm::vec2 local;  // 0..1 across the element's rectangle, y up
    glm::vec2 fill;   // method (0 none, 1 horizontal, 2 vertical, 3 radial), amount
};

class UiRenderer {
public:
    /// Needs a current GL context. `atlas` must hold every font's picture under "font:<name>"
    /// (see AddFont) and be packed; it must outlive the renderer.
    UiRenderer(const SpriteAtlas& atlas, std::map<std::string, Font> fonts, std::string defaultFont,
               const GlProgramCache* cache = nullptr);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Adds a font's picture to an atlas before packing, as a painter that gives it, so the font
    /// can bake while the atlas packs.
    static void AddFont(SpriteAtlas& atlas, const std::string& name, SpriteAtlas::Painter picture);

    /// Draws `graphics` back to front over a screen of `screenSize` pixels; returns draw calls.
    int Draw(const std::vector<UiGraphic*>& graphics, glm::ivec2 screenSize,
             glm::ivec2 origin = {0, 0});
    /// Lays out the quads of `graphics`; returns whether they differ from the last prepared
    /// ones when `compare` (else true).
    bool Prepare(const std::vector<UiGraphic*>& graphics, bool compare);
    /// Draws what Prepare laid out; returns draw calls.
    int Submit(glm::ivec2 screenSize, glm::ivec2 origin);

    /// The vertices of the last Draw, for tests of layout.
    const std::vector<UiVertex>& LastVertices() const { return _vertices; }

private:
    void AddImage(const Image& image);
    void AddText(const TextLabel& label);
    /// One quad: screen corners bottom-left, top-left, top-right, bottom-right; texture
    /// coordinates of its top-left and bottom-right; colours of its top and bottom edges; its
    /// place (0..1, y up) in the element's rectangle, bottom-left and top-right, for fills.
    void AddQuad(const std::array<glm::vec2, 4>& corners, glm::vec2 uvTopLeft,
                 glm::vec2 uvBottomRight, const glm::vec4& colorTop, const glm::vec4& colorBottom,
                 glm::vec2 local0, glm::vec2 local1, glm::vec2 fill);
    void UploadAtlas();
    /// The font of that name (the default one when missing) and its picture in the atlas.
    const Font* FindFont(const std::string& name, const Sprite** page);
    /// A label's glyphs and line widths, laid out once for each text, font and wrap width
    /// while in use.
    struct TextLayout {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> widths;
        std::uint64_t lastUsed = 0;
    };
    const TextLayout& LayoutOf(const Font& font, const std::string& text, float wrapWidth);

    const SpriteAtlas& _atlas;
    struct FontEntry {
        Font font;
        const Sprite* page = nullptr;  // the font's picture in the atlas
    };
    std::map<std::string, FontEntry> _fonts;
    std::string _defaultFont;
    GlProgram _program;
    GLint _screenUniform = -1;
    GLint _atlasUniform = -1;
    GLuint _texture = 0;
    std::uint64_t _uploadedVersion = 0;
    GLuint _vao = 0;
    GLuint _buffer = 0;
    GLsizeiptr _capacity = 0;
    bool _drawn = false;  // the start-up trace's first draw is noted; later frames skip its lock
    std::vector<UiVertex> _vertices;
    std::vector<UiVertex> _previousVertices;
    // By font and wrap width (negative: no wrapping), then text.
    std::map<std::pair<const Font*, float>, std::map<std::string, TextLayout>> _layouts;
    std::uint64_t _frame = 0;
    // Names already reported missing, so a bad name warns once, not every frame.
    std::set<std::string> _reported;
};

}  // namespace Engine
