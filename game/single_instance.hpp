#pragma once
#include "engine/scene.hpp"

namespace game {

// The one-per-run rule of the game's singletons: the first copy becomes `slot`; a later copy
// removes its own object and reports false.
template <class T>
bool ClaimInstance(T*& slot, T* self) {
    if (slot && slot != self) {
        self->scene()->Destroy(self->gameObject());
        return false;
    }
    slot = self;
    return true;
}

template <class T>
void ReleaseInstance(T*& slot, const T* self) {
    if (slot == self) slot = nullptr;
}

}  // namespace game
