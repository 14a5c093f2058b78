/*
 * Bakes a TrueType file into a glyph picture with metrics, then measures, places and wraps UTF-8
 * text using them. Load does the baking once and guarantees a '?' glyph, on which Find relies as
 * its fallback. Layout and LineWidths advance the pen by the same rule, kerning first and then the
 * glyph's advance, so they must change together. Wrap measures its candidate lines with
 * LineWidths.
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>

#include "engine/core/Errors.h"
#include "engine/core/Format.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace Engine {

namespace {
// Printable ASCII and Latin-1: every label the game writes, plus accented names.
constexpr int FIRST = 32;
constexpr int COUNT = 256 - 32;
constexpr int SIZE = 1024;

// The first character fills the high 32 bits, so the pairs "AV" and "VA" get different keys.
std::uint64_t PairKey(char32_t a, char32_t b) {
    return static_cast<std::uint64_t>(a) << 32 | b;
}
}  // namespace

Font Font::Load(const std::filesystem::path& path, float pixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(Format("{0}: cannot open the font file", path.string()));
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || stbtt_GetFontOffsetForIndex(ttf.data(), 0) < 0 ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        throw DataError(Format("{0}: not a TrueType font", path.string()));

    std::vector<unsigned char> coverage(static_cast<std::size_t>(SIZE * SIZE));
    std::vector<stbtt_packedchar> packed(COUNT);
    stbtt_pack_context pack;
    // The 2 pixels of padding separate neighbouring glyphs, so filtered sampling at a glyph's edge
    // does not pick up the next one.
    if (!stbtt_PackBegin(&pack, coverage.data(), SIZE, SIZE, 0, 2, nullptr))
        throw DataError(Format("{0}: cannot start baking the font", path.string()));
    stbtt_PackSetOversampling(&pack, 1, 1);
    // A positive size spans ascent to descent, as in stbtt_ScaleForPixelHeight, so glyphs and the
    // metrics scaled below agree.
    int ok = stbtt_PackFontRange(&pack, ttf.data(), 0, pixelHeight, FIRST, COUNT, packed.data());
    // Ends the packing before the result is checked, so its working memory is released on failure
    // as well.
    stbtt_PackEnd(&pack);
    if (!ok)
        throw DataError(Format("{0}: glyphs do not fit at {1} px", path.string(), pixelHeight));

    Font font;
    font._pixelHeight = pixelHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font._ascent = static_cast<float>(ascent) * scale;
    font._lineGap = static_cast<float>(gap) * scale;
    int used = 0;
    for (int i = 0; i < COUNT; ++i) {
        const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
        Glyph g;
        g.pixelMin = {p.x0, p.y0};
        g.pixelMax = {p.x1, p.y1};
        g.offset = {p.xoff, p.yoff};
        g.advance = p.xadvance;
        used = std::max(used, static_cast<int>(p.y1));
        auto cp = static_cast<char32_t>(FIRST + i);
        // Characters the font lacks are left out, which makes Find return '?' for them. The space
        // is stored regardless, because text needs its advance.
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0 || cp == U' ')
            font._glyphs.emplace(cp, g);
    }
    // Kerning covers pairs of printable ASCII only, 95 x 95 of them, and just the non-zero values
    // are kept; other pairs read as 0.
    for (char32_t a = FIRST; a < 127; ++a)
        for (char32_t b = FIRST; b < 127; ++b) {
            int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            if (k != 0) font._kerning.emplace(PairKey(a, b), static_cast<float>(k) * scale);
        }
    // Without this check a missing character would make Find throw later, in the middle of laying
    // out text.
    if (!font._glyphs.count(U'?'))
        throw DataError(Format("{0}: the font has no '?' glyph", path.string()));

    // Only the rows in use, as premultiplied white.
    font._pixels = PixelBuffer(SIZE, used + 1);
    for (int y = 0; y <= used; ++y)
        for (int x = 0; x < SIZE; ++x) {
            auto c = coverage[static_cast<std::size_t>(y * SIZE + x)];
            font._pixels.Set(x, y, PixelBuffer::Pixel(c));
        }
    return font;
}

const Glyph& Font::Find(char32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it != _glyphs.end() ? it->second : _glyphs.at(U'?');
}

float Font::Kerning(char32_t a, char32_t b) const {
    auto it = _kerning.find(PairKey(a, b));
    return it == _kerning.end() ? 0.0f : it->second;
}

// The returned glyph pointers lead into this font's table, so the result must not outlive the
// font.
std::vector<PlacedGlyph> Font::Layout(std::string_view text) const {
    std::vector<PlacedGlyph> out;
    float x = 0.0f;
    int line = 0;
    char32_t previous = 0;
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp == U'\n') {
            x = 0.0f;
            ++line;
            previous = 0;
            continue;
        }
        if (previous) x += Kerning(previous, cp);
        const Glyph& g = Find(cp);
        // With an ascent of 40, a height of 56 and a gap of 4, the baselines lie at 40, 100 and
        // 160.
        float baseline = _ascent + static_cast<float>(line) * (_pixelHeight + _lineGap);
        out.push_back({&g, glm::vec2(x + g.offset.x, baseline + g.offset.y), line});
        x += g.advance;
        previous = cp;
    }
    return out;
}

// Fills lines greedily, one word at a time. Two spaces in a row produce an empty word, so repeated
// spaces survive inside a line but are dropped at its start.
std::string Font::Wrap(std::string_view text, float maxWidth) const {
    std::string out;
    std::size_t lineStart = 0;  // in `out`
    std::size_t start = 0;
    // Equality is allowed so that the empty piece after a final space is handled too, which keeps
    // that space in the result.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        std::string_view word = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        bool lineHasWords = out.size() > lineStart;
        if (lineHasWords) {
            std::string candidate = out.substr(lineStart) + " " + std::string(word);
            // The whole line is measured again so that kerning around the space counts. The
            // candidate holds no line break, so entry 0 is its full width; a line of exactly
            // `maxWidth` still fits.
            if (LineWidths(candidate)[0] > maxWidth) {
                out += '\n';
                lineStart = out.size();
            } else {
                out += ' ';
            }
        }
        out += word;
        if (end == std::string_view::npos) break;
        if (text[end] == '\n') {
            out += '\n';
            lineStart = out.size();
        }
        start = end + 1;
    }
    return out;
}

std::vector<float> Font::LineWidths(std::string_view text) const {
    // Starts with one entry, so empty text counts as one line of width 0 and a final line break
    // adds another.
    std::vector<float> widths{0.0f};
    char32_t previous = 0;
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp == U'\n') {
            widths.push_back(0.0f);
            previous = 0;
            continue;
        }
        if (previous) widths.back() += Kerning(previous, cp);
        widths.back() += Find(cp).advance;
        previous = cp;
    }
    return widths;
}

// Malformed input never fails: each byte that cannot start a complete sequence becomes one '?',
// and decoding resumes at the next byte.
std::vector<char32_t> Font::DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, `extra` is 1 and the mask 1F,
        // leaving 3; adding the low six bits of A9 gives 3 * 64 + 41 = 233, which is 'é'.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out.push_back(U'?');
            // Skips just the lead byte, so a normal character that interrupted the sequence is
            // kept: C3 41 decodes to '?' and 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace Engine
