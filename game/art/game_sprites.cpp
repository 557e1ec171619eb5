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
#include "game/art/ui_art.hpp"
#include "game/art/world_art.hpp"

namespace {

using engine::Image;
using engine::paint::Color;

constexpr int kMonsterSize = 128;

// A number written the way the game writes ids: decimal, no sign for positives, no leading zeros.
std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || std::to_string(value) != text)
        return std::nullopt;
    return value;
}

// A numbered family of pictures: "Goal/3" is prefix "Goal/" and number 3.
std::optional<int> NumberAfter(std::string_view path, std::string_view prefix) {
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    return ParseNumber(path.substr(prefix.size()));
}

using Painter = std::function<Image()>;

const std::vector<std::pair<std::string, Painter>>& FixedSprites() {
    using namespace art;
    static const std::vector<std::pair<std::string, Painter>> kSprites = [] {
        std::vector<std::pair<std::string, Painter>> s = {
            {"Boxes/box1", [] { return PaintGiftBox(0); }},
            {"Boxes/box2", [] { return PaintGiftBox(1); }},
            {"Badges/blue", [] { return PaintBadge(Color::Hex(0x3d8bff)); }},
            {"Badges/yellow", [] { return PaintBadge(Color::Hex(0xffbf1a)); }},
            {"UI/button", [] { return PaintButton(Color::Hex(0x5ad63c), ButtonLook::Normal); }},
            {"UI/button_pressed", [] { return PaintButton(Color::Hex(0x5ad63c), ButtonLook::Pressed); }},
            {"UI/button_disabled", [] { return PaintButton(Color::Hex(0x5ad63c), ButtonLook::Disabled); }},
            {"UI/button_pink", [] { return PaintButton(Color::Hex(0xff5c9d), ButtonLook::Normal); }},
            {"UI/button_blue", [] { return PaintButton(Color::Hex(0x3fa7ff), ButtonLook::Normal); }},
            {"UI/round_button", [] { return PaintRoundButton(Color::Hex(0x3fa7ff)); }},
            {"UI/switch", [] { return PaintRoundButton(Color::Hex(0xffd34d)); }},
            {"UI/panel", [] { return PaintPanel(); }},
            {"UI/ribbon", [] { return PaintRibbon(); }},
            {"UI/bin", [] { return PaintBin(); }},
            {"UI/hand", [] { return PaintHand(); }},
            {"UI/hand_down", [] { return PaintHand(true); }},
            {"UI/bar_bg", [] { return PaintBarBackground(); }},
            {"UI/bar_fill",
             [] { return PaintBarFill({Color::Hex(0xb6ff6a), Color::Hex(0x6fdc3a), Color::Hex(0x3aa61f),
                                       Color::Hex(0x256b14)}); }},
            // The shop's rank bars, in the blue of the game's buttons and the gold of its badges.
            {"UI/bar_fill_blue",
             [] { return PaintBarFill({Color::Hex(0x9fd8ff), Color::Hex(0x3fa7ff), Color::Hex(0x1f72cc),
                                       Color::Hex(0x17508f)}); }},
            {"UI/bar_fill_gold",
             [] { return PaintBarFill({Color::Hex(0xffe58c), Color::Hex(0xffbf1a), Color::Hex(0xe08600),
                                       Color::Hex(0x8f5400)}); }},
            {"UI/scroll_thumb", [] { return PaintScrollThumb(); }},
            {"UI/coin_burst", [] { return PaintCoinBurst(); }},
            {"UI/tab", [] { return PaintTab(false); }},
            {"UI/tab_selected", [] { return PaintTab(true); }},
            {"UI/toast", [] { return PaintToast(); }},
            {"UI/counter", [] { return PaintCounter(); }},
            {"World/background", [] { return PaintBackground(); }},
            {"World/road", [] { return PaintRoad(); }},
            {"World/place", [] { return PaintPlace(); }},
            {"World/place_glow", [] { return PaintPlaceGlow(); }},
            {"FX/glow", [] { return PaintGlow(); }},
            {"FX/puff", [] { return PaintPuff(); }},
            {"FX/sparkle", [] { return PaintSparkle(); }},
            {"Effects/boss_disappear", [] { return PaintBossPoof(); }},
        };
        for (std::string_view name : IconNames())
            s.emplace_back("Icons/" + std::string(name), [name] { return PaintIcon(name); });
        return s;
    }();
    return kSprites;
}

std::optional<Image> Numbered(std::string_view path, const ArtCatalog& catalog) {
    if (auto id = NumberAfter(path, "Monsters/")) {
        const ArtCatalog::Monster* m = catalog.FindMonster(*id);
        if (!m) return std::nullopt;
        return art::PaintCreature(art::MonsterGenes(m->id, m->tier, catalog.tierCount), kMonsterSize);
    }
    if (auto i = NumberAfter(path, "Boss/")) {
        if (*i < 0 || *i >= catalog.bossCount) return std::nullopt;
        return art::PaintCreature(art::BossGenes(*i), kBossPictureSize);
    }
    const auto level = [&](std::string_view prefix) -> std::optional<int> {
        auto l = NumberAfter(path, prefix);
        if (l && *l >= 1 && *l <= catalog.airlineLevels) return l;
        return std::nullopt;
    };
    if (auto l = level("Goal/")) return art::PaintGoal(*l);
    if (auto l = level("Slots/empty/")) return art::PaintSlot(*l, false);
    if (auto l = level("Slots/full/")) return art::PaintSlot(*l, true);
    return std::nullopt;
}

}  // namespace

std::optional<engine::Image> GenerateGameSprite(std::string_view path, const ArtCatalog& catalog) {
    for (const auto& [name, paint] : FixedSprites())
        if (name == path) return paint();
    return Numbered(path, catalog);
}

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

int ExportSprites(const std::string& dir, const ArtCatalog& catalog) {
    namespace fs = std::filesystem;
    int written = 0;
    for (const std::string& path : ListGameSpritePaths(catalog)) {
        const fs::path file = fs::path(dir) / (path + ".png");
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            engine::Log().error("export sprites: cannot make folder {}: {}", file.parent_path().string(),
                                ec.message());
            continue;
        }
        const std::optional<Image> img = GenerateGameSprite(path, catalog);
        std::string error;
        if (!img || !engine::WritePng(file.string(), *img, &error)) {
            engine::Log().error("export sprites: {} not written: {}", path, img ? error : "no picture");
            continue;
        }
        ++written;
    }
    return written;
}
