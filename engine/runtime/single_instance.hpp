#pragma once
#include <type_traits>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"

namespace engine {

// The one-per-run rule of single instances (the static `instance` fields), for their creation step.
// The first copy becomes `instance` and the claim says true. A later copy leaves the instance alone
// and the claim says false; a later component also removes its own object, so that two never run
// side by side.
template <class T>
bool ClaimInstance(T*& instance, T* self) {
    if (instance && instance != self) {
        if constexpr (std::is_base_of_v<Component, T>) self->scene()->Destroy(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

// For their destruction step: only the instance itself clears the field.
template <class T>
void ReleaseInstance(T*& instance, const T* self) {
    if (instance == self) instance = nullptr;
}

}  // namespace engine
