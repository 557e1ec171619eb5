#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"

namespace engine {

// A 2D collider: a circle or an axis-aligned box around its object. Triggers report contacts;
// any collider can also be a world hit area for the pointer. One that is only a hit area (a
// monster on the board, a gift box) says so with SetContacts(false): the physics step then never
// looks at it.
class Collider2D : public Component {
  public:
    enum class Shape { Circle, Box };
    Shape shape = Shape::Circle;
    float radius = 0.5f;
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool isTrigger = false;
    bool pointerTarget = true;

    Vec2 WorldCenter() const;
    bool Overlaps(const Collider2D& other) const;
    bool ContainsPoint(Vec2 world) const;
    // Pointer priority: the sorting order of the object's sprite renderer, if any.
    int SortingOrder() const;
    unsigned serial() const { return serial_; }
    // Whether it takes part in trigger contacts (true unless set otherwise). One that does not is
    // never reported, to its own object or to a trigger it overlaps; the pointer finds it all
    // the same. May change at any time; an overlap it stood in begins anew once it takes part again.
    bool contacts() const { return contacts_; }
    void SetContacts(bool on);

    void Awake() override;
    void OnDestroy() override;

    // Its shape in the world: a circle of radius r or a box of half sizes `half`, centred on c.
    struct WorldShape {
        bool circle;
        Vec2 c;
        float r;
        Vec2 half;
    };
    // Worked out again only when the object has moved or the shape changed: most colliders stand
    // still while the physics steps.
    const WorldShape& Placed() const;

  private:
    friend class Physics;
    unsigned serial_ = 0;
    bool contacts_ = true;
    bool registered_ = false;
    struct Kept {
        bool valid = false;
        unsigned moves = 0;
        Shape shape = Shape::Circle;
        float radius = 0;
        Vec2 size, offset;
        WorldShape world{};
    };
    mutable Kept kept_;
};

// Finds trigger contacts at each fixed step: an overlap that begins is reported once, to every
// component on both objects; a standing overlap is not reported again until it ends and begins anew.
// Only the colliders that take part in contacts are kept apart and looked at; those that are only
// the pointer's hit areas stand in colliders() alone.
class Physics {
  public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    void Register(Collider2D* c);
    void Unregister(Collider2D* c);
    // Allocates nothing once its lists have grown to the scene's size.
    void Step();
    // Every registered collider, in the order of registration: the pointer's hit areas.
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

  private:
    struct Body;
    friend class Collider2D;
    void TakePart(Collider2D* c, bool on);
    std::vector<Collider2D*> colliders_;
    // Those of colliders_ that take part in contacts, in the same order.
    std::vector<Collider2D*> contactColliders_;
    std::vector<std::uint64_t> touching_;  // the pairs overlapping at the last step, sorted
    unsigned nextSerial_ = 1;
    // Kept from step to step, so that a step allocates nothing.
    std::vector<Body> bodies_;
    std::vector<size_t> byLeft_;      // bodies_ by their left edges
    std::vector<size_t> triggersAt_;  // where in byLeft_ the triggers are
    std::vector<std::uint64_t> now_;
    std::vector<std::pair<size_t, size_t>> begun_;
    std::vector<std::pair<Weak<Collider2D>, Weak<Collider2D>>> entered_;
};

}  // namespace engine
