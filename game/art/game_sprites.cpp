/*
 * Turns a resource path into a painted picture, or into its size alone. Find searches a fixed
 * table of names first, then the numbered families, whose valid numbers depend on the catalog, and
 * hands back a Known holding the size and a paint function. GenerateGameSprite runs that function
 * and DescribeGameSprite reads only the size, so both accept the same paths. ListGameSpritePaths
 * walks the same ranges the other way, from numbers to paths, and ExportSprites paints that list
 * into PNG files. The table is built once and then only read; painted pictures are not kept, so a
 * repeated request paints again.
 */
#include "game/art/game_sprites.hpp"

#include <charconv>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "engine/paint/paint.hpp"
#include "engine/paint/png_io.hpp"
#include "engine/runtime/log.hpp"
#include "game/art/art_kit.hpp"
#include "game/art/creature_genes.hpp"
#include "game/art/creature_painter.hpp"
#include "game/art/item_art.hpp"
#include "game/art/road_layout.hpp"
#include "game/art/ui_art.hpp"
#include "game/art/world_art.hpp"

namespace {

using engine::Image;
using engine::paint::Color;

// Used both as the reported size and as the size handed to PaintCreature, so the two cannot drift
// apart.
constexpr int kMonsterSize = 128;

// A number written the way the game writes ids: decimal, no sign for positives, no leading zeros.
std::optional<int> ParseNumber(std::string_view text) {
    // Formatting the value again and comparing it with the text gives each number a single
    // spelling: "7" passes, while "007" and "-0" fail because they format as "7" and "0". A plain
    // negative such as "-3" does pass, so callers must check the range.
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text and values too large for an int set ec; trailing characters, as in "3x", leave
    // end short of the text's end.
    if (ec != std::errc() || end != text.data() + text.size() || std::to_string(value) != text)
        return std::nullopt;
    return value;
}

// A numbered family of pictures: "Goal/3" is prefix "Goal/" and number 3.
std::optional<int> NumberAfter(std::string_view path, std::string_view prefix) {
    // This test must come first: it proves the path is at least as long as the prefix, and substr
    // throws when its start lies past the end.
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    return ParseNumber(path.substr(prefix.size()));
}

// A picture the catalog knows: its size, known without painting it, and how to paint it.
struct Known {
    // Must equal the size of the image that paint returns, because DescribeGameSprite answers from
    // this field without running paint.
    engine::ImageSize size;
    std::function<Image()> paint;
};

const std::vector<std::pair<std::string, Known>>& FixedSprites() {
    using namespace art;
    // Built on the first call and shared by all later ones, so the returned reference stays valid
    // and no entry depends on a catalog.
    static const std::vector<std::pair<std::string, Known>> kSprites = [] {
        const engine::ImageSize button{192, 80}, bar{256, 36}, icon{64, 64}, round{96, 96};
        std::vector<std::pair<std::string, Known>> s = {
            {"Boxes/box1", {{128, 128}, [] { return PaintGiftBox(0); }}},
            {"Boxes/box2", {{128, 128}, [] { return PaintGiftBox(1); }}},
            {"Badges/blue", {icon, [] { return PaintBadge(Color::Hex(0x3d8bff)); }}},
            {"Badges/yellow", {icon, [] { return PaintBadge(Color::Hex(0xffbf1a)); }}},
            {"UI/button", {button, [] { return PaintButton(Color::Hex(0x5ad63c), ButtonLook::Normal); }}},
            {"UI/button_pressed",
             {button, [] { return PaintButton(Color::Hex(0x5ad63c), ButtonLook::Pressed); }}},
            {"UI/button_disabled",
             {button, [] { return PaintButton(Color::Hex(0x5ad63c), ButtonLook::Disabled); }}},
            {"UI/button_pink",
             {button, [] { return PaintButton(Color::Hex(0xff5c9d), ButtonLook::Normal); }}},
            {"UI/button_blue",
             {button, [] { return PaintButton(Color::Hex(0x3fa7ff), ButtonLook::Normal); }}},
            {"UI/round_button", {round, [] { return PaintRoundButton(Color::Hex(0x3fa7ff)); }}},
            {"UI/switch", {round, [] { return PaintRoundButton(Color::Hex(0xffd34d)); }}},
            {"UI/panel", {{512, 384}, [] { return PaintPanel(); }}},
            {"UI/ribbon", {{512, 128}, [] { return PaintRibbon(); }}},
            {"UI/bin", {{112, 112}, [] { return PaintBin(); }}},
            {"UI/hand", {{112, 112}, [] { return PaintHand(); }}},
            {"UI/hand_down", {{112, 112}, [] { return PaintHand(true); }}},
            {"UI/bar_bg", {bar, [] { return PaintBarBackground(); }}},
            {"UI/bar_fill",
             {bar,
              [] {
                  // Four tones from light to dark; the blue and gold fills below keep the same
                  // order.
                  return PaintBarFill({Color::Hex(0xb6ff6a), Color::Hex(0x6fdc3a), Color::Hex(0x3aa61f),
                                       Color::Hex(0x256b14)});
              }}},
            // The shop's rank bars, in the blue of the game's buttons and the gold of its badges.
            {"UI/bar_fill_blue",
             {bar,
              [] {
                  return PaintBarFill({Color::Hex(0x9fd8ff), Color::Hex(0x3fa7ff), Color::Hex(0x1f72cc),
                                       Color::Hex(0x17508f)});
              }}},
            {"UI/bar_fill_gold",
             {bar,
              [] {
                  return PaintBarFill({Color::Hex(0xffe58c), Color::Hex(0xffbf1a), Color::Hex(0xe08600),
                                       Color::Hex(0x8f5400)});
              }}},
            {"UI/scroll_thumb", {{16, 96}, [] { return PaintScrollThumb(); }}},
            {"UI/coin_burst", {{128, 128}, [] { return PaintCoinBurst(); }}},
            {"UI/tab", {{160, 64}, [] { return PaintTab(false); }}},
            {"UI/tab_selected", {{160, 64}, [] { return PaintTab(true); }}},
            {"UI/toast", {{384, 72}, [] { return PaintToast(); }}},
            {"UI/counter", {{224, 56}, [] { return PaintCounter(); }}},
            {"World/background", {{1280, 720}, [] { return PaintBackground(); }}},
            {"World/road",
             {{RoadLayout::kPictureWidth, RoadLayout::kPictureHeight}, [] { return PaintRoad(); }}},
            {"World/place", {{128, 80}, [] { return PaintPlace(); }}},
            {"World/place_glow", {{192, 120}, [] { return PaintPlaceGlow(); }}},
            {"FX/glow", {{128, 128}, [] { return PaintGlow(); }}},
            {"FX/puff", {{128, 128}, [] { return PaintPuff(); }}},
            {"FX/sparkle", {icon, [] { return PaintSparkle(); }}},
            {"Effects/boss_disappear", {{96, 96}, [] { return PaintBossPoof(); }}},
        };
        // Each icon name becomes a path, such as "Icons/coin". The lambda keeps only a
        // string_view, which works because the names are string literals that live as long as the
        // program.
        for (std::string_view name : IconNames())
            s.emplace_back("Icons/" + std::string(name), Known{icon, [name] { return PaintIcon(name); }});
        return s;
    }();
    return kSprites;
}

// Tries each numbered family in turn. A path with the right prefix but a malformed number falls
// through the remaining tests, matches none of them and ends as nothing.
std::optional<Known> Numbered(std::string_view path, const ArtCatalog& catalog) {
    if (auto id = NumberAfter(path, "Monsters/")) {
        const ArtCatalog::Monster* m = catalog.FindMonster(*id);
        if (!m) return std::nullopt;
        // The lambda copies the id, tier and tier count instead of holding m or the catalog, so a
        // Known can still paint after the catalog has changed or gone.
        return Known{{kMonsterSize, kMonsterSize}, [id = m->id, tier = m->tier, tiers = catalog.tierCount] {
                         return art::PaintCreature(art::MonsterGenes(id, tier, tiers), kMonsterSize);
                     }};
    }
    if (auto i = NumberAfter(path, "Boss/")) {
        // Bosses count from 0: with a bossCount of 3, "Boss/0" to "Boss/2" exist. The check for
        // negatives is needed because ParseNumber lets "-1" through.
        if (*i < 0 || *i >= catalog.bossCount) return std::nullopt;
        const int boss = *i;
        return Known{{kBossPictureSize, kBossPictureSize},
                     [boss] { return art::PaintCreature(art::BossGenes(boss), kBossPictureSize); }};
    }
    // Levels count from 1, unlike bosses: with airlineLevels at 5, "Goal/1" to "Goal/5" exist,
    // while "Goal/0" and "Goal/6" give nothing.
    const auto level = [&](std::string_view prefix) -> std::optional<int> {
        auto l = NumberAfter(path, prefix);
        if (l && *l >= 1 && *l <= catalog.airlineLevels) return l;
        return std::nullopt;
    };
    constexpr engine::ImageSize kSlot{72, 64};
    if (auto l = level("Goal/")) return Known{{160, 176}, [l = *l] { return art::PaintGoal(l); }};
    if (auto l = level("Slots/empty/")) return Known{kSlot, [l = *l] { return art::PaintSlot(l, false); }};
    if (auto l = level("Slots/full/")) return Known{kSlot, [l = *l] { return art::PaintSlot(l, true); }};
    return std::nullopt;
}

// Returns a copy of the entry. Copying the paint function does not run it, so a lookup costs no
// painting.
std::optional<Known> Find(std::string_view path, const ArtCatalog& catalog) {
    for (const auto& [name, known] : FixedSprites())
        if (name == path) return known;
    return Numbered(path, catalog);
}

}  // namespace

std::optional<engine::Image> GenerateGameSprite(std::string_view path, const ArtCatalog& catalog) {
    if (auto known = Find(path, catalog)) return known->paint();
    return std::nullopt;
}

std::optional<engine::ImageSize> DescribeGameSprite(std::string_view path, const ArtCatalog& catalog) {
    if (auto known = Find(path, catalog)) return known->size;
    return std::nullopt;
}

// The ranges here must match the checks in Numbered. A family added in only one of the two would
// be paintable but never exported, or listed but impossible to paint.
std::vector<std::string> ListGameSpritePaths(const ArtCatalog& catalog) {
    std::vector<std::string> out;
    for (const ArtCatalog::Monster& m : catalog.monsters) out.push_back("Monsters/" + std::to_string(m.id));
    for (int i = 0; i < catalog.bossCount; ++i) out.push_back("Boss/" + std::to_string(i));
    for (int l = 1; l <= catalog.airlineLevels; ++l) out.push_back("Goal/" + std::to_string(l));
    for (int l = 1; l <= catalog.airlineLevels; ++l) out.push_back("Slots/empty/" + std::to_string(l));
    for (int l = 1; l <= catalog.airlineLevels; ++l) out.push_back("Slots/full/" + std::to_string(l));
    for (const auto& entry : FixedSprites()) out.push_back(entry.first);
    return out;
}

// A failure skips only its own picture, so the loop still tries all the others.
int ExportSprites(const std::string& dir, const ArtCatalog& catalog) {
    namespace fs = std::filesystem;
    int written = 0;
    for (const std::string& path : ListGameSpritePaths(catalog)) {
        // The slashes in a path become folders: "Slots/empty/3" is written as Slots/empty/3.png
        // under dir.
        const fs::path file = fs::path(dir) / (path + ".png");
        std::error_code ec;
        // The error_code form reports failure through ec instead of throwing, and a folder that
        // already exists is not an error.
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            engine::Log().error("export sprites: cannot make folder {}: {}", file.parent_path().string(),
                                ec.message());
            continue;
        }
        const std::optional<Image> img = GenerateGameSprite(path, catalog);
        std::string error;
        if (!img || !engine::WritePng(file.string(), *img, &error)) {
            // WritePng fills in error only when there was a picture to write, so a path without
            // one needs its own text.
            engine::Log().error("export sprites: {} not written: {}", path, img ? error : "no picture");
            continue;
        }
        ++written;
    }
    return written;
}
