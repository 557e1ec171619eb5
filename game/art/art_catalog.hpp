#pragma once
#include <vector>

// What the art generator needs to know about the game's tables. The caller fills it from the
// configuration tables, so the art never reads them itself.
struct ArtCatalog {
    struct Monster {
        int id = 0;    // the monster id of the tables; its picture is "Monsters/<id>"
        int tier = 1;  // 1 .. tierCount
    };
    std::vector<Monster> monsters;
    int tierCount = 1;      // the highest tier; features grow with tier / tierCount
    int airlineLevels = 6;  // goal and slot pictures exist for levels 1 .. airlineLevels
    int bossCount = 6;      // boss pictures 0 .. bossCount - 1

    const Monster* FindMonster(int id) const {
        for (const Monster& m : monsters)
            if (m.id == id) return &m;
        return nullptr;
    }
};
