#pragma once
// A small vector painter for interface art: shapes given by signed distances, anti-aliased,
// composited in premultiplied alpha, so every sprite can be redrawn from code.

#include <algorithm>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/PixelBuffer.h"

namespace Engine {

class SpritePainter {
public:
    /// Signed distance in pixels from a point (pixel centres, y down) to a shape: < 0 inside,
    /// with a box it lies in. Outside the box the distance is at least the point's distance to
    /// the box along its farther axis, so painting skips the pixels well outside (they would get
    /// no coverage) and paints the same picture. The shapes below keep that promise.
    class Shape {
    public:
        using Distance = std::function<float(glm::vec2)>;
        Shape(Distance distance, glm::vec2 min, glm::vec2 max)
            : _distance(std::move(distance)), _min(min), _max(max) {}
        /// Any distance function, without a box: painted over the whole picture.
        explicit Shape(Distance distance)
            : _distance(std::move(distance)), _min(-UNBOUNDED), _max(UNBOUNDED) {}

        float operator()(glm::vec2 p) const { return _distance(p); }
        glm::vec2 Min() const { return _min; }
        glm::vec2 Max() const { return _max; }
        /// True for the painter's own shapes, whose distance changes no faster than the point
        /// moves: one distance then speaks for a whole tile of pixels around it.
        bool Steady() const { return _steady; }

    private:
        friend class SpritePainter;
        static constexpr float UNBOUNDED = 1e30f;
        Shape(Distance distance, glm::vec2 min, glm::vec2 max, bool steady)
            : _distance(std::move(distance)), _min(min), _max(max), _steady(steady) {}
        Distance _distance;
        glm::vec2 _min, _max;
        bool _steady = false;
    };

    SpritePainter(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Paints `shape` with a straight-alpha colour over what is there.
    void Fill(const Shape& shape, glm::vec4 color);
    /// Like Fill, with the colour running from `top` at y0 to `bottom` at y1.
    void FillVertical(const Shape& shape, glm::vec4 top, glm::vec4 bottom, float y0, float y1);
    /// A soft radial falloff: `color` at the centre to nothing at `radius`.
    void Glow(glm::vec2 center, float radius, glm::vec4 color, float power = 2.0f);

    /// Premultiplied RGBA.
    PixelBuffer ToPixels() const;

    // Shapes.
    static Shape Circle(glm::vec2 center, float radius);
    static Shape RoundBox(glm::vec2 min, glm::vec2 max, float radius);
    /// A line from a to b with round ends.
    static Shape Segment(glm::vec2 a, glm::vec2 b, float radius);
    /// Any simple polygon, in either winding.
    static Shape Polygon(std::vector<glm::vec2> points);
    static Shape Union(Shape a, Shape b);
    static Shape Subtract(Shape from, Shape cut);
    static Shape Intersect(Shape a, Shape b);
    /// The shape grown by `amount` pixels (an outline when painted under the shape).
    static Shape Grow(Shape shape, float amount);
    /// The band of width 2 x halfWidth around the shape's edge.
    static Shape Outline(Shape shape, float halfWidth);

private:
    void Blend(int x, int y, glm::vec4 color, float coverage);
    /// Paints `shape` with the colour `rowColor(y)` gives for row y.
    template <typename RowColor>
    void Paint(const Shape& shape, RowColor rowColor);
    /// The pixels whose centres lie within `reach` of the box from `min` to `max`, clipped to the
    /// picture: first and one-past-last column and row.
    glm::ivec4 Span(glm::vec2 min, glm::vec2 max, float reach) const;

    int _width;
    int _height;
    std::vector<glm::vec4> _pixels;  // premultiplied
};

}  // namespace Engine
