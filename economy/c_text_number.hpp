#pragma once
#include <cstdint>

#include "engine/runtime/ui.hpp"

// A label showing a whole number. It starts from defaultValue; setting Number rewrites the text.
class CTextNumber : public engine::UIText {
  public:
    int32_t defaultValue = 0;

    void Awake() override { number = defaultValue; }

    int32_t Number() const { return number; }
    void SetNumber(int32_t value);

  private:
    int32_t number = 0;
};
