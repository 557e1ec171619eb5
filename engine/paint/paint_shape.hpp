#pragma once
#include <memory>
#include <utility>
#include <vector>

namespace engine::paint {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

// Axis-aligned box in pixels; empty when min > max.
struct Box {
    float minX = 0.0f, minY = 0.0f, maxX = -1.0f, maxY = -1.0f;
    bool Empty() const { return minX > maxX || minY > maxY; }
    Box Grown(float by) const { return {minX - by, minY - by, maxX + by, maxY + by}; }
};

// A 2D shape described by its signed distance in pixels: negative inside, positive outside, zero on
// the edge. Distances give every shape a clean anti-aliased edge, soft feathering, strokes (rings)
// and boolean combinations for free, which is all a small sprite painter needs.
// Shapes are cheap handles to immutable nodes; copies share them.
class Shape {
  public:
    class Node;

    Shape() = default;

    static Shape Circle(Vec2 centre, float radius);
    static Shape Ellipse(Vec2 centre, float rx, float ry);
    // Rectangle given by its top-left corner and size, corners rounded by radius.
    static Shape RoundRect(float x, float y, float w, float h, float radius);
    // Closed polygon (either winding); self-intersections follow the even-odd rule.
    static Shape Polygon(std::vector<Vec2> points);
    // A segment with round ends whose radius runs from ra at a to rb at b (a thick line, a limb, a horn).
    static Shape Capsule(Vec2 a, Vec2 b, float ra, float rb);
    static Shape Capsule(Vec2 a, Vec2 b, float radius) { return Capsule(a, b, radius, radius); }
    // An open line through the points, width wide, with round joins and ends.
    static Shape Polyline(const std::vector<Vec2>& points, float width);

    Shape Union(const Shape& other) const;
    // Union with a rounded seam k pixels wide: blobs melt into each other.
    Shape SmoothUnion(const Shape& other, float k) const;
    Shape Intersect(const Shape& other) const;
    Shape Subtract(const Shape& other) const;
    // Grown outwards by r pixels (shrunk for negative r).
    Shape Offset(float r) const;
    // The band of the given width centred on the edge: an outline.
    Shape Ring(float width) const;
    Shape Translated(Vec2 by) const;
    // Rotated by radians (clockwise on screen, y down) around the pivot.
    Shape Rotated(float radians, Vec2 pivot) const;
    Shape Scaled(float factor, Vec2 pivot) const;
    // This shape together with its mirror image across the vertical line x = axisX.
    Shape MirroredX(float axisX) const;

    bool Valid() const { return node_ != nullptr; }
    float Distance(Vec2 p) const;
    Box Bounds() const;

  private:
    explicit Shape(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    std::shared_ptr<const Node> node_;
};

// Points along a quadratic or cubic Bezier curve, both ends included.
std::vector<Vec2> BezierPoints(Vec2 p0, Vec2 p1, Vec2 p2, int segments);
std::vector<Vec2> BezierPoints(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int segments);

}  // namespace engine::paint
