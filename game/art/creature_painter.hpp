#pragma once
#include "engine/paint/image.hpp"
#include "game/art/creature_genes.hpp"

namespace art {

// Paints a creature on a transparent square of size x size pixels (drawn for 128, scaled to fit).
engine::Image PaintCreature(const CreatureGenes& genes, int size);

}  // namespace art
