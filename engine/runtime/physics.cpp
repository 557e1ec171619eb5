#include "engine/runtime/physics.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/render.hpp"

namespace engine {

Vec2 Collider2D::WorldCenter() const {
    Vec3 s = transform().lossyScale();
    return transform().position().xy() + Vec2(offset.x * s.x, offset.y * s.y);
}

namespace {

struct Shape2 {
    bool circle;
    Vec2 c;
    float r;
    Vec2 half;
};

Shape2 WorldShape(const Collider2D& k) {
    Vec3 s = k.transform().lossyScale();
    float sx = std::fabs(s.x), sy = std::fabs(s.y);
    if (k.shape == Collider2D::Shape::Circle) return {true, k.WorldCenter(), k.radius * std::max(sx, sy), {}};
    return {false, k.WorldCenter(), 0, Vec2(k.size.x * sx / 2, k.size.y * sy / 2)};
}

bool CircleBox(const Shape2& c, const Shape2& b) {
    float dx = std::clamp(c.c.x, b.c.x - b.half.x, b.c.x + b.half.x) - c.c.x;
    float dy = std::clamp(c.c.y, b.c.y - b.half.y, b.c.y + b.half.y) - c.c.y;
    return dx * dx + dy * dy < c.r * c.r;
}

}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
    Shape2 a = WorldShape(*this), b = WorldShape(other);
    if (a.circle && b.circle) {
        float dx = a.c.x - b.c.x, dy = a.c.y - b.c.y, r = a.r + b.r;
        return dx * dx + dy * dy < r * r;
    }
    if (!a.circle && !b.circle)
        return std::fabs(a.c.x - b.c.x) < a.half.x + b.half.x && std::fabs(a.c.y - b.c.y) < a.half.y + b.half.y;
    return a.circle ? CircleBox(a, b) : CircleBox(b, a);
}

bool Collider2D::ContainsPoint(Vec2 p) const {
    Shape2 a = WorldShape(*this);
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

void Collider2D::Awake() { engine().physics().Register(this); }

void Collider2D::OnDestroy() { engine().physics().Unregister(this); }

void Physics::Register(Collider2D* c) {
    if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
    c->serial_ = nextSerial_++;
    colliders_.push_back(c);
}

void Physics::Unregister(Collider2D* c) { std::erase(colliders_, c); }

void Physics::Step() {
    std::vector<Collider2D*> live;
    live.reserve(colliders_.size());
    for (Collider2D* c : colliders_)
        if (c->isActiveAndEnabled()) live.push_back(c);

    std::unordered_set<std::uint64_t> now;
    std::vector<std::pair<Weak<Collider2D>, Weak<Collider2D>>> entered;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j) {
            Collider2D *a = live[i], *b = live[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (a->gameObject() == b->gameObject() || !a->Overlaps(*b)) continue;
            auto lo = std::min(a->serial(), b->serial()), hi = std::max(a->serial(), b->serial());
            std::uint64_t key = (std::uint64_t(lo) << 32) | hi;
            now.insert(key);
            if (!touching_.count(key)) entered.emplace_back(WeakOf(a), WeakOf(b));
        }
    touching_ = std::move(now);

    // Delivered after the sweep, so handlers may move, add or destroy colliders freely.
    auto tell = [](Collider2D* self, Collider2D* other) {
        GameObject* o = self->gameObject();
        const auto& comps = o->components();
        for (size_t k = 0; k < comps.size() && !o->destroyed(); ++k) {
            Component* c = comps[k].get();
            if (c->enabled() && !c->destroyed()) c->OnTriggerEnter(other);
        }
    };
    for (auto& [wa, wb] : entered) {
        if (wa && wb) tell(wa.get(), wb.get());
        if (wa && wb) tell(wb.get(), wa.get());
    }
}

}  // namespace engine
