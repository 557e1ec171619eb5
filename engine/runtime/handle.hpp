#pragma once
#include <memory>
#include <utility>

namespace engine {

// Shared by an object (or component) and every weak handle to it; cleared the moment the owner
// is destroyed, so a handle never dangles.
struct Lifeline {
    bool alive = true;
};

// A reference that may outlive what it points at: reads empty once the target is destroyed.
template <class T>
class Weak {
  public:
    Weak() = default;
    Weak(T* target, std::shared_ptr<Lifeline> life) : target_(target), life_(std::move(life)) {}
    template <class U>
    Weak(const Weak<U>& other) : target_(other.target_), life_(other.life_) {}

    T* get() const { return life_ && life_->alive ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether this handle was made for `p`, gone or not: tells targets apart after their end
    // (the memory of a destroyed object lives to the end of the frame); never read through it.
    bool Is(const T* p) const { return p && target_ == p; }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }

  private:
    template <class U>
    friend class Weak;
    T* target_ = nullptr;
    std::shared_ptr<Lifeline> life_;
};

}  // namespace engine
