#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/paint/synth.hpp"

namespace sfx {

// Every effect's name, in a fixed order.
const std::vector<std::string_view>& EffectNames();

// The short effects by name (the eight game events and the button click); nothing for other names.
std::optional<engine::SoundBuffer> MakeEffect(std::string_view name);

}  // namespace sfx
