#pragma once
#include <cstdint>

#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"

// Everything that makes one creature look the way it does, decided once from its id and tier (or
// boss number) and then painted. Keeping the choices apart from the painting keeps both readable.
namespace art {

enum class BodyKind { Blob, Bean, Pear, Jelly, Cat, Squat, Fluff, Drop, Count };
enum class EyeKind { Round, Oval, Sleepy, Happy, Sparkly };
enum class MouthKind { Smile, Grin, Fangs, Oh, Kitty, Toothy };
enum class HeadKind { None, Antennae, Ears, Nubs, Horns, RamHorns, Unicorn };
enum class BackKind { None, Spikes, BatWings, FeatherWings, FairyWings };
enum class CrownKind { None, Crown, Tiara, Halo };
enum class PatternKind { None, Belly, Spots, Stripes, TwoTone };

struct CreatureGenes {
    float rank = 0.0f;  // 0 for the first tier, 1 for the top tier
    bool boss = false;
    BodyKind body = BodyKind::Blob;
    float size = 1.0f;     // body size relative to a full-grown creature
    float stretch = 1.0f;  // width / height of the body
    engine::paint::Color skin, pattern, accent, horn, iris, ink;
    engine::paint::Color metal = engine::paint::Color::Hex(0xffd23f),
                         metalInk = engine::paint::Color::Hex(0x6b3a06);  // crowns
    int eyes = 2;
    EyeKind eye = EyeKind::Round;
    float eyeSize = 1.0f;
    engine::paint::Vec2 look;  // where the pupils look, -1..1
    MouthKind mouth = MouthKind::Smile;
    bool cheeks = true;
    bool arms = true;
    PatternKind patternKind = PatternKind::None;
    HeadKind head = HeadKind::None;
    BackKind back = BackKind::None;
    bool tail = false;
    CrownKind crown = CrownKind::None;
    bool aura = false;
    int sparkles = 0;
    std::uint64_t detail = 0;  // seeds the small placements (spots, tail tip)
};

// A monster of the board: tier sets colour family, size and the features it has earned; the id
// picks its body, face and details within that.
CreatureGenes MonsterGenes(int id, int tier, int tierCount);
// A boss: grumpy but still friendly, bigger features, one colour scheme per boss number.
CreatureGenes BossGenes(int index);

}  // namespace art
