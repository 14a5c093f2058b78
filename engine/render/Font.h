#pragma once
// A TrueType font baked at one pixel size into a coverage picture, with the metrics to lay out
// lines of text.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelBuffer.h"

namespace Engine {

struct Glyph {
    /// Pixel rectangle in Pixels().
    glm::ivec2 pixelMin{0};
    glm::ivec2 pixelMax{0};
    /// From the pen position on the baseline to the rectangle's top-left, pixels, y down.
    glm::vec2 offset{0.0f};
    float advance = 0.0f;
};

/// One glyph placed by Layout, in pixels of the baked size, y down from the first line's top.
struct PlacedGlyph {
    const Glyph* glyph;
    glm::vec2 topLeft;
    int line;
};

class Font {
public:
    /// Reads and bakes a .ttf; throws DataError naming the file when it is missing or unusable.
    static Font Load(const std::filesystem::path& path, float pixelHeight = 56.0f);

    /// The height the glyphs were baked at: one line of text, pixels.
    float PixelHeight() const { return _pixelHeight; }
    float Ascent() const { return _ascent; }
    float LineGap() const { return _lineGap; }
    /// Premultiplied white with the coverage in every channel.
    const PixelBuffer& Pixels() const { return _pixels; }

    /// The glyph of a code point, or the fallback '?' when the font lacks it.
    const Glyph& Find(char32_t codePoint) const;
    /// Lays out UTF-8 text, '\n' breaking lines, each line starting at x = 0.
    std::vector<PlacedGlyph> Layout(std::string_view text) const;
    /// Width of each line, pixels.
    std::vector<float> LineWidths(std::string_view text) const;
    /// `text` with line breaks put at spaces so that no line is wider than `maxWidth` pixels
    /// (a single word wider than that keeps its own line); existing breaks stay.
    std::string Wrap(std::string_view text, float maxWidth) const;

    static std::vector<char32_t> DecodeUtf8(std::string_view text);

private:
    float Kerning(char32_t a, char32_t b) const;

    float _pixelHeight = 0.0f;
    float _ascent = 0.0f;
    float _lineGap = 0.0f;
    PixelBuffer _pixels;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<std::uint64_t, float> _kerning;
};

}  // namespace Engine
