#pragma once
#include <string>
#include <utility>

#include "engine/runtime/ui.hpp"

// A text label for amounts (the offline earnings dialog's): its text reads and writes unchanged.
class TrimNumberText : public engine::UIText {
  public:
    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
};
