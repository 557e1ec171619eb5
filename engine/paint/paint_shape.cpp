/*
 * Describes shapes as trees of immutable nodes that answer two questions: the signed distance from
 * a point to the edge, negative inside, and a box around the shape. Factories make leaf nodes, and
 * operations wrap existing nodes in new ones that share them, so the source shapes stay as they
 * were. A query starts at the root and recurses to the leaves. Painter::Fill searches only near
 * the box and jumps over pixels by the distance, so too small a box cuts a shape off and too large
 * a distance loses pixels. The Bezier helpers supply point lists for polygons and polylines.
 */
#include "engine/paint/paint_shape.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::paint {

class Shape::Node {
  public:
    virtual ~Node() = default;
    virtual float Distance(Vec2 p) const = 0;
    virtual Box Bounds() const = 0;
};

namespace {

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

Box BoxUnion(const Box& a, const Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

Box BoxOfPoints(const std::vector<Vec2>& points) {
    // Starts inside out so that the first point sets all four sides; with no points the minima
    // stay above the maxima.
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vec2& p : points) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

class CircleNode final : public Shape::Node {
  public:
    CircleNode(Vec2 c, float r) : c_(c), r_(r) {}
    float Distance(Vec2 p) const override { return Length(p - c_) - r_; }
    Box Bounds() const override { return {c_.x - r_, c_.y - r_, c_.x + r_, c_.y + r_}; }

  private:
    Vec2 c_;
    float r_;
};

// The exact distance (a closed-form solution of the nearest-point cubic). Exactness matters: the
// painter skips runs of pixels on the strength of a distance, which only a true distance allows.
double EllipseDistance(double px, double py, double a, double b) {
    px = std::fabs(px);
    py = std::fabs(py);
    // For a near circle l below would approach zero and be divided by, so the mean radius is used
    // instead.
    if (std::fabs(a - b) < 1e-3 * std::max(a, b)) return std::sqrt(px * px + py * py) - 0.5 * (a + b);
    if (px > py) {
        std::swap(px, py);
        std::swap(a, b);
    }
    const double l = b * b - a * a;
    const double m = a * px / l, m2 = m * m;
    const double n = b * py / l, n2 = n * n;
    const double c = (m2 + n2 - 1.0) / 3.0, c3 = c * c * c;
    const double q = c3 + m2 * n2 * 2.0;
    const double d = c3 + m2 * n2;
    const double g = m + m * n2;
    double co;
    // A negative d is the case of three real roots, solved with cosines. It also forces c3 below
    // zero, so q / c3 is defined. The max and clamp calls absorb rounding that would push an
    // argument out of range.
    if (d < 0.0) {
        const double h = std::acos(std::clamp(q / c3, -1.0, 1.0)) / 3.0;
        const double s = std::cos(h), t = std::sin(h) * std::sqrt(3.0);
        const double rx = std::sqrt(std::max(0.0, -c * (s + t + 2.0) + m2));
        const double ry = std::sqrt(std::max(0.0, -c * (s - t + 2.0) + m2));
        co = (ry + (l > 0 ? rx : -rx) + std::fabs(g) / std::max(rx * ry, 1e-12) - m) / 2.0;
    } else {
        const double h = 2.0 * m * n * std::sqrt(d);
        const double s = std::cbrt(q + h), u = std::cbrt(q - h);
        const double rx = -s - u - c * 4.0 + 2.0 * m2;
        const double ry = (s - u) * std::sqrt(3.0);
        const double rm = std::sqrt(rx * rx + ry * ry);
        co = (ry / std::sqrt(std::max(rm - rx, 1e-12)) + 2.0 * g / std::max(rm, 1e-12) - m) / 2.0;
    }
    co = std::clamp(co, 0.0, 1.0);
    // (ex, ey) is the nearest point on the ellipse. For the centre of one with a = 2 and b = 1, m
    // and n are 0, rx and ry are 1 and co is 0, so the point is (0, 1) and the result -1.
    const double ex = a * co, ey = b * std::sqrt(1.0 - co * co);
    const double dist = std::sqrt((ex - px) * (ex - px) + (ey - py) * (ey - py));
    return py < ey ? -dist : dist;
}

class EllipseNode final : public Shape::Node {
  public:
    EllipseNode(Vec2 c, float rx, float ry) : c_(c), rx_(std::max(rx, 0.01f)), ry_(std::max(ry, 0.01f)) {}
    float Distance(Vec2 p) const override { return float(EllipseDistance(p.x - c_.x, p.y - c_.y, rx_, ry_)); }
    Box Bounds() const override { return {c_.x - rx_, c_.y - ry_, c_.x + rx_, c_.y + ry_}; }

  private:
    Vec2 c_;
    float rx_, ry_;
};

class RoundRectNode final : public Shape::Node {
  public:
    // The corner radius is held to half the shorter side so the inner rectangle cannot turn inside
    // out. w and h must not be negative, as std::clamp needs ordered limits.
    RoundRectNode(float x, float y, float w, float h, float r)
        : c_{x + w * 0.5f, y + h * 0.5f},
          half_{w * 0.5f, h * 0.5f},
          r_(std::clamp(r, 0.0f, std::min(w, h) * 0.5f)) {}
    float Distance(Vec2 p) const override {
        // q is measured from the inner rectangle left when r_ is taken off each side. For a 10 x 6
        // box with radius 2, a point 8 right of the centre has q = (5, -1) and distance 5 - 2 = 3;
        // the centre has q = (-3, -1) and distance -1 - 2 = -3.
        const Vec2 q{std::fabs(p.x - c_.x) - (half_.x - r_), std::fabs(p.y - c_.y) - (half_.y - r_)};
        const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r_;
    }
    Box Bounds() const override { return {c_.x - half_.x, c_.y - half_.y, c_.x + half_.x, c_.y + half_.y}; }

  private:
    Vec2 c_, half_;
    float r_;
};

class PolygonNode final : public Shape::Node {
  public:
    // box_ is built from the member v_, not the moved-out v, which works because v_ is declared
    // before box_.
    explicit PolygonNode(std::vector<Vec2> v) : v_(std::move(v)), box_(BoxOfPoints(v_)) {}
    float Distance(Vec2 p) const override {
        const size_t n = v_.size();
        if (n < 3) return 1e30f;
        float d = Dot(p - v_[0], p - v_[0]);
        float sign = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec2 e = v_[j] - v_[i];
            const Vec2 w = p - v_[i];
            const float ee = Dot(e, e);
            const float t = ee > 0.0f ? std::clamp(Dot(w, e) / ee, 0.0f, 1.0f) : 0.0f;
            const Vec2 b = w - e * t;
            d = std::min(d, Dot(b, b));
            // An edge crossing the point's horizontal line on one side flips the sign, an even-odd
            // rule: the direction of the outline does not matter, and doubly covered areas count
            // as outside. Testing >= at one end and < at the other keeps a shared vertex from
            // counting twice.
            const bool c1 = p.y >= v_[i].y, c2 = p.y<v_[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    }
    Box Bounds() const override { return box_; }

  private:
    std::vector<Vec2> v_;
    Box box_;
};

float UnevenCapsule(Vec2 p, Vec2 a, Vec2 b, float ra, float rb) {
    p = p - a;
    b = b - a;
    const float h = Dot(b, b);
    const float dr = ra - rb;
    if (h <= dr * dr + 1e-6f) {  // one end swallows the other: the bigger circle is the shape
        return ra >= rb ? Length(p) - ra : Length(p - b) - rb;
    }
    // Moves to a frame in units of the axis length: q.y runs from 0 at a to 1 at b, and q.x is the
    // sideways distance, folded to one side by symmetry.
    Vec2 q{Dot(p, {b.y, -b.x}) / h, Dot(p, b) / h};
    q.x = std::fabs(q.x);
    const Vec2 c{std::sqrt(h - dr * dr), dr};
    // k tells which part is nearest: below 0 the circle at a, above c.x the circle at b, otherwise
    // the straight side. For a = (0, 0), b = (0, 10), both radii 3 and p = (5, 5), q is (0.5,
    // 0.5), c is (10, 0) and k is 5, so the side gives 5 - 3 = 2.
    const float k = c.x * q.y - c.y * q.x;
    const float m = Dot(c, q);
    const float n = Dot(q, q);
    if (k < 0.0f) return std::sqrt(h * n) - ra;
    if (k > c.x) return std::sqrt(h * (n + 1.0f - 2.0f * q.y)) - rb;
    return m - ra;
}

class CapsuleNode final : public Shape::Node {
  public:
    CapsuleNode(Vec2 a, Vec2 b, float ra, float rb) : a_(a), b_(b), ra_(ra), rb_(rb) {}
    float Distance(Vec2 p) const override { return UnevenCapsule(p, a_, b_, ra_, rb_); }
    Box Bounds() const override {
        return BoxUnion({a_.x - ra_, a_.y - ra_, a_.x + ra_, a_.y + ra_},
                        {b_.x - rb_, b_.y - rb_, b_.x + rb_, b_.y + rb_});
    }

  private:
    Vec2 a_, b_;
    float ra_, rb_;
};

class PolylineNode final : public Shape::Node {
  public:
    PolylineNode(std::vector<Vec2> pts, float width)
        : p_(std::move(pts)), r_(width * 0.5f), box_(BoxOfPoints(p_).Grown(r_)) {}
    float Distance(Vec2 p) const override {
        if (p_.empty()) return 1e30f;
        // Seeding with the first point makes a one-point line a disc. Clamping t to each segment
        // gives round ends and joints.
        float best = Dot(p - p_[0], p - p_[0]);
        for (size_t i = 1; i < p_.size(); ++i) {
            const Vec2 e = p_[i] - p_[i - 1];
            const Vec2 w = p - p_[i - 1];
            const float ee = Dot(e, e);
            const float t = ee > 0.0f ? std::clamp(Dot(w, e) / ee, 0.0f, 1.0f) : 0.0f;
            const Vec2 d = w - e * t;
            best = std::min(best, Dot(d, d));
        }
        return std::sqrt(best) - r_;
    }
    Box Bounds() const override { return box_; }

  private:
    std::vector<Vec2> p_;
    float r_;
    Box box_;
};

enum class Op { Union, Intersect, Subtract, Smooth };

class BooleanNode final : public Shape::Node {
  public:
    BooleanNode(std::shared_ptr<const Node> a, std::shared_ptr<const Node> b, Op op, float k)
        : a_(std::move(a)), b_(std::move(b)), op_(op), k_(std::max(k, 1e-4f)) {}
    float Distance(Vec2 p) const override {
        const float da = a_->Distance(p);
        const float db = b_->Distance(p);
        switch (op_) {
            case Op::Union:
                return std::min(da, db);
            case Op::Intersect:
                return std::max(da, db);
            case Op::Subtract:
                return std::max(da, -db);
            case Op::Smooth: {
                // h is 1 where a is nearer by k_ or more, 0 where b is, and slides in between.
                // With k_ = 8 and da = db = 1, h is 0.5 and the result 1 - 2 = -1, so a point just
                // outside both shapes is filled.
                const float h = std::clamp(0.5f + 0.5f * (db - da) / k_, 0.0f, 1.0f);
                return db + (da - db) * h - k_ * h * (1.0f - h);
            }
        }
        return da;
    }
    Box Bounds() const override {
        const Box a = a_->Bounds(), b = b_->Bounds();
        switch (op_) {
            case Op::Subtract:
                return a;
            case Op::Intersect:
                return {std::max(a.minX, b.minX), std::max(a.minY, b.minY), std::min(a.maxX, b.maxX),
                        std::min(a.maxY, b.maxY)};
            case Op::Smooth:
                // The blend lowers the distance by at most k_ / 4, reached where da equals db, so
                // the boxes grow by that much.
                return BoxUnion(a, b).Grown(k_ * 0.25f);
            default:
                return BoxUnion(a, b);
        }
    }

  private:
    std::shared_ptr<const Node> a_, b_;
    Op op_;
    float k_;
};

class OffsetNode final : public Shape::Node {
  public:
    OffsetNode(std::shared_ptr<const Node> s, float r, bool ring) : s_(std::move(s)), r_(r), ring_(ring) {}
    float Distance(Vec2 p) const override {
        const float d = s_->Distance(p);
        // A ring measures from the edge to either side: with r_ = 2, d = -1 gives -1, inside the
        // band, and d = -5 gives 3, in the hole.
        return ring_ ? std::fabs(d) - r_ : d - r_;
    }
    Box Bounds() const override { return s_->Bounds().Grown(std::max(r_, 0.0f)); }

  private:
    std::shared_ptr<const Node> s_;
    float r_;
    bool ring_;
};

// Rotation, uniform scale and translation about a pivot; distances scale with the shape.
class TransformNode final : public Shape::Node {
  public:
    TransformNode(std::shared_ptr<const Node> s, float radians, float scale, Vec2 pivot, Vec2 shift)
        : s_(std::move(s)),
          c_(std::cos(radians)),
          sn_(std::sin(radians)),
          k_(scale),
          pivot_(pivot),
          shift_(shift) {}
    // The point goes into the child's space and the distance comes back times the scale. For a
    // circle of radius 5 doubled about its centre, a point 14 away maps to 7, distance 2, result 4
    // = 14 - 10.
    float Distance(Vec2 p) const override { return s_->Distance(Inverse(p)) * k_; }
    Box Bounds() const override {
        const Box b = s_->Bounds();
        if (b.Empty()) return b;
        return BoxOfPoints({Forward({b.minX, b.minY}), Forward({b.maxX, b.minY}), Forward({b.minX, b.maxY}),
                            Forward({b.maxX, b.maxY})});
    }

  private:
    Vec2 Forward(Vec2 p) const {
        const Vec2 d = (p - pivot_) * k_;
        return Vec2{pivot_.x + c_ * d.x - sn_ * d.y, pivot_.y + sn_ * d.x + c_ * d.y} + shift_;
    }
    Vec2 Inverse(Vec2 p) const {
        // Undoes Forward in reverse order: shift, turn, scale. The two must change together, as
        // Distance uses one and Bounds the other.
        const Vec2 d = p - shift_ - pivot_;
        return Vec2{c_ * d.x + sn_ * d.y, -sn_ * d.x + c_ * d.y} * (1.0f / k_) + pivot_;
    }
    std::shared_ptr<const Node> s_;
    float c_, sn_, k_;
    Vec2 pivot_, shift_;
};

class MirrorNode final : public Shape::Node {
  public:
    MirrorNode(std::shared_ptr<const Node> s, float axis) : s_(std::move(s)), axis_(axis) {}
    float Distance(Vec2 p) const override {
        // Keeps the original and adds its reflection: with the axis at 10, x = 13 is also tested
        // at x = 7.
        return std::min(s_->Distance(p), s_->Distance({2.0f * axis_ - p.x, p.y}));
    }
    Box Bounds() const override {
        const Box b = s_->Bounds();
        return BoxUnion(b, {2.0f * axis_ - b.maxX, b.minY, 2.0f * axis_ - b.minX, b.maxY});
    }

  private:
    std::shared_ptr<const Node> s_;
    float axis_;
};

}  // namespace

Shape Shape::Circle(Vec2 centre, float radius) {
    return Shape(std::make_shared<CircleNode>(centre, radius));
}
Shape Shape::Ellipse(Vec2 centre, float rx, float ry) {
    return Shape(std::make_shared<EllipseNode>(centre, rx, ry));
}
Shape Shape::RoundRect(float x, float y, float w, float h, float radius) {
    return Shape(std::make_shared<RoundRectNode>(x, y, w, h, radius));
}
Shape Shape::Polygon(std::vector<Vec2> points) {
    return Shape(std::make_shared<PolygonNode>(std::move(points)));
}
Shape Shape::Capsule(Vec2 a, Vec2 b, float ra, float rb) {
    return Shape(std::make_shared<CapsuleNode>(a, b, ra, rb));
}
Shape Shape::Polyline(const std::vector<Vec2>& points, float width) {
    return Shape(std::make_shared<PolylineNode>(points, width));
}

Shape Shape::Union(const Shape& other) const {
    // An empty shape adds nothing, so the other one is returned as it is, without a new node.
    if (!node_) return other;
    if (!other.node_) return *this;
    return Shape(std::make_shared<BooleanNode>(node_, other.node_, Op::Union, 0.0f));
}
Shape Shape::SmoothUnion(const Shape& other, float k) const {
    if (!node_) return other;
    if (!other.node_) return *this;
    return Shape(std::make_shared<BooleanNode>(node_, other.node_, Op::Smooth, k));
}
Shape Shape::Intersect(const Shape& other) const {
    if (!node_ || !other.node_) return Shape();
    return Shape(std::make_shared<BooleanNode>(node_, other.node_, Op::Intersect, 0.0f));
}
Shape Shape::Subtract(const Shape& other) const {
    if (!node_ || !other.node_) return *this;
    return Shape(std::make_shared<BooleanNode>(node_, other.node_, Op::Subtract, 0.0f));
}
Shape Shape::Offset(float r) const {
    return node_ ? Shape(std::make_shared<OffsetNode>(node_, r, false)) : Shape();
}
Shape Shape::Ring(float width) const {
    return node_ ? Shape(std::make_shared<OffsetNode>(node_, width * 0.5f, true)) : Shape();
}
Shape Shape::Translated(Vec2 by) const {
    return node_ ? Shape(std::make_shared<TransformNode>(node_, 0.0f, 1.0f, Vec2{}, by)) : Shape();
}
Shape Shape::Rotated(float radians, Vec2 pivot) const {
    return node_ ? Shape(std::make_shared<TransformNode>(node_, radians, 1.0f, pivot, Vec2{})) : Shape();
}
Shape Shape::Scaled(float factor, Vec2 pivot) const {
    // TransformNode divides by the factor, and a negative one would flip the sign of distances, so
    // both cases give an empty shape.
    if (!node_ || factor <= 0.0f) return Shape();
    return Shape(std::make_shared<TransformNode>(node_, 0.0f, factor, pivot, Vec2{}));
}
Shape Shape::MirroredX(float axisX) const {
    return node_ ? Shape(std::make_shared<MirrorNode>(node_, axisX)) : Shape();
}

float Shape::Distance(Vec2 p) const {
    return node_ ? node_->Distance(p) : 1e30f;
}
Box Shape::Bounds() const {
    return node_ ? node_->Bounds() : Box{};
}

std::vector<Vec2> BezierPoints(Vec2 p0, Vec2 p1, Vec2 p2, int segments) {
    // At least one segment keeps the division by segments defined. Both ends are included, giving
    // segments + 1 points.
    segments = std::max(segments, 1);
    std::vector<Vec2> out;
    out.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = float(i) / segments, u = 1.0f - t;
        out.push_back(p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t));
    }
    return out;
}

std::vector<Vec2> BezierPoints(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int segments) {
    segments = std::max(segments, 1);
    std::vector<Vec2> out;
    out.reserve(segments + 1);
    for (int i = 0; i <= segments; ++i) {
        const float t = float(i) / segments, u = 1.0f - t;
        // The four weights sum to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        out.push_back(p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) +
                      p3 * (t * t * t));
    }
    return out;
}

}  // namespace engine::paint
