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

void SpritePainter::Fill(const Shape& shape, glm::vec4 color) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
            float d = shape(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void SpritePainter::FillVertical(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0,
                                 float y1) {
    for (int y = 0; y < _height; ++y) {
        float fy = static_cast<float>(y) + 0.5f;
        float t = y1 > y0 ? std::clamp((fy - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        glm::vec4 color = glm::mix(top, bottom, t);
        for (int x = 0; x < _width; ++x) {
            float d = shape(glm::vec2(static_cast<float>(x) + 0.5f, fy));
            Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
    }
}

void SpritePainter::Glow(glm::vec2 center, float radius, glm::vec4 color, float power) {
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x) {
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
    return [=](glm::vec2 p) { return glm::distance(p, center) - radius; };
}

SpritePainter::Shape SpritePainter::RoundBox(glm::vec2 min, glm::vec2 max, float radius) {
    glm::vec2 c = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f - glm::vec2(radius);
    return [=](glm::vec2 p) {
        glm::vec2 q = glm::abs(p - c) - half;
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) -
               radius;
    };
}

SpritePainter::Shape SpritePainter::Segment(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) {
        glm::vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::distance(p, a + ab * t) - radius;
    };
}

SpritePainter::Shape SpritePainter::Polygon(std::vector<glm::vec2> points) {
    if (points.size() < 3) throw ArgumentError("SpritePainter::Polygon: fewer than 3 points");
    return [pts = std::move(points)](glm::vec2 p) {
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
    };
}

SpritePainter::Shape SpritePainter::Union(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}

SpritePainter::Shape SpritePainter::Subtract(Shape from, Shape cut) {
    return [=](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}

SpritePainter::Shape SpritePainter::Intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}

SpritePainter::Shape SpritePainter::Grow(Shape shape, float amount) {
    return [=](glm::vec2 p) { return shape(p) - amount; };
}

SpritePainter::Shape SpritePainter::Outline(Shape shape, float halfWidth) {
    return [=](glm::vec2 p) { return std::abs(shape(p)) - halfWidth; };
}

}  // namespace Engine
