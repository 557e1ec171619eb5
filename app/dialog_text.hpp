#pragma once
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"

namespace app {

// A dialog's message that comes from outside (a reason, a file name) may be long: its text shrinks,
// down to a size still read easily, to stay inside its frame.
inline void FitDialogMessage(engine::GameObject* message) {
    constexpr float kSmallestFont = 16;
    auto* text = message ? message->GetComponent<engine::UIText>() : nullptr;
    if (!text) return;
    text->smallestFont = kSmallestFont;
    text->Fit();
}

}  // namespace app
