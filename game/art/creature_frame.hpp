#pragma once
#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"
#include "game/art/art_kit.hpp"
#include "game/art/creature_genes.hpp"

// Internal to the creature painter: where the body, the face and the head top of one creature are,
// in pixels, shared by the files that paint its parts.
namespace art {

struct CreatureFrame {
    float k = 1.0f;       // pixels per unit of the 128-unit drawing, the creature's zoom included
    float canvas = 1.0f;  // pixels per unit of the 128-unit canvas
    float line = 3.0f;    // outline width of the parts
    Vec2 centre;          // body centre
    float rx = 0, ry = 0;
    Shape body;
    Vec2 face;  // face centre
    float faceWidth = 0;

    float U(float units) const { return units * k; }
    // The top edge of the body at x (where horns and crowns sit).
    float TopAt(float x) const;
};

// The face: cheeks, eyes (with brows and lids), mouth.
void PaintFace(Painter& p, const CreatureGenes& g, const CreatureFrame& f);
// What grows from the head behind the body: antennae, ears, horns.
void PaintHeadFeatures(Painter& p, const CreatureGenes& g, const CreatureFrame& f);
// What sits on the head in front: crown, tiara or halo.
void PaintHeadwear(Painter& p, const CreatureGenes& g, const CreatureFrame& f);

}  // namespace art
