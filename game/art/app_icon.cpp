#include "game/art/app_icon.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/paint/paint.hpp"
#include "engine/paint/paint_shape.hpp"
#include "engine/paint/png_io.hpp"
#include "game/art/creature_genes.hpp"
#include "game/art/creature_painter.hpp"

namespace art {

namespace {

using engine::paint::Color;
using engine::paint::Paint;
using engine::paint::Painter;
using engine::paint::Shape;

// The icon's monster: a third-tier one, round and cheerful, the same on every build.
CreatureGenes IconCreature() {
    return MonsterGenes(7, 3, 10);
}

}  // namespace

engine::Image PaintAppIcon(int size) {
    engine::Image img(size, size);
    Painter p(img);
    const float s = float(size);
    // The tile is the meadow the monsters live on, with a light rim that reads on dark and light panels.
    const float inset = s * 0.03f, radius = s * 0.22f;
    const Shape tile = Shape::RoundRect(inset, inset, s - 2 * inset, s - 2 * inset, radius);
    p.Fill(tile, Paint::Linear({0, 0}, {0, s}, Color::Hex(0xa8e67f), Color::Hex(0x4fae58)));
    if (size >= 32) p.Stroke(tile, s * 0.035f, Color::Hex(0xffffff, 0.85f));
    p.Fill(Shape::Ellipse({s * 0.5f, s * 0.84f}, s * 0.3f, s * 0.06f), Color::Hex(0x1b4d2a, 0.3f),
           {.feather = s * 0.02f});
    // The creature fills most of the tile: at 16 pixels a small one would be a smudge.
    const int body = std::max(8, int(s * 0.86f));
    const engine::Image creature = PaintCreature(IconCreature(), body);
    engine::paint::Composite(img, creature, (size - body) / 2, int(s * 0.95f) - body);
    return img;
}

int ExportAppIcons(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    int written = 0;
    for (int size : kAppIconSizes) {
        const std::string n = std::to_string(size);
        const fs::path file = fs::path(dir) / (n + "x" + n) / "apps" / "mergelings.png";
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        std::string why;
        if (ec || !engine::WritePng(file.string(), PaintAppIcon(size), &why)) {
            if (error) *error = file.string() + ": " + (ec ? ec.message() : why);
            return written;
        }
        ++written;
    }
    return written;
}

}  // namespace art
