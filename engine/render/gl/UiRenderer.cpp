/*
 * Draws the interface as one list of textured triangles from a single atlas that holds both
 * sprites and font pages. Prepare walks the graphics in order, and AddImage and AddText turn each
 * into quads through AddQuad; Submit uploads the list and draws it with one call. List order is
 * paint order, as there is no depth test. Text layouts are cached between frames, and the atlas is
 * uploaded again when its version changes. Submit draws what the last Prepare built, so Prepare
 * comes first.
 */
#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace Engine {

namespace {

// Positions are in pixels from the bottom-left corner and are mapped to the -1 to 1 clip range: on
// a screen 800 wide, x = 600 gives 600 / 800 * 2 - 1 = 0.5. The other attributes pass through to
// the fragment shader.
constexpr const char* VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vFill = aFill;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vFill.x carries the fill method and vFill.y the filled share. Method 0 draws everything, 1 cuts
// from the left, 2 from the bottom and 3 by angle; adding 0.5 before the cast rounds the
// interpolated float back to its whole number. For method 3, the middle of the right edge lies at
// a quarter turn, so a share of 0.25 leaves the top right quarter.
constexpr const char* FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vFill;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
    int method = int(vFill.x + 0.5);
    if (method == 1 && vLocal.x > vFill.y) discard;
    if (method == 2 && vLocal.y > vFill.y) discard;
    if (method == 3) {
        // Clockwise from the top.
        vec2 d = vLocal - 0.5;
        float a = atan(d.x, d.y) / 6.28318530718;
        if (a < 0.0) a += 1.0;
        if (a > vFill.y) discard;
    }
    // The atlas is premultiplied; so is what we write.
    oColor = texture(uAtlas, vUv) * vec4(vColor.rgb * vColor.w, vColor.w);
}
)";

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// AddFont stores a font's page under this name and the constructor looks it up by it, so both must
// go through here.
std::string FontSpriteName(const std::string& font) {
    return "font:" + font;
}

/// Maps rectangle-local canvas units (x right, y down from the top-left corner) to the screen.
struct RectMapping {
    glm::vec2 topLeft;
    glm::vec2 axisX;  // screen pixels per canvas unit to the right
    glm::vec2 axisY;  // screen pixels per canvas unit downwards
    glm::vec2 size;   // canvas units

    // The axes are measured between transformed corners, so they carry the rotation and scale of
    // the whole parent chain. A rectangle 200 units wide whose top edge spans 300 pixels gets an
    // axisX 1.5 pixels long.
    static RectMapping Of(const UiRect& rect) {
        // One walk up the parents for the matrix, rather than one per corner.
        const UiBox box = rect.LocalBox();
        const glm::mat4 world = rect.Owner().GetTransform().LocalToWorldMatrix();
        auto at = [&](float x, float y) { return glm::vec2(world * glm::vec4(x, y, 0.0f, 1.0f)); };
        RectMapping m;
        m.size = box.Size();
        // The box has y up, so its top edge is at max.y, while the mapping counts y downwards from
        // there.
        m.topLeft = at(box.min.x, box.max.y);
        if (m.size.x > 0.0f && m.size.y > 0.0f) {
            m.axisX = (at(box.max.x, box.max.y) - m.topLeft) / m.size.x;
            m.axisY = (at(box.min.x, box.min.y) - m.topLeft) / m.size.y;
        } else {
            // A side of zero length gives no direction to measure and would divide by zero. The
            // axes then come from the canvas factor and the rectangle's own scale, without
            // rotation, so text on an empty rectangle still has a size.
            const Canvas* canvas = rect.Owner().GetComponentInParent<Canvas>();
            float scale = canvas ? canvas->ScaleFactor() : 1.0f;
            glm::vec3 s = rect.LocalScale();
            m.axisX = glm::vec2(scale * s.x, 0.0f);
            m.axisY = glm::vec2(0.0f, -scale * s.y);
        }
        return m;
    }
    glm::vec2 At(float x, float y) const { return topLeft + axisX * x + axisY * y; }
    /// Fractions of the rectangle, y up, for fills.
    glm::vec2 Local(float x, float y) const {
        // An empty side yields 0 instead of a division by zero.
        return {size.x > 0 ? x / size.x : 0.0f, size.y > 0 ? 1.0f - y / size.y : 0.0f};
    }
};

}  // namespace

UiRenderer::UiRenderer(const SpriteAtlas& atlas, std::map<std::string, Font> fonts,
                       std::string defaultFont, const GlProgramCache* cache)
    : _atlas(atlas),
      _defaultFont(std::move(defaultFont)),
      _program("interface", VERTEX, FRAGMENT, cache) {
    // FindFont falls back to this font without a further check, so it has to exist from the start.
    if (!fonts.count(_defaultFont))
        throw SetupError("UiRenderer: the default font '" + _defaultFont + "' is not loaded");
    for (auto& [name, font] : fonts) {
        const Sprite* page = _atlas.Find(FontSpriteName(name));
        if (!page)
            throw SetupError("UiRenderer: the atlas lacks the picture of font '" + name + "'");
        // The page sprite is kept by pointer and read again for each text drawn.
        _fonts.emplace(name, FontEntry{std::move(font), page});
    }
    glGenTextures(1, &_texture);
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glEnableVertexAttribArray(0);
    // The attribute locations, component counts and order must match the inputs declared in
    // VERTEX.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          Offset(offsetof(UiVertex, fill)));
    glBindVertexArray(0);
    _screenUniform = _program.Uniform("uScreen");
    _atlasUniform = _program.Uniform("uAtlas");
    // Needs the texture name generated above, and fails if the atlas has not been packed before
    // the renderer is built.
    UploadAtlas();
    CheckGl("UiRenderer setup");
}

// Needs the GL context that owns these objects to be current.
UiRenderer::~UiRenderer() {
    glDeleteTextures(1, &_texture);
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_buffer);
}

void UiRenderer::AddFont(SpriteAtlas& atlas, const std::string& name,
                         SpriteAtlas::Painter picture) {
    atlas.Add(FontSpriteName(name), std::move(picture));
}

// Runs once from the constructor and again from Submit whenever the atlas version has moved on. An
// unpacked atlas throws before the old texture is touched.
void UiRenderer::UploadAtlas() {
    const PixelBuffer& pixels = _atlas.Pixels();
    if (pixels.Empty()) throw SetupError("UiRenderer: the sprite atlas has not been packed");
    // Storage for every level at once: level by level, Mesa's software renderer reallocated and
    // cleared the texture as levels arrived. Its size is fixed, so a repacked atlas gets a new
    // texture.
    if (_uploadedVersion != 0) {
        glDeleteTextures(1, &_texture);
        glGenTextures(1, &_texture);
    }
    // Counts the halvings of the longer side down to 1, plus the full size: 1024 x 512 gives 11
    // levels.
    int levelCount = 1;
    for (int size = std::max(pixels.Width(), pixels.Height()); size > 1; size /= 2)
        ++levelCount;
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexStorage2D(GL_TEXTURE_2D, levelCount, GL_RGBA8, pixels.Width(), pixels.Height());
    // Rows of four-byte pixels always fit this alignment. It is set explicitly because the value
    // is global GL state that other uploads may have changed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.Width(), pixels.Height(), GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.Bytes().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The atlas brings its smaller levels when it was packed with them: Mesa's software renderer
    // takes 150-200 ms to make them for a 2048 x 2048 atlas, the atlas's packing a tenth of that.
    const std::vector<PixelBuffer>& levels = _atlas.Mipmaps();
    // levels[0] is texture level 1, since level 0 is the full picture. The second condition stops
    // at the allocated levels, as writing past them is a GL error.
    for (std::size_t i = 0; i < levels.size() && static_cast<int>(i) + 1 < levelCount; ++i)
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), 0, 0, levels[i].Width(),
                        levels[i].Height(), GL_RGBA, GL_UNSIGNED_BYTE, levels[i].Bytes().data());
    if (levels.empty()) glGenerateMipmap(GL_TEXTURE_2D);
    // Prepare and Submit compare against this to notice a repacked atlas.
    _uploadedVersion = _atlas.Version();
}

// Never returns null: an empty or unknown name ends at the default font, whose presence the
// constructor has checked.
const Font* UiRenderer::FindFont(const std::string& name, const Sprite** page) {
    auto it = _fonts.find(name.empty() ? _defaultFont : name);
    if (it == _fonts.end()) {
        // insert reports true only for a new entry, so each missing font is logged once rather
        // than every frame. The prefix keeps it apart from a missing sprite of the same name in
        // the same set.
        if (_reported.insert("font:" + name).second)
            Log::Warning("[Renderer] no font '" + name + "': text drawn in " + _defaultFont);
        it = _fonts.find(_defaultFont);
    }
    *page = it->second.page;
    return &it->second.font;
}

// Layouts are cached by font, wrap width and text, in the font's own pixels. Font size, colour and
// alignment are applied later in AddText, so changing a colour costs no new layout. A negative
// wrapWidth means no wrapping. The reference is meant for immediate use, as Prepare later drops
// old entries.
const UiRenderer::TextLayout& UiRenderer::LayoutOf(const Font& font, const std::string& text,
                                                   float wrapWidth) {
    auto& texts = _layouts[{&font, wrapWidth}];
    auto it = texts.find(text);
    if (it == texts.end()) {
        TextLayout layout;
        const std::string wrapped = wrapWidth >= 0.0f ? font.Wrap(text, wrapWidth) : text;
        layout.glyphs = font.Layout(wrapped);
        layout.widths = font.LineWidths(wrapped);
        it = texts.emplace(text, std::move(layout)).first;
    }
    it->second.lastUsed = _frame;
    return it->second;
}

// Corners come in the order bottom left, top left, top right, bottom right. local0 belongs to the
// bottom left and local1 to the top right, with y up, whereas the texture coordinates run
// downwards from the top left.
void UiRenderer::AddQuad(const std::array<glm::vec2, 4>& c, glm::vec2 uvTopLeft,
                         glm::vec2 uvBottomRight, const glm::vec4& colorTop,
                         const glm::vec4& colorBottom, glm::vec2 local0, glm::vec2 local1,
                         glm::vec2 fill) {
    UiVertex bl{c[0], {uvTopLeft.x, uvBottomRight.y}, colorBottom, local0, fill};
    UiVertex tl{c[1], uvTopLeft, colorTop, {local0.x, local1.y}, fill};
    UiVertex tr{c[2], {uvBottomRight.x, uvTopLeft.y}, colorTop, local1, fill};
    UiVertex br{c[3], uvBottomRight, colorBottom, {local1.x, local0.y}, fill};
    // Two triangles sharing the diagonal from bottom left to top right, written out as six
    // vertices because Submit draws without an index buffer.
    _vertices.insert(_vertices.end(), {bl, tl, tr, bl, tr, br});
}

// Appends up to nine quads for one image, or nothing when it has no rectangle, is fully
// transparent or is filled to zero.
void UiRenderer::AddImage(const Image& image) {
    const UiRect* rect = image.Rect();
    if (!rect) return;
    // An image without a sprite name is a plain coloured rectangle, drawn from the atlas's white
    // sprite.
    const Sprite* sprite =
        _atlas.Find(image.Sprite().empty() ? SpriteAtlas::WHITE : image.Sprite());
    if (!sprite) {
        if (_reported.insert(image.Sprite()).second)
            Log::Warning("[Renderer] no sprite '" + image.Sprite() +
                         "' in the atlas: drawn as a plain rectangle");
        sprite = _atlas.Find(SpriteAtlas::WHITE);
    }
    glm::vec4 color = image.Color();
    color.w = image.EffectiveAlpha();
    if (color.w <= 0.0f) return;
    const RectMapping map = RectMapping::Of(*rect);
    glm::vec2 fill(0.0f);
    if (image.Type() == ImageType::Filled) {
        if (image.FillAmount() <= 0.0f) return;
        // The enum value is moved up by one because the shader takes 0 as no fill at all.
        fill = {static_cast<float>(image.Method()) + 1.0f, image.FillAmount()};
    }
    // Nine slices; without borders the middle slice is the whole sprite.
    const glm::vec2 atlasSize(_atlas.Pixels().Width(), _atlas.Pixels().Height());
    glm::vec4 border = sprite->border;  // left, bottom, right, top: sprite pixels = canvas units
    // Borders wider than the rectangle are shrunk in proportion so that they do not cross: 20 + 20
    // units in a width of 30 gives 0.75, so each side takes 15 and the middle column vanishes.
    float shrinkX = border.x + border.z > map.size.x && border.x + border.z > 0
                        ? map.size.x / (border.x + border.z)
                        : 1.0f;
    float shrinkY = border.y + border.w > map.size.y && border.y + border.w > 0
                        ? map.size.y / (border.y + border.w)
                        : 1.0f;
    const float xs[4] = {0.0f, border.x * shrinkX, map.size.x - border.z * shrinkX, map.size.x};
    // Rows run from the top down, so the top border (w) comes first and the bottom one (y) last.
    const float ys[4] = {0.0f, border.w * shrinkY, map.size.y - border.y * shrinkY, map.size.y};
    // Texture coordinates use the full border even when the drawn one is shrunk, so the corner art
    // is squeezed rather than cut off.
    const float us[4] = {sprite->uvMin.x, sprite->uvMin.x + border.x / atlasSize.x,
                         sprite->uvMax.x - border.z / atlasSize.x, sprite->uvMax.x};
    const float vs[4] = {sprite->uvMin.y, sprite->uvMin.y + border.w / atlasSize.y,
                         sprite->uvMax.y - border.y / atlasSize.y, sprite->uvMax.y};
    const bool sliced = border != glm::vec4(0.0f);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Without borders the indices 0 and 3 span the whole sprite, and the loop returns
            // after that one quad.
            int c0 = sliced ? col : 0, c1 = sliced ? col + 1 : 3;
            int r0 = sliced ? row : 0, r1 = sliced ? row + 1 : 3;
            // Skips slices without area, such as those of a zero border, a squeezed-out middle or
            // an empty rectangle.
            if (xs[c1] <= xs[c0] || ys[r1] <= ys[r0]) continue;
            std::array<glm::vec2, 4> corners = {map.At(xs[c0], ys[r1]), map.At(xs[c0], ys[r0]),
                                                map.At(xs[c1], ys[r0]), map.At(xs[c1], ys[r1])};
            // The local coordinates are fractions of the whole rectangle, not of the slice, so a
            // partial fill runs across the slices as if they were one picture.
            AddQuad(corners, {us[c0], vs[r0]}, {us[c1], vs[r1]}, color, color,
                    map.Local(xs[c0], ys[r1]), map.Local(xs[c1], ys[r0]), fill);
            if (!sliced) return;
        }
    }
}

// Works in canvas units from the rectangle's top left and appends one quad per visible glyph, with
// eight more behind each when there is an outline. Nothing is clipped, so long text runs past the
// rectangle.
void UiRenderer::AddText(const TextLabel& label) {
    const UiRect* rect = label.Rect();
    if (!rect || label.Text().empty()) return;
    const float alpha = label.EffectiveAlpha();
    if (alpha <= 0.0f) return;
    const Sprite* page = nullptr;
    const Font* font = FindFont(label.Font(), &page);
    const RectMapping map = RectMapping::Of(*rect);
    // Converts font pixels to canvas units: a font of 48 pixels shown at size 24 gives 0.5.
    const float scale = label.FontSize() / font->PixelHeight();
    const float lineHeight = (font->PixelHeight() + font->LineGap()) * scale;
    const TextLayout& layout =
        LayoutOf(*font, label.Text(), label.Wrapping() ? map.size.x / scale : -1.0f);
    const std::vector<float>& widths = layout.widths;
    // The last line has no gap below it. With a pixel height of 40, a gap of 10 and scale 0.5,
    // lines are 25 apart and three of them make 75 - 5 = 70 units; centred in a height of 100,
    // they start at 15.
    const float block = static_cast<float>(widths.size()) * lineHeight - font->LineGap() * scale;
    float top = 0.0f;
    // Text taller than its rectangle gets a negative top and sticks out equally above and below.
    if (label.AlignV() == TextAlignV::Middle) top = (map.size.y - block) * 0.5f;
    if (label.AlignV() == TextAlignV::Bottom) top = map.size.y - block;
    glm::vec4 base = label.Color();
    base.w = alpha;
    const glm::vec2 atlasSize(_atlas.Pixels().Width(), _atlas.Pixels().Height());
    // Glyph boxes are relative to the font's page, so the page's place in the atlas is added to
    // get texture coordinates.
    const glm::vec2 pageOrigin = glm::vec2(page->offset);
    const std::vector<PlacedGlyph>& glyphs = layout.glyphs;

    // One glyph's quad, moved by `offset` canvas units; `shade` colours its top and bottom.
    auto addGlyph = [&](const PlacedGlyph& placed, glm::vec2 offset, auto&& shade) {
        const Glyph& g = *placed.glyph;
        // Glyphs without pixels, such as a space, need no quad; their advance is already in the
        // other glyphs' positions.
        if (g.pixelMax.x <= g.pixelMin.x || g.pixelMax.y <= g.pixelMin.y) return;
        // Alignment goes line by line, using the width of the line this glyph stands in.
        float width = widths[static_cast<std::size_t>(placed.line)] * scale;
        float left = 0.0f;
        if (label.AlignH() == TextAlignH::Center) left = (map.size.x - width) * 0.5f;
        if (label.AlignH() == TextAlignH::Right) left = map.size.x - width;
        float x0 = left + placed.topLeft.x * scale + offset.x;
        float y0 = top + placed.topLeft.y * scale + offset.y;
        float x1 = x0 + static_cast<float>(g.pixelMax.x - g.pixelMin.x) * scale;
        float y1 = y0 + static_cast<float>(g.pixelMax.y - g.pixelMin.y) * scale;
        std::array<glm::vec2, 4> corners = {map.At(x0, y1), map.At(x0, y0), map.At(x1, y0),
                                            map.At(x1, y1)};
        glm::vec2 uv0 = (pageOrigin + glm::vec2(g.pixelMin)) / atlasSize;
        glm::vec2 uv1 = (pageOrigin + glm::vec2(g.pixelMax)) / atlasSize;
        // The shade is taken at the quad's top and bottom edges and the GPU blends between them. A
        // fill of zero means the shader discards nothing.
        AddQuad(corners, uv0, uv1, shade(placed, y0), shade(placed, y1), map.Local(x0, y1),
                map.Local(x1, y0), glm::vec2(0.0f));
    };

    // The outline: every glyph first in the outline colour, pushed round a ring.
    if (label.OutlineWidth() > 0.0f) {
        glm::vec4 rim = label.OutlineColor();
        // The outline fades with the label, on top of its own transparency.
        rim.w *= alpha;
        constexpr int RING = 8;
        // Eight copies stand 45 degrees apart; k = 2, for example, moves the glyphs straight down
        // by the outline width. They all go in before the text itself, so one letter's outline
        // cannot cover its neighbour's face.
        for (int k = 0; k < RING; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / RING;
            const glm::vec2 offset =
                label.OutlineWidth() * glm::vec2(std::cos(angle), std::sin(angle));
            for (const PlacedGlyph& placed : glyphs)
                addGlyph(placed, offset, [&](const PlacedGlyph&, float) { return rim; });
        }
    }
    for (const PlacedGlyph& placed : glyphs)
        addGlyph(placed, glm::vec2(0.0f), [&](const PlacedGlyph& p, float y) {
            if (!label.GradientEnabled()) return base;
            float lineTop = top + static_cast<float>(p.line) * lineHeight;
            // The gradient restarts on each line and spans one font size: at size 20, a point 5
            // units below the line's top gets t = 0.25. The clamp holds the end colours for glyph
            // parts reaching beyond that span.
            float t = std::clamp((y - lineTop) / label.FontSize(), 0.0f, 1.0f);
            glm::vec4 mixed = glm::mix(label.GradientTop(), label.GradientBottom(), t);
            // The gradient is tinted by the label's colour, while the transparency comes from the
            // gradient and the effective alpha.
            return glm::vec4(glm::vec3(mixed) * glm::vec3(label.Color()), mixed.w * alpha);
        });
}

// For callers that draw every frame; those that want to skip unchanged frames call Prepare with
// compare and then Submit themselves.
int UiRenderer::Draw(const std::vector<UiGraphic*>& graphics, glm::ivec2 screenSize,
                     glm::ivec2 origin) {
    Prepare(graphics, false);
    return Submit(screenSize, origin);
}

// Rebuilds the vertex list without GL calls. With compare it returns whether the list or the atlas
// differs from before; otherwise it returns true.
bool UiRenderer::Prepare(const std::vector<UiGraphic*>& graphics, bool compare) {
    FrameProfile::Scope layout(FramePart::InterfaceLayout);
    ++_frame;
    // Keeps the last list for the comparison and recycles the older one's memory.
    std::swap(_vertices, _previousVertices);
    _vertices.clear();
    for (const UiGraphic* g : graphics) {
        // Both kinds are final classes: their type names them.
        if (typeid(*g) == typeid(Image))
            AddImage(static_cast<const Image&>(*g));
        else if (typeid(*g) == typeid(TextLabel))
            AddText(static_cast<const TextLabel&>(*g));
    }
    // Texts not drawn for a while are laid out again when they come back.
    constexpr std::uint64_t KEEP_FRAMES = 120;
    // Sweeping only every 120th frame keeps the cost low, so an unused layout lives for 121 to 240
    // frames: one last used in frame 100 stays at 120 and goes at 240. By now the vertices are
    // built and no layout reference is in use.
    if (_frame % KEEP_FRAMES == 0)
        for (auto& [key, texts] : _layouts)
            std::erase_if(texts, [&](const auto& entry) {
                return _frame - entry.second.lastUsed > KEEP_FRAMES;
            });
    if (!compare) return true;
    auto same = [](const UiVertex& a, const UiVertex& b) {
        return a.position == b.position && a.uv == b.uv && a.color == b.color &&
               a.local == b.local && a.fill == b.fill;
    };
    // A repacked atlas counts as a change even if the vertices are equal, because the picture
    // behind them may differ.
    return _atlas.Version() != _uploadedVersion ||
           !std::equal(_vertices.begin(), _vertices.end(), _previousVertices.begin(),
                       _previousVertices.end(), same);
}

// Returns the number of draw calls made, 0 or 1. It leaves the vertex list alone, so calling it
// again without Prepare repeats the same picture. The origin moves the viewport only; vertex
// positions stay relative to it.
int UiRenderer::Submit(glm::ivec2 screenSize, glm::ivec2 origin) {
    if (_vertices.empty()) return 0;
    FrameProfile::Scope drawing(FramePart::InterfaceDrawing);
    // Has to come before the draw, since the new vertices carry texture coordinates of the
    // repacked atlas.
    if (_atlas.Version() != _uploadedVersion) UploadAtlas();
    glViewport(origin.x, origin.y, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The shader writes colours already multiplied by alpha, so the source is added unscaled.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_screenUniform, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
    glUniform1i(_atlasUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    auto bytes = static_cast<GLsizeiptr>(_vertices.size() * sizeof(UiVertex));
    // Grows to double the need and never shrinks, so most frames only overwrite existing storage.
    if (bytes > _capacity) {
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, _capacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    // Marks the startup trace once, at the first submission that really draws something.
    if (!_drawn) StartupTrace::Mark("first frame: interface drawn");
    _drawn = true;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    CheckGlInDevelopment("UiRenderer::Draw");
    return 1;
}

}  // namespace Engine
