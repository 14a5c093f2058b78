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

void SpritePainter::Fill(const Shape& shape, glm::vec4 color) {
    const glm::ivec4 span = Span(shape.Min(), shape.Max(), PAINT_REACH);
    for (int y = span.y; y < span.w; ++y)
        for (int x = span.x; x < span.z; ++x) {
            float d = shape(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void SpritePainter::FillVertical(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0,
                                 float y1) {
    const glm::ivec4 span = Span(shape.Min(), shape.Max(), PAINT_REACH);
    for (int y = span.y; y < span.w; ++y) {
        float fy = static_cast<float>(y) + 0.5f;
        float t = y1 > y0 ? std::clamp((fy - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        glm::vec4 color = glm::mix(top, bottom, t);
        for (int x = span.x; x < span.z; ++x) {
            float d = shape(glm::vec2(static_cast<float>(x) + 0.5f, fy));
            Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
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
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            glm::vec4 c = glm::clamp(_pixels[static_cast<std::size_t>(y * _width + x)], 0.0f, 1.0f);
            out.Set(x, y, glm::u8vec4(glm::round(c * 255.0f)));
        }
    return out;
}

SpritePainter::Shape SpritePainter::Circle(glm::vec2 center, float radius) {
    return {[=](glm::vec2 p) { return glm::distance(p, center) - radius; }, center - radius,
            center + radius};
}

SpritePainter::Shape SpritePainter::RoundBox(glm::vec2 min, glm::vec2 max, float radius) {
    glm::vec2 c = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f - glm::vec2(radius);
    return {[=](glm::vec2 p) {
                glm::vec2 q = glm::abs(p - c) - half;
                return glm::length(glm::max(q, glm::vec2(0.0f))) +
                       std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            glm::min(min, max), glm::max(min, max)};
}

SpritePainter::Shape SpritePainter::Segment(glm::vec2 a, glm::vec2 b, float radius) {
    return {[=](glm::vec2 p) {
                glm::vec2 ab = b - a;
                float len2 = glm::dot(ab, ab);
                float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                return glm::distance(p, a + ab * t) - radius;
            },
            glm::min(a, b) - radius, glm::max(a, b) + radius};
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
            min, max};
}

SpritePainter::Shape SpritePainter::Union(Shape a, Shape b) {
    const glm::vec2 min = glm::min(a.Min(), b.Min()), max = glm::max(a.Max(), b.Max());
    return {[=](glm::vec2 p) { return std::min(a(p), b(p)); }, min, max};
}

SpritePainter::Shape SpritePainter::Subtract(Shape from, Shape cut) {
    const glm::vec2 min = from.Min(), max = from.Max();
    return {[=](glm::vec2 p) { return std::max(from(p), -cut(p)); }, min, max};
}

SpritePainter::Shape SpritePainter::Intersect(Shape a, Shape b) {
    // Along the farther axis, the distance to the overlap of two boxes is the larger of the
    // distances to each; boxes that do not overlap keep the first one's.
    glm::vec2 min = glm::max(a.Min(), b.Min()), max = glm::min(a.Max(), b.Max());
    if (glm::any(glm::greaterThan(min, max))) {
        min = a.Min();
        max = a.Max();
    }
    return {[=](glm::vec2 p) { return std::max(a(p), b(p)); }, min, max};
}

SpritePainter::Shape SpritePainter::Grow(Shape shape, float amount) {
    const float reach = std::max(amount, 0.0f);
    const glm::vec2 min = shape.Min() - reach, max = shape.Max() + reach;
    return {[=](glm::vec2 p) { return shape(p) - amount; }, min, max};
}

SpritePainter::Shape SpritePainter::Outline(Shape shape, float halfWidth) {
    const float reach = std::max(halfWidth, 0.0f);
    const glm::vec2 min = shape.Min() - reach, max = shape.Max() + reach;
    return {[=](glm::vec2 p) { return std::abs(shape(p)) - halfWidth; }, min, max};
}

}  // namespace Engine
