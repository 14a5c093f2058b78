#include "engine/render/SpritePainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace Engine {

SpritePainter::SpritePainter(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width * height)) {
    if (width <= 0 || height <= 0) throw ArgumentError("SpritePainter: size must be positive");
}

void SpritePainter::Blend(int x, int y, glm::vec4 color, float coverage) {
    float a = color.w * coverage;
    if (a <= 0.0f) return;
    glm::vec4& d = _pixels[static_cast<std::size_t>(y * _width + x)];
    d = glm::vec4(glm::vec3(color) * a, a) + d * (1.0f - a);
}

// Painting visits only the pixels within this reach of a shape's box: beyond half a pixel a
// pixel gets no coverage, and the rest is a margin for rounding.
constexpr float PAINT_REACH = 1.5f;

glm::ivec4 SpritePainter::Span(glm::vec2 min, glm::vec2 max, float reach) const {
    // Pixel x's centre is x + 0.5.
    auto first = [&](float edge, int size) {
        return static_cast<int>(
            std::clamp(std::floor(edge - reach - 0.5f), 0.0f, static_cast<float>(size)));
    };
    auto last = [&](float edge, int size) {
        return static_cast<int>(
            std::clamp(std::ceil(edge + reach - 0.5f) + 1.0f, 0.0f, static_cast<float>(size)));
    };
    return {first(min.x, _width), first(min.y, _height), last(max.x, _width), last(max.y, _height)};
}

// Steady shapes are painted in tiles: the distance at a tile's centre, give or take the reach
// to its farthest pixel centre, tells when every pixel of the tile lies wholly outside (nothing
// to paint) or wholly inside (full coverage), and only the tiles along an edge are measured
// pixel by pixel. The margin covers float rounding; the picture is the same either way.
constexpr int PAINT_TILE = 8;
constexpr float TILE_MARGIN = 0.05f;

template <typename RowColor>
void SpritePainter::Paint(const Shape& shape, RowColor rowColor) {
    const glm::ivec4 span = Span(shape.Min(), shape.Max(), PAINT_REACH);
    const int tile = shape.Steady() ? PAINT_TILE : std::max(span.z - span.x, span.w - span.y);
    for (int ty = span.y; ty < span.w; ty += tile) {
        const int y1 = std::min(ty + tile, span.w);
        for (int tx = span.x; tx < span.z; tx += tile) {
            const int x1 = std::min(tx + tile, span.z);
            float whole = -1.0f;  // coverage of every pixel in the tile, when one applies
            if (shape.Steady()) {
                const glm::vec2 centre(0.5f * static_cast<float>(tx + x1),
                                       0.5f * static_cast<float>(ty + y1));
                const float reach = 0.5f * glm::length(glm::vec2(x1 - tx - 1, y1 - ty - 1));
                const float d = shape(centre);
                if (d - reach > 0.5f + TILE_MARGIN) continue;
                if (d + reach < -0.5f - TILE_MARGIN) whole = 1.0f;
            }
            for (int y = ty; y < y1; ++y) {
                const float fy = static_cast<float>(y) + 0.5f;
                const glm::vec4 color = rowColor(fy);
                for (int x = tx; x < x1; ++x) {
                    const float coverage =
                        whole >= 0.0f
                            ? whole
                            : std::clamp(0.5f - shape(glm::vec2(static_cast<float>(x) + 0.5f, fy)),
                                         0.0f, 1.0f);
                    Blend(x, y, color, coverage);
                }
            }
        }
    }
}

void SpritePainter::Fill(const Shape& shape, glm::vec4 color) {
    Paint(shape, [&](float) { return color; });
}

void SpritePainter::FillVertical(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0,
                                 float y1) {
    Paint(shape, [&](float fy) {
        float t = y1 > y0 ? std::clamp((fy - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return glm::mix(top, bottom, t);
    });
}

void SpritePainter::Glow(glm::vec2 center, float radius, glm::vec4 color, float power) {
    // Nothing reaches past the radius, unless a power of 0 lights every pixel.
    const glm::ivec4 span = power > 0.0f ? Span(center - radius, center + radius, PAINT_REACH)
                                         : glm::ivec4(0, 0, _width, _height);
    for (int y = span.y; y < span.w; ++y)
        for (int x = span.x; x < span.z; ++x) {
            glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float t = std::clamp(1.0f - glm::distance(p, center) / radius, 0.0f, 1.0f);
            Blend(x, y, color, std::pow(t, power));
        }
}

PixelBuffer SpritePainter::ToPixels() const {
    PixelBuffer out(_width, _height);
    // 0..255 rounded half away from zero, as std::round does, without a library call.
    auto toByte = [](float v) {
        const int whole = static_cast<int>(v);
        return static_cast<std::uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    };
    std::uint8_t* bytes = out.Bytes().data();
    for (const glm::vec4& pixel : _pixels) {
        const glm::vec4 c = glm::clamp(pixel, 0.0f, 1.0f) * 255.0f;
        for (int i = 0; i < 4; ++i)
            *bytes++ = toByte(c[i]);
    }
    return out;
}

SpritePainter::Shape SpritePainter::Circle(glm::vec2 center, float radius) {
    return {[=](glm::vec2 p) { return glm::distance(p, center) - radius; }, center - radius,
            center + radius, true};
}

SpritePainter::Shape SpritePainter::RoundBox(glm::vec2 min, glm::vec2 max, float radius) {
    glm::vec2 c = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f - glm::vec2(radius);
    return {[=](glm::vec2 p) {
                glm::vec2 q = glm::abs(p - c) - half;
                return glm::length(glm::max(q, glm::vec2(0.0f))) +
                       std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            glm::min(min, max), glm::max(min, max), true};
}

SpritePainter::Shape SpritePainter::Segment(glm::vec2 a, glm::vec2 b, float radius) {
    return {[=](glm::vec2 p) {
                glm::vec2 ab = b - a;
                float len2 = glm::dot(ab, ab);
                float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                return glm::distance(p, a + ab * t) - radius;
            },
            glm::min(a, b) - radius, glm::max(a, b) + radius, true};
}

SpritePainter::Shape SpritePainter::Polygon(std::vector<glm::vec2> points) {
    if (points.size() < 3) throw ArgumentError("SpritePainter::Polygon: fewer than 3 points");
    glm::vec2 min = points[0], max = points[0];
    for (glm::vec2 p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return {[pts = std::move(points)](glm::vec2 p) {
                float best = 1e30f;
                bool inside = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    glm::vec2 a = pts[j], b = pts[i];
                    glm::vec2 ab = b - a;
                    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                    best = std::min(best, glm::distance(p, a + ab * t));
                    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * ab.x)
                        inside = !inside;
                }
                return inside ? -best : best;
            },
            min, max, true};
}

SpritePainter::Shape SpritePainter::Union(Shape a, Shape b) {
    const glm::vec2 min = glm::min(a.Min(), b.Min()), max = glm::max(a.Max(), b.Max());
    return {[=](glm::vec2 p) { return std::min(a(p), b(p)); }, min, max, a.Steady() && b.Steady()};
}

SpritePainter::Shape SpritePainter::Subtract(Shape from, Shape cut) {
    const glm::vec2 min = from.Min(), max = from.Max();
    return {[=](glm::vec2 p) { return std::max(from(p), -cut(p)); }, min, max,
            from.Steady() && cut.Steady()};
}

SpritePainter::Shape SpritePainter::Intersect(Shape a, Shape b) {
    // Along the farther axis, the distance to the overlap of two boxes is the larger of the
    // distances to each; boxes that do not overlap keep the first one's.
    glm::vec2 min = glm::max(a.Min(), b.Min()), max = glm::min(a.Max(), b.Max());
    if (glm::any(glm::greaterThan(min, max))) {
        min = a.Min();
        max = a.Max();
    }
    return {[=](glm::vec2 p) { return std::max(a(p), b(p)); }, min, max, a.Steady() && b.Steady()};
}

SpritePainter::Shape SpritePainter::Grow(Shape shape, float amount) {
    const float reach = std::max(amount, 0.0f);
    const glm::vec2 min = shape.Min() - reach, max = shape.Max() + reach;
    return {[=](glm::vec2 p) { return shape(p) - amount; }, min, max, shape.Steady()};
}

SpritePainter::Shape SpritePainter::Outline(Shape shape, float halfWidth) {
    const float reach = std::max(halfWidth, 0.0f);
    const glm::vec2 min = shape.Min() - reach, max = shape.Max() + reach;
    return {[=](glm::vec2 p) { return std::abs(shape(p)) - halfWidth; }, min, max, shape.Steady()};
}

}  // namespace Engine
