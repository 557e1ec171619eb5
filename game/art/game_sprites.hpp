#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paint/image.hpp"
#include "game/art/art_catalog.hpp"

// The game's pictures, drawn by code from their resource path ("Monsters/12", "Boxes/box1", ...).
// The same path and catalog give the same picture on every run. Every path is listed in docs/art.md.

// The picture for a resource path, or nothing when the path names no picture of this catalog.
std::optional<engine::Image> GenerateGameSprite(std::string_view path, const ArtCatalog& catalog);

// The size GenerateGameSprite's picture for the path has, without painting it; nothing when it
// would give none. A run that shows nothing needs only this.
std::optional<engine::ImageSize> DescribeGameSprite(std::string_view path, const ArtCatalog& catalog);

// Every path that GenerateGameSprite answers for this catalog.
std::vector<std::string> ListGameSpritePaths(const ArtCatalog& catalog);

// Writes every picture as DIR/<path>.png, making the folders. Returns how many were written; fewer
// than ListGameSpritePaths(catalog).size() means some failed, and each failure is logged.
int ExportSprites(const std::string& dir, const ArtCatalog& catalog);

// World units per picture: a 128-pixel monster spans one world unit, which leaves the pictures
// sharp on screens up to 1.6 times the logical 80 pixels per unit.
constexpr float kSpritePixelsPerUnit = 128.0f;

// The boss pictures "Boss/<i>" are square, this many pixels a side.
constexpr int kBossPictureSize = 256;
