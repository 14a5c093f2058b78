#pragma once
// An RGBA picture in memory, top row first: screenshots, PNG files and procedurally drawn art,
// with the region checks that visual tests make on them.
//
// Coordinates: x to the right, y downwards from the top-left pixel, as in image viewers.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

/// A pixel rectangle [x0, x1) x [y0, y1), clipped to the picture when used.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    /// From fractions of a picture's size, e.y. (0, 0.9, 1, 1) is the bottom tenth.
    static PixelRect Fractions(int width, int height, float fx0, float fy0, float fx1, float fy1);
};

class PixelBuffer {
public:
    using Pixel = glm::u8vec4;
    using Predicate = std::function<bool(Pixel)>;

    PixelBuffer() = default;
    PixelBuffer(int width, int height, Pixel fill = Pixel(0, 0, 0, 0));

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    /// Tightly packed RGBA rows, top row first.
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    std::vector<std::uint8_t>& Bytes() { return _bytes; }

    Pixel At(int x, int y) const;
    void Set(int x, int y, Pixel p);
    /// Copies `source` with its top-left corner at (x, y); throws ArgumentError if it sticks out.
    void Blit(const PixelBuffer& source, int x, int y);
    void FlipRows();
    /// The next mipmap level: half as wide and high (at least 1), each pixel the rounded mean of
    /// the 2 x 2 it covers (an odd last column or row is averaged with itself). Meant for
    /// premultiplied colours, which average without dark fringes.
    PixelBuffer HalfSize() const;

    /// Throws DataError naming the file when it cannot be read or decoded.
    static PixelBuffer LoadPng(const std::filesystem::path& path);
    /// Throws DataError naming the file when it cannot be written.
    void SavePng(const std::filesystem::path& path) const;

    // Region checks. Rectangles are clipped to the picture; an empty region gives 0.
    /// Share (0..1) of the region's pixels for which `match` holds.
    double Fraction(const PixelRect& region, const Predicate& match) const;
    /// Share of the whole picture.
    double Fraction(const Predicate& match) const;
    /// Mean RGB of the region, 0..255.
    glm::dvec3 MeanColor(const PixelRect& region) const;
    /// Number of different RGB values in the picture (a blank frame has one).
    std::size_t DistinctColors() const;

    // Ready-made predicates.
    /// Within `tolerance` (Euclidean, 0..255 per channel) of `rgb`.
    static Predicate Near(glm::u8vec3 rgb, float tolerance);
    /// Hue in [minHue, maxHue] degrees (wrapping when minHue > maxHue), saturation and value at
    /// least the given fractions: robust against lighting, for "is this the blue team".
    static Predicate Hue(float minHue, float maxHue, float minSaturation = 0.35f,
                         float minValue = 0.2f);

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _bytes;
};

}  // namespace Engine
