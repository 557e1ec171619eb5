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
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
    }
    return t;
}

struct Tweens::Tween {
    TaskHandle handle;
    GameObject* obj = nullptr;
    std::shared_ptr<Lifeline> life;
    double elapsed = 0;
    double delay = 0;
    double duration = 0;
    Ease ease = Ease::Linear;
    bool begun = false;
    bool dead = false;
    std::function<void()> begin;           // reads start values when the tween really begins
    std::function<void(float)> apply;      // t in 0..1, eased
    std::function<void()> onComplete;
    std::function<double()> durationFromStart;  // speed-based tweens know their length only at begin
};

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

namespace {

// Positions along a polyline by distance, for path and speed moves.
struct Polyline {
    std::vector<Vec3> pts;
    std::vector<float> cum;
    mutable size_t hint = 1;  // the segment found last: a move mostly stays on it or goes to the next
    // Each segment's heading once it was asked for (NaN before): a move stays many frames on one.
    mutable std::vector<float> headings;
    void Build(std::vector<Vec3> p) {
        pts = std::move(p);
        headings.clear();
        cum.assign(pts.size(), 0);
        for (size_t i = 1; i < pts.size(); ++i) cum[i] = cum[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
    }
    float length() const { return cum.empty() ? 0 : cum.back(); }
    // Position and heading (degrees, only when asked for) at distance d.
    std::pair<Vec3, float> At(float d, bool heading = false) const {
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
            if (std::isnan(headings[i])) headings[i] = std::atan2(b.y - a.y, b.x - a.x) * 180.0f / std::numbers::pi_v<float>;
            deg = headings[i];
        }
        return {Vec3::Lerp(a, b, u), deg};
    }
};

}  // namespace


std::unique_ptr<Tweens::Tween> Tweens::Make(GameObject* obj, double duration, TweenOptions& opt) {
    auto t = std::make_unique<Tween>();
    t->obj = obj;
    t->ease = opt.ease;
    t->delay = opt.delay;
    t->duration = duration;
    t->onComplete = std::move(opt.onComplete);
    return t;
}

TaskHandle Tweens::Add(std::unique_ptr<Tween> t) {
    if (!t->obj || t->obj->destroyed()) return {};
    t->handle = TaskHandle{nextId_++, 1};
    t->life = t->obj->lifeline();
    TaskHandle h = t->handle;
    (ticking_ ? added_ : tweens_).push_back(std::move(t));
    return h;
}


TaskHandle Tweens::MoveAlong(GameObject* obj, std::vector<Vec3> points, float speed, bool orientToPath,
                             TweenOptions opt) {
    auto t = Make(obj, 0, opt);
    auto line = std::make_shared<Polyline>();
    auto pts = std::make_shared<std::vector<Vec3>>(std::move(points));
    t->begin = [line, pts, obj] {
        // An empty first point means "from wherever the object is when the move begins".
        std::vector<Vec3> p = *pts;
        if (!p.empty() && std::isnan(p.front().x)) p.front() = obj->transform.position();
        line->Build(std::move(p));
    };
    t->durationFromStart = [line, speed] { return speed > 0 ? line->length() / speed : 0.0; };
    t->apply = [line, obj, orientToPath](float e) {
        auto [pos, heading] = line->At(e * line->length(), orientToPath);
        obj->transform.SetPosition(pos);
        if (orientToPath) obj->transform.SetRotation(heading);
    };
    return Add(std::move(t));
}

TaskHandle Tweens::MoveAlongPath(GameObject* obj, const Scene& scene, const std::string& pathName, float speed,
                                 bool orientToPath, TweenOptions opt, bool fromCurrent) {
    const ScenePath* path = scene.path(pathName);
    if (!path || path->nodes.empty()) {
        Log().error("No path named '{}' in scene '{}'", pathName, scene.name());
        return {};
    }
    std::vector<Vec3> pts;
    if (fromCurrent) pts.push_back(Vec3(std::nanf(""), 0, 0));
    pts.insert(pts.end(), path->nodes.begin(), path->nodes.end());
    if (path->closed) pts.push_back(path->nodes.front());
    return MoveAlong(obj, std::move(pts), speed, orientToPath, std::move(opt));
}

TaskHandle Tweens::MoveToAtSpeed(GameObject* obj, Vec3 target, float speed, bool orientToPath, TweenOptions opt) {
    return MoveAlong(obj, {Vec3(std::nanf(""), 0, 0), target}, speed, orientToPath, std::move(opt));
}

TaskHandle Tweens::MoveTo(GameObject* obj, Vec3 target, float duration, TweenOptions opt) {
    auto t = Make(obj, duration, opt);
    auto from = std::make_shared<Vec3>();
    t->begin = [from, obj] { *from = obj->transform.position(); };
    t->apply = [from, obj, target](float e) { obj->transform.SetPosition(Vec3::Lerp(*from, target, e)); };
    return Add(std::move(t));
}

TaskHandle Tweens::ScaleTo(GameObject* obj, Vec3 scale, float duration, TweenOptions opt) {
    auto t = Make(obj, duration, opt);
    auto from = std::make_shared<Vec3>();
    t->begin = [from, obj] { *from = obj->transform.localScale; };
    t->apply = [from, obj, scale](float e) { obj->transform.localScale = Vec3::Lerp(*from, scale, e); };
    return Add(std::move(t));
}

TaskHandle Tweens::PunchScale(GameObject* obj, Vec3 punch, float duration, int vibrato, float elasticity,
                              TweenOptions opt) {
    auto t = Make(obj, duration, opt);
    auto from = std::make_shared<Vec3>();
    t->begin = [from, obj] { *from = obj->transform.localScale; };
    const float swings = std::max(1, vibrato) * std::max(duration, 0.01f);
    t->apply = [from, obj, punch, swings, elasticity](float e) {
        float wave = std::sin(e * swings * std::numbers::pi_v<float>) * (1 - e);
        if (wave < 0) wave *= elasticity;
        obj->transform.localScale = e >= 1 ? *from : *from + punch * wave;
    };
    return Add(std::move(t));
}

TaskHandle Tweens::ShakePosition(GameObject* obj, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut, TweenOptions opt) {
    auto t = Make(obj, duration, opt);
    auto from = std::make_shared<Vec3>();
    auto offsets = std::make_shared<std::vector<Vec3>>();
    const int steps = std::max(1, static_cast<int>(vibrato * std::max(duration, 0.01f)));
    float angle = Random01() * 360.0f;
    for (int i = 0; i < steps; ++i) {
        // Each swing heads roughly away from the last one, turned by up to `randomness` degrees.
        angle += 180.0f + (Random01() * 2 - 1) * randomness;
        float rad = angle * std::numbers::pi_v<float> / 180.0f;
        offsets->push_back(Vec3(std::cos(rad), std::sin(rad), 0));
    }
    t->begin = [from, obj] { *from = obj->transform.position(); };
    t->apply = [=](float e) {
        if (e >= 1) {
            obj->transform.SetPosition(*from);
            return;
        }
        float k = e * steps;
        int i = std::min(static_cast<int>(k), steps - 1);
        Vec3 a = i == 0 ? Vec3() : (*offsets)[i - 1], b = (*offsets)[i];
        Vec3 off = Vec3::Lerp(a, b, k - i) * (strength * (fadeOut ? 1 - e : 1));
        Vec3 p = *from + off;
        if (snapping) p = Vec3(std::round(p.x), std::round(p.y), p.z);
        obj->transform.SetPosition(p);
    };
    return Add(std::move(t));
}

TaskHandle Tweens::Jump(GameObject* obj, Vec3 target, float jumpPower, int numJumps, float duration,
                        TweenOptions opt) {
    auto t = Make(obj, duration, opt);
    auto from = std::make_shared<Vec3>();
    t->begin = [from, obj] { *from = obj->transform.position(); };
    const int jumps = std::max(1, numJumps);
    t->apply = [=](float e) {
        Vec3 p = Vec3::Lerp(*from, target, e);
        float hop = std::fmod(e * jumps, 1.0f);
        if (e < 1) p.y += jumpPower * 4 * hop * (1 - hop);  // one parabola per hop
        obj->transform.SetPosition(p);
    };
    return Add(std::move(t));
}

TaskHandle Tweens::Delay(GameObject* obj, float seconds, std::function<void()> fn) {
    auto t = std::make_unique<Tween>();
    t->obj = obj;
    t->duration = seconds;
    t->onComplete = std::move(fn);
    return Add(std::move(t));
}

void Tweens::Kill(TaskHandle handle, bool complete) {
    auto killIn = [&](std::vector<std::unique_ptr<Tween>>& list) {
        for (auto& t : list) {
            if (t->handle != handle || t->dead) continue;
            t->dead = true;
            if (complete && t->life->alive) {
                if (!t->begun && t->begin) t->begin();
                if (t->apply) t->apply(1);
                if (t->onComplete) t->onComplete();
            }
        }
    };
    killIn(tweens_);
    killIn(added_);
}

void Tweens::KillAll(const GameObject* obj) {
    for (auto& t : tweens_)
        if (t->obj == obj) t->dead = true;
    for (auto& t : added_)
        if (t->obj == obj) t->dead = true;
}

bool Tweens::IsRunning(TaskHandle handle) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->handle == handle) return !t->dead && t->life->alive;
    return false;
}

int Tweens::CountFor(const GameObject* obj) const {
    int n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->obj == obj && !t->dead && t->life->alive) ++n;
    return n;
}

size_t Tweens::count() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (!t->dead && t->life->alive) ++n;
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
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        if (t.dead) continue;
        if (!t.life->alive) {
            t.dead = true;
            continue;
        }
        t.elapsed += dt;
        if (t.elapsed + 1e-7 < t.delay) continue;
        if (!t.begun) {
            t.begun = true;
            if (t.begin) t.begin();
            if (t.durationFromStart) t.duration = t.durationFromStart();
        }
        const double run = t.elapsed - t.delay;
        const bool done = run + 1e-6 >= t.duration;
        const float u = done ? 1.0f : static_cast<float>(run / t.duration);
        if (t.apply) t.apply(done ? 1.0f : ApplyEase(t.ease, u));
        if (done) {
            t.dead = true;
            if (t.onComplete && t.life->alive) {
                auto cb = std::move(t.onComplete);
                cb();  // may start or kill tweens; both are safe here
            }
        }
    }
    ticking_ = false;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
}

}  // namespace engine
