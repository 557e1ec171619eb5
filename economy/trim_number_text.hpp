#pragma once
#include <string>
#include <utility>

#include "engine/runtime/ui.hpp"

// A text label for amounts (the offline earnings dialog's): its text reads and writes unchanged
// (UIText::SetText writes it, fitted when it shrinks to fit).
class TrimNumberText : public engine::UIText {
  public:
    const std::string& Text() const { return text; }
};
