#include "engine/runtime/tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/scene.hpp"

namespace engine {

float ApplyEase(Ease ease, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutSine:
            return -(std::cos(pi * t) - 1) / 2;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
    }
    return t;
}

namespace {

// Positions along a polyline by distance, for path and speed moves.
struct Polyline {
    std::vector<Vec3> pts;
    std::vector<float> cum;
    size_t hint = 1;  // the segment found last: a move mostly stays on it or goes to the next
    // Each segment's heading once it was asked for (NaN before): a move stays many frames on one.
    std::vector<float> headings;
    // Measures the points as they stand now; what was found along the old ones is forgotten.
    void Build() {
        hint = 1;
        headings.clear();
        cum.assign(pts.size(), 0);
        for (size_t i = 1; i < pts.size(); ++i) cum[i] = cum[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
    }
    float length() const { return cum.empty() ? 0 : cum.back(); }
    // Position and heading (degrees, only when asked for) at distance d.
    std::pair<Vec3, float> At(float d, bool heading = false) {
        if (pts.empty()) return {{}, 0};
        if (pts.size() == 1) return {pts[0], 0};
        d = std::clamp(d, 0.0f, length());
        // The first point beyond d, as a search from the start would find it.
        size_t i = hint;
        const auto holds = [&](size_t k) {
            return k >= 1 && k < cum.size() && cum[k - 1] <= d && d < cum[k];
        };
        if (!holds(i)) i = holds(i + 1) ? i + 1 : std::upper_bound(cum.begin(), cum.end(), d) - cum.begin();
        i = std::clamp<size_t>(i, 1, pts.size() - 1);
        hint = i;
        float seg = cum[i] - cum[i - 1];
        float u = seg > 0 ? (d - cum[i - 1]) / seg : 1;
        Vec3 a = pts[i - 1], b = pts[i];
        float deg = 0;
        if (heading) {
            if (headings.empty()) headings.assign(pts.size(), std::nanf(""));
            if (std::isnan(headings[i]))
                headings[i] = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / std::numbers::pi_v<float>;
            deg = headings[i];
        }
        return {Vec3::Lerp(a, b, u), deg};
    }
};

}  // namespace

// One tween with everything it needs at hand: its kind says what it does, so a frame follows no
// function objects and no shared state to move it.
struct Tweens::Tween {
    enum class Kind : unsigned char { Path, Move, Scale, Punch, Shake, Jump, Delay };

    TaskHandle handle;
    GameObject* obj = nullptr;
    double elapsed = 0;
    double delay = 0;
    double duration = 0;
    Ease ease = Ease::Linear;
    Kind kind = Kind::Delay;
    bool begun = false;
    // Set when it ends, is killed, or its object is destroyed (the scene tells every destroy
    // here at once, so a dead object's tween is never touched again).
    bool dead = false;
    bool orient = false;  // a path move turns the object along its heading
    bool snapping = false, fadeOut = false;
    float speed = 0;  // a path move's units per second: its length is known only when it begins
    float power = 0;  // a jump's height, a punch's swings, a shake's strength
    float elasticity = 0;
    int count = 0;  // a jump's hops, a shake's steps
    Vec3 from;      // the start value, read when the tween really begins
    Vec3 to;        // the end value; a punch's size
    Polyline line;
    std::vector<Vec3> offsets;  // a shake's swings
    std::function<void()> onComplete;

    void Begin() {
        switch (kind) {
            case Kind::Path:
                // An empty first point means "from wherever the object is when the move begins".
                if (!line.pts.empty() && std::isnan(line.pts.front().x))
                    line.pts.front() = obj->transform.position();
                line.Build();
                duration = speed > 0 ? line.length() / speed : 0.0;
                break;
            case Kind::Move:
            case Kind::Shake:
            case Kind::Jump:
                from = obj->transform.position();
                break;
            case Kind::Scale:
            case Kind::Punch:
                from = obj->transform.localScale;
                break;
            case Kind::Delay:
                break;
        }
    }
    // e: how far along, eased (1 at the end).
    void Apply(float e) {
        Transform& tr = obj->transform;
        switch (kind) {
            case Kind::Path: {
                auto [pos, heading] = line.At(e * line.length(), orient);
                tr.SetPosition(pos);
                if (orient) tr.SetRotation(heading);
                break;
            }
            case Kind::Move:
                tr.SetPosition(Vec3::Lerp(from, to, e));
                break;
            case Kind::Scale:
                tr.localScale = Vec3::Lerp(from, to, e);
                break;
            case Kind::Punch: {
                float wave = std::sin(e * power * std::numbers::pi_v<float>) * (1 - e);
                if (wave < 0) wave *= elasticity;
                tr.localScale = e >= 1 ? from : from + to * wave;
                break;
            }
            case Kind::Shake: {
                if (e >= 1) {
                    tr.SetPosition(from);
                    break;
                }
                const int steps = count;
                float k = e * steps;
                int i = std::min(static_cast<int>(k), steps - 1);
                Vec3 a = i == 0 ? Vec3() : offsets[i - 1], b = offsets[i];
                Vec3 off = Vec3::Lerp(a, b, k - i) * (power * (fadeOut ? 1 - e : 1));
                Vec3 p = from + off;
                if (snapping) p = Vec3(std::round(p.x), std::round(p.y), p.z);
                tr.SetPosition(p);
                break;
            }
            case Kind::Jump: {
                Vec3 p = Vec3::Lerp(from, to, e);
                // How far into its hop: what fmod by one gives, to the bit (the whole part of a
                // float below 2^23 comes off exactly), without the call.
                const float hops = e * count;
                float hop = hops >= 0 && hops < 8388608.0f ? hops - static_cast<float>(static_cast<int>(hops))
                                                           : std::fmod(hops, 1.0f);
                if (e < 1) p.y += power * 4 * hop * (1 - hop);  // one parabola per hop
                tr.SetPosition(p);
                break;
            }
            case Kind::Delay:
                break;
        }
    }
};

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tweens::Tween Tweens::Make(GameObject* obj, double duration, TweenOptions& opt) {
    Tween t;
    t.obj = obj;
    t.ease = opt.ease;
    t.delay = opt.delay;
    t.duration = duration;
    t.onComplete = std::move(opt.onComplete);
    return t;
}

TaskHandle Tweens::Add(Tween&& t) {
    if (!t.obj || t.obj->destroyed()) return {};
    t.handle = TaskHandle{nextId_++, 1};
    const TaskHandle h = t.handle;
    (ticking_ ? added_ : tweens_).push_back(std::move(t));
    return h;
}

TaskHandle Tweens::MoveAlong(GameObject* obj, std::vector<Vec3> points, float speed, bool orientToPath,
                             TweenOptions opt) {
    Tween t = Make(obj, 0, opt);
    t.kind = Tween::Kind::Path;
    t.line.pts = std::move(points);
    t.speed = speed;
    t.orient = orientToPath;
    return Add(std::move(t));
}

TaskHandle Tweens::MoveAlongPath(GameObject* obj, const Scene& scene, const std::string& pathName,
                                 float speed, bool orientToPath, TweenOptions opt, bool fromCurrent) {
    const ScenePath* path = scene.path(pathName);
    if (!path || path->nodes.empty()) {
        Log().error("No path named '{}' in scene '{}'", pathName, scene.name());
        return {};
    }
    std::vector<Vec3> pts;
    pts.reserve(path->nodes.size() + 2);
    if (fromCurrent) pts.push_back(Vec3(std::nanf(""), 0, 0));
    pts.insert(pts.end(), path->nodes.begin(), path->nodes.end());
    if (path->closed) pts.push_back(path->nodes.front());
    return MoveAlong(obj, std::move(pts), speed, orientToPath, std::move(opt));
}

TaskHandle Tweens::MoveToAtSpeed(GameObject* obj, Vec3 target, float speed, bool orientToPath,
                                 TweenOptions opt) {
    return MoveAlong(obj, {Vec3(std::nanf(""), 0, 0), target}, speed, orientToPath, std::move(opt));
}

TaskHandle Tweens::MoveTo(GameObject* obj, Vec3 target, float duration, TweenOptions opt) {
    Tween t = Make(obj, duration, opt);
    t.kind = Tween::Kind::Move;
    t.to = target;
    return Add(std::move(t));
}

TaskHandle Tweens::ScaleTo(GameObject* obj, Vec3 scale, float duration, TweenOptions opt) {
    Tween t = Make(obj, duration, opt);
    t.kind = Tween::Kind::Scale;
    t.to = scale;
    return Add(std::move(t));
}

TaskHandle Tweens::PunchScale(GameObject* obj, Vec3 punch, float duration, int vibrato, float elasticity,
                              TweenOptions opt) {
    Tween t = Make(obj, duration, opt);
    t.kind = Tween::Kind::Punch;
    t.to = punch;
    t.power = std::max(1, vibrato) * std::max(duration, 0.01f);  // how many swings
    t.elasticity = elasticity;
    return Add(std::move(t));
}

TaskHandle Tweens::ShakePosition(GameObject* obj, float duration, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut, TweenOptions opt) {
    Tween t = Make(obj, duration, opt);
    t.kind = Tween::Kind::Shake;
    const int steps = std::max(1, static_cast<int>(vibrato * std::max(duration, 0.01f)));
    t.offsets.reserve(steps);
    float angle = Random01() * 360.0f;
    for (int i = 0; i < steps; ++i) {
        // Each swing heads roughly away from the last one, turned by up to `randomness` degrees.
        angle += 180.0f + (Random01() * 2 - 1) * randomness;
        float rad = angle * std::numbers::pi_v<float> / 180.0f;
        t.offsets.push_back(Vec3(std::cos(rad), std::sin(rad), 0));
    }
    t.count = steps;
    t.power = strength;
    t.snapping = snapping;
    t.fadeOut = fadeOut;
    return Add(std::move(t));
}

TaskHandle Tweens::Jump(GameObject* obj, Vec3 target, float jumpPower, int numJumps, float duration,
                        TweenOptions opt) {
    Tween t = Make(obj, duration, opt);
    t.kind = Tween::Kind::Jump;
    t.to = target;
    t.power = jumpPower;
    t.count = std::max(1, numJumps);
    return Add(std::move(t));
}

TaskHandle Tweens::Delay(GameObject* obj, float seconds, std::function<void()> fn) {
    Tween t;
    t.obj = obj;
    t.duration = seconds;
    t.onComplete = std::move(fn);
    return Add(std::move(t));
}

void Tweens::Kill(TaskHandle handle, bool complete) {
    // The completion is called once the search is over: it may start tweens, and the list being
    // searched must not grow under it.
    std::function<void()> then;
    for (auto* list : {&tweens_, &added_})
        for (Tween& t : *list) {
            if (t.handle != handle || t.dead) continue;
            t.dead = true;
            if (!complete) continue;
            if (!t.begun) t.Begin();
            t.Apply(1);
            then = std::move(t.onComplete);
        }
    if (then) then();
}

void Tweens::KillAll(const GameObject* obj) {
    for (auto* list : {&tweens_, &added_})
        for (Tween& t : *list)
            if (t.obj == obj) t.dead = true;
}

bool Tweens::IsRunning(TaskHandle handle) const {
    for (auto* list : {&tweens_, &added_})
        for (const Tween& t : *list)
            if (t.handle == handle) return !t.dead;
    return false;
}

int Tweens::CountFor(const GameObject* obj) const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (const Tween& t : *list)
            if (t.obj == obj && !t.dead) ++n;
    return n;
}

size_t Tweens::count() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &added_})
        for (const Tween& t : *list)
            if (!t.dead) ++n;
    return n;
}

float Tweens::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return (rng_ & 0xFFFFFF) / float(0x1000000);
}

void Tweens::Tick(float dt) {
    ticking_ = true;
    // Tweens started meanwhile wait in added_, so this list keeps its place in memory throughout.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.dead) continue;
        t.elapsed += dt;
        if (t.elapsed + 1e-7 < t.delay) continue;
        if (!t.begun) {
            t.begun = true;
            t.Begin();
        }
        const double run = t.elapsed - t.delay;
        const bool done = run + 1e-6 >= t.duration;
        const float u = done ? 1.0f : static_cast<float>(run / t.duration);
        if (t.kind != Tween::Kind::Delay)
            t.Apply(done ? 1.0f : t.ease == Ease::Linear ? u : ApplyEase(t.ease, u));
        if (done) {
            t.dead = true;
            if (t.onComplete) {
                auto cb = std::move(t.onComplete);
                cb();  // may start or kill tweens; both are safe here
            }
        }
    }
    ticking_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    for (Tween& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace engine
