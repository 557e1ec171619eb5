/*
 * Turns an id and tier, or a boss number, into the full set of choices that the painters read.
 * MonsterGenes mixes two sources: arithmetic on the id and tier, which spreads bodies, eye counts
 * and features over neighbouring ids, and a seeded ArtRandom stream for the rest. BossGenes takes
 * its main traits from a table and from remainders of the index. Both hand their stream to
 * ChooseColours, so the order and number of draws is part of a creature's look: a draw added,
 * removed or moved changes what is drawn after it.
 */
#include "game/art/creature_genes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/art/art_random.hpp"

namespace art {

namespace {

using engine::paint::Color;

// One colour family per tier (hue, saturation and value factors), ordered so that neighbouring
// tiers never look alike. Past the twelfth tier the families come round again, deeper.
struct Family {
    // Here sat and val multiply the values worked out from the rank, while hue is used as it
    // stands.
    float hue, sat, val;
};
constexpr std::array<Family, 12> kTierFamilies = {{{0.33f, 1.0f, 1.0f},
                                                   {0.56f, 1.0f, 1.0f},
                                                   {0.92f, 1.0f, 1.0f},
                                                   {0.08f, 1.0f, 1.0f},
                                                   {0.76f, 1.0f, 1.0f},
                                                   {0.47f, 1.0f, 0.95f},
                                                   {0.99f, 1.1f, 1.0f},
                                                   {0.14f, 1.0f, 1.0f},
                                                   {0.66f, 0.95f, 0.95f},
                                                   {0.23f, 1.0f, 1.0f},
                                                   {0.84f, 1.0f, 1.0f},
                                                   {0.06f, 0.55f, 0.72f}}};

// Takes one draw. An option listed twice is twice as likely, which is how the callers weight their
// choices. The list must not be empty, as there would be nothing to read.
template <typename E>
E Pick(ArtRandom& r, std::initializer_list<E> options) {
    return *(options.begin() + r.Below(int(options.size())));
}

// Like Pick, but neighbouring ids take neighbouring options, so a tier's monsters differ.
template <typename E>
E Step(int id, unsigned salt, std::initializer_list<E> options) {
    // Each id moves the index by 7 modulo the list's length: 1 for three options, 3 for four, 2
    // for five. A list of seven would stand still. The unsigned arithmetic keeps the index in
    // range for a negative id as well.
    return *(options.begin() + (unsigned(id) * 7u + salt) % unsigned(options.size()));
}

// Makes exactly five draws whichever way they fall, so the caller's later draws don't depend on
// the colours chosen. Hues are passed on unfolded and may leave 0..1, as in 0.92 + 0.62 = 1.54.
void ChooseColours(CreatureGenes& g, float hue, float sat, float val, ArtRandom& r) {
    g.skin = Color::Hsv(hue, sat, val);
    const float shift = r.Chance(0.5f) ? 0.06f : -0.06f;
    g.pattern = r.Chance(0.5f) ? Color::Hsv(hue + shift, std::min(1.0f, sat + 0.2f), val * 0.78f)
                               : Color::Hsv(hue + shift, sat * 0.35f, 1.0f);
    g.accent = Color::Hsv(hue + r.Range(0.38f, 0.62f), 0.7f, 0.97f);
    g.horn = r.Chance(0.6f) ? Color::Hex(0xfff0cf) : g.accent;
    g.iris = r.Chance(0.5f) ? Color::Hex(0x3a2630) : Color::Hsv(hue + 0.5f, 0.65f, 0.5f);
    g.ink = Color::Hsv(hue, 0.65f, 0.24f);
    // Folds the hue back into 0..1 for the test: 1.07 becomes 0.07 and gets silver, like 0.07
    // itself.
    const float h = hue - std::floor(hue);
    if (h > 0.05f && h < 0.2f) {  // gold would vanish on a golden skin: silver instead
        g.metal = Color::Hex(0xe4ecf6);
        g.metalInk = Color::Hex(0x39435e);
    }
}

}  // namespace

CreatureGenes MonsterGenes(int id, int tier, int tierCount) {
    CreatureGenes g;
    // Must come before the clamp, whose upper bound may not be less than its lower one. A lone
    // tier counts as rank 1, which also avoids dividing by zero below.
    tierCount = std::max(tierCount, 1);
    tier = std::clamp(tier, 1, tierCount);
    g.rank = tierCount > 1 ? float(tier - 1) / float(tierCount - 1) : 1.0f;
    const float rank = g.rank;
    ArtRandom r(SeedOf(std::uint64_t(id), 0x6d6f6e73u));
    g.detail = r.Next();

    // Neighbouring ids step through the body kinds, so monsters of one tier rarely share a body.
    g.body = BodyKind((unsigned(id) * 5u + unsigned(tier) * 3u) % unsigned(BodyKind::Count));
    g.size = 0.8f + 0.2f * rank;
    g.stretch = r.Range(0.94f, 1.1f);

    const Family& fam = kTierFamilies[size_t(tier - 1) % kTierFamilies.size()];
    // Whole-number division: tiers 1 to 12 are round 0, and tier 13 starts round 1 with the first
    // family again, its hue 0.04 further on and its brightness cut by a tenth.
    const float round = float((tier - 1) / int(kTierFamilies.size()));
    const float hue = fam.hue + 0.04f * round + r.Range(-0.025f, 0.025f);
    ChooseColours(g, hue, std::min(1.0f, (0.48f + 0.32f * rank) * fam.sat + 0.1f * round),
                  (0.97f - 0.1f * rank) * fam.val * (1.0f - 0.1f * round), r);

    // The face: what makes it friendly.
    const unsigned eyeRoll = (unsigned(id) * 7u + 3u) % 10u;
    g.eyes = eyeRoll < 2 ? 1 : (eyeRoll < 3 ? 3 : 2);
    // The chance is drawn only above rank 0.7, and Pick is skipped when it succeeds, so the same
    // id can draw differently in another tier.
    g.eye = rank > 0.7f && r.Chance(0.5f)
                ? EyeKind::Sparkly
                : Pick(r, {EyeKind::Round, EyeKind::Round, EyeKind::Oval, EyeKind::Sleepy, EyeKind::Happy});
    if (g.eyes != 2 && g.eye == EyeKind::Happy) g.eye = EyeKind::Round;
    g.eyeSize = r.Range(0.9f, 1.1f) * (rank < 0.2f ? 1.08f : 1.0f);  // babies have bigger eyes
    g.look = {r.Range(-0.6f, 0.6f), r.Range(-0.4f, 0.5f)};
    g.mouth = Pick(r, {MouthKind::Smile, MouthKind::Grin, MouthKind::Grin, MouthKind::Fangs, MouthKind::Oh,
                       MouthKind::Kitty});
    g.cheeks = r.Chance(0.75f);
    g.arms = r.Chance(0.7f);
    g.patternKind = Pick(r, {PatternKind::None, PatternKind::Belly, PatternKind::Belly, PatternKind::Spots,
                             PatternKind::Stripes, PatternKind::TwoTone});

    // Features earned by tier: antennae and ears for the little ones, then horns, spikes and
    // tails, then wings, then crowns, and a glowing aura at the very top.
    const unsigned salt = unsigned(tier) * 7u;
    if (rank < 0.25f)
        g.head = Step(id, salt, {HeadKind::None, HeadKind::Antennae, HeadKind::Ears, HeadKind::Antennae});
    else if (rank < 0.45f)
        g.head = Step(id, salt, {HeadKind::Nubs, HeadKind::Ears, HeadKind::Antennae, HeadKind::Nubs});
    else
        g.head =
            Step(id, salt,
                 {HeadKind::Horns, HeadKind::RamHorns, HeadKind::Unicorn, HeadKind::Horns, HeadKind::Ears});
    if (g.body == BodyKind::Cat && g.head == HeadKind::Ears) g.head = HeadKind::None;  // it has its own

    if (rank >= 0.3f && rank < 0.55f)
        g.back = r.Chance(0.6f) ? BackKind::Spikes : BackKind::None;
    else if (rank >= 0.55f)
        g.back = Step(id, salt + 1, {BackKind::BatWings, BackKind::FeatherWings, BackKind::FairyWings});
    g.tail = rank >= 0.2f && r.Chance(0.45f);
    if (rank >= 0.72f) g.crown = Step(id, salt + 2, {CrownKind::Crown, CrownKind::Tiara, CrownKind::Halo});
    // Both would stand on the middle of the head. The top-tier block below may set the crown
    // without repeating this test, since its rank of 1 has already been through here with a crown
    // chosen.
    if (g.crown != CrownKind::None && g.head == HeadKind::Unicorn) g.head = HeadKind::Horns;
    g.aura = rank >= 0.86f;
    g.sparkles = rank >= 0.86f ? 3 : (rank >= 0.6f ? 1 : 0);
    if (tier == tierCount && tierCount > 1) {  // the top tier has it all
        g.crown = CrownKind::Crown;
        g.back = BackKind::FeatherWings;
        g.aura = true;
        g.sparkles = 4;
    }
    return g;
}

CreatureGenes BossGenes(int index) {
    struct Scheme {
        float hue, sat, val;
        BodyKind body;
        HeadKind head;
        BackKind back;
    };
    // Each boss its own creature; later bosses grow grander.
    static constexpr std::array<Scheme, 8> kSchemes = {{
        {0.30f, 0.55f, 0.70f, BodyKind::Blob, HeadKind::Nubs, BackKind::None},
        {0.02f, 0.70f, 0.80f, BodyKind::Squat, HeadKind::Horns, BackKind::Spikes},
        {0.75f, 0.55f, 0.65f, BodyKind::Pear, HeadKind::RamHorns, BackKind::BatWings},
        {0.55f, 0.55f, 0.80f, BodyKind::Fluff, HeadKind::Horns, BackKind::Spikes},
        {0.08f, 0.80f, 0.90f, BodyKind::Drop, HeadKind::Horns, BackKind::BatWings},
        {0.62f, 0.60f, 0.50f, BodyKind::Cat, HeadKind::RamHorns, BackKind::FeatherWings},
        {0.45f, 0.60f, 0.60f, BodyKind::Jelly, HeadKind::Unicorn, BackKind::Spikes},
        {0.88f, 0.60f, 0.75f, BodyKind::Bean, HeadKind::Horns, BackKind::BatWings},
    }};
    const int n = int(kSchemes.size());
    // The double remainder brings negative numbers into range too: -1 gives 7. Index 8 returns to
    // the first scheme with round 1, so its hue goes from 0.30 to 0.43.
    const Scheme& s = kSchemes[size_t(((index % n) + n) % n)];
    const int round = index >= 0 ? index / n : 0;  // beyond the list, shift the colours
    CreatureGenes g;
    ArtRandom r(SeedOf(std::uint64_t(index), 0x626f7373u));
    g.detail = r.Next();
    g.boss = true;
    g.rank = 1.0f;
    g.body = s.body;
    g.size = 1.0f;
    g.stretch = 1.08f;
    ChooseColours(g, s.hue + 0.13f * float(round), s.sat, s.val, r);
    // Replaces the horn and iris that ChooseColours has just drawn, so these lines have to follow
    // that call.
    g.horn = Color::Hex(0xf4ead2);
    g.iris = Color::Hex(0xd81f26);
    g.eyes = index % 4 == 3 ? 1 : 2;
    g.eye = EyeKind::Round;
    g.eyeSize = 0.95f;
    g.look = {0.0f, 0.2f};
    g.mouth = index % 2 == 0 ? MouthKind::Toothy : MouthKind::Fangs;
    g.cheeks = false;
    g.arms = true;
    // Three does not divide the eight schemes, so a scheme gets another pattern when it comes
    // round: index 0 has a belly, index 8 stripes.
    g.patternKind =
        index % 3 == 0 ? PatternKind::Belly : (index % 3 == 1 ? PatternKind::Spots : PatternKind::Stripes);
    g.head = s.head;
    g.back = s.back;
    g.tail = index % 2 == 1;
    g.crown = index >= 5 && index % 3 == 2 ? CrownKind::Crown : CrownKind::None;
    g.aura = index >= 4;
    g.sparkles = 0;
    return g;
}

}  // namespace art
