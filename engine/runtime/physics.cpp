#include "engine/runtime/physics.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/render.hpp"

namespace engine {

Vec2 Collider2D::WorldCenter() const {
    Vec3 s = transform().lossyScale();
    return transform().position().xy() + Vec2(offset.x * s.x, offset.y * s.y);
}

const Collider2D::WorldShape& Collider2D::Placed() const {
    const unsigned moves = transform().moves();
    Kept& k = kept_;
    if (k.valid && k.moves == moves && k.shape == shape && k.radius == radius && k.size == size &&
        k.offset == offset)
        return k.world;
    const Vec3 s = transform().lossyScale();
    const float sx = std::fabs(s.x), sy = std::fabs(s.y);
    if (shape == Shape::Circle)
        k.world = {true, WorldCenter(), radius * std::max(sx, sy), {}};
    else
        k.world = {false, WorldCenter(), 0, Vec2(size.x * sx / 2, size.y * sy / 2)};
    // Read after the world values were asked for: what they were worked out from.
    k = {true, transform().moves(), shape, radius, size, offset, k.world};
    return k.world;
}

namespace {

using Shape2 = Collider2D::WorldShape;

const Shape2& ShapeOf(const Collider2D& k) {
    return k.Placed();
}

bool CircleBox(const Shape2& c, const Shape2& b) {
    float dx = std::clamp(c.c.x, b.c.x - b.half.x, b.c.x + b.half.x) - c.c.x;
    float dy = std::clamp(c.c.y, b.c.y - b.half.y, b.c.y + b.half.y) - c.c.y;
    return dx * dx + dy * dy < c.r * c.r;
}

bool ShapesOverlap(const Shape2& a, const Shape2& b) {
    if (a.circle && b.circle) {
        float dx = a.c.x - b.c.x, dy = a.c.y - b.c.y, r = a.r + b.r;
        return dx * dx + dy * dy < r * r;
    }
    if (!a.circle && !b.circle)
        return std::fabs(a.c.x - b.c.x) < a.half.x + b.half.x &&
               std::fabs(a.c.y - b.c.y) < a.half.y + b.half.y;
    return a.circle ? CircleBox(a, b) : CircleBox(b, a);
}

}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
    return ShapesOverlap(ShapeOf(*this), ShapeOf(other));
}

bool Collider2D::ContainsPoint(Vec2 p) const {
    Shape2 a = ShapeOf(*this);
    if (a.circle) {
        float dx = p.x - a.c.x, dy = p.y - a.c.y;
        return dx * dx + dy * dy <= a.r * a.r;
    }
    return std::fabs(p.x - a.c.x) <= a.half.x && std::fabs(p.y - a.c.y) <= a.half.y;
}

int Collider2D::SortingOrder() const {
    auto* r = GetComponent<SpriteRenderer>();
    return r ? r->sortingOrder : 0;
}

void Collider2D::Awake() {
    engine().physics().Register(this);
}

void Collider2D::OnDestroy() {
    engine().physics().Unregister(this);
}

void Collider2D::SetContacts(bool on) {
    if (contacts_ == on) return;
    contacts_ = on;
    if (registered_) engine().physics().TakePart(this, on);
}

void Physics::Register(Collider2D* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->serial_ = nextSerial_++;
    colliders_.push_back(c);
    if (c->contacts_) contactColliders_.push_back(c);
}

void Physics::Unregister(Collider2D* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    std::erase(colliders_, c);
    std::erase(contactColliders_, c);
}

void Physics::TakePart(Collider2D* c, bool on) {
    std::erase(contactColliders_, c);
    if (!on) return;
    // Kept in the order of registration, which is the order contacts are reported in.
    auto at = std::lower_bound(contactColliders_.begin(), contactColliders_.end(), c->serial_,
                               [](const Collider2D* k, unsigned serial) { return k->serial_ < serial; });
    contactColliders_.insert(at, c);
}

struct Physics::Body {
    Collider2D* c;
    Shape2 shape;
    float left, right;  // its span across x
    bool trigger;
};

// After Body is complete: clang builds the bodies' vector's destructor right here.
Physics::Physics() = default;
Physics::~Physics() = default;

void Physics::Step() {
    // Only the colliders that take part in contacts, each one's world shape once a step; then,
    // sorted by their left edges, only the pairs whose spans across x meet are tested, and of
    // those only the ones with a trigger.
    bodies_.clear();
    for (Collider2D* c : contactColliders_) {
        if (!c->running()) continue;
        const Shape2& s = ShapeOf(*c);
        const float reach = s.circle ? s.r : s.half.x;
        const Body b{c, s, s.c.x - reach, s.c.x + reach, c->isTrigger};
        if (b.left <= b.right) bodies_.push_back(b);  // an undefined place touches nothing
    }
    // The order of the last step is nearly right (things move a little between steps): sorting it
    // by insertion costs a pass over it.
    if (byLeft_.size() != bodies_.size()) {
        byLeft_.resize(bodies_.size());
        for (size_t i = 0; i < byLeft_.size(); ++i) byLeft_[i] = i;
    }
    for (size_t i = 1; i < byLeft_.size(); ++i) {
        const size_t moving = byLeft_[i];
        size_t j = i;
        for (; j > 0 && bodies_[byLeft_[j - 1]].left > bodies_[moving].left; --j) byLeft_[j] = byLeft_[j - 1];
        byLeft_[j] = moving;
    }
    // The places in that order that hold a trigger: what a hit area needs to look at.
    triggersAt_.clear();
    for (size_t k = 0; k < byLeft_.size(); ++k)
        if (bodies_[byLeft_[k]].trigger) triggersAt_.push_back(k);

    now_.clear();
    begun_.clear();
    auto consider = [this](size_t k, size_t m) {
        const Body& a = bodies_[byLeft_[k]];
        const Body& b = bodies_[byLeft_[m]];
        if (a.c->gameObject() == b.c->gameObject() || !ShapesOverlap(a.shape, b.shape)) return;
        auto lo = std::min(a.c->serial(), b.c->serial()), hi = std::max(a.c->serial(), b.c->serial());
        std::uint64_t key = (std::uint64_t(lo) << 32) | hi;
        now_.push_back(key);
        if (!std::binary_search(touching_.begin(), touching_.end(), key))
            begun_.push_back(std::minmax(byLeft_[k], byLeft_[m]));
    };
    size_t nextTrigger = 0;  // the first of triggersAt_ after k
    for (size_t k = 0; k < byLeft_.size(); ++k) {
        while (nextTrigger < triggersAt_.size() && triggersAt_[nextTrigger] <= k) ++nextTrigger;
        const Body& a = bodies_[byLeft_[k]];
        if (a.trigger) {
            for (size_t m = k + 1; m < byLeft_.size() && bodies_[byLeft_[m]].left <= a.right; ++m)
                consider(k, m);
        } else {
            for (size_t t = nextTrigger; t < triggersAt_.size(); ++t) {
                const size_t m = triggersAt_[t];
                if (bodies_[byLeft_[m]].left > a.right) break;
                consider(k, m);
            }
        }
    }
    std::sort(now_.begin(), now_.end());
    touching_.swap(now_);
    // Reported in the order of the colliders' registration, however they lie along x.
    std::sort(begun_.begin(), begun_.end());
    if (begun_.empty()) return;
    // Taken out of the member while delivering, its room kept: a step run from a handler starts
    // from an empty list of its own.
    std::vector<std::pair<Weak<Collider2D>, Weak<Collider2D>>> entered;
    entered.swap(entered_);
    for (auto [i, j] : begun_) entered.emplace_back(WeakOf(bodies_[i].c), WeakOf(bodies_[j].c));

    // Delivered after the sweep, so handlers may move, add or destroy colliders freely.
    auto tell = [](Collider2D* self, Collider2D* other) {
        GameObject* o = self->gameObject();
        const auto& comps = o->components();
        for (size_t k = 0; k < comps.size() && !o->destroyed(); ++k) {
            Component* c = comps[k].get();
            if (c->enabled() && !c->destroyed()) c->OnTriggerEnter(other);
        }
    };
    // One destroyed or taken out of contacts by an earlier handler is not told, nor told of.
    auto both = [](const Weak<Collider2D>& a, const Weak<Collider2D>& b) {
        return a && b && a->contacts_ && b->contacts_;
    };
    for (auto& [wa, wb] : entered) {
        if (both(wa, wb)) tell(wa.get(), wb.get());
        if (both(wa, wb)) tell(wb.get(), wa.get());
    }
    entered.clear();
    if (entered.capacity() > entered_.capacity()) entered_.swap(entered);
}

}  // namespace engine
