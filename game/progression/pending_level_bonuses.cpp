/*
 * Keeps the unclaimed levels as one JSON array in the preferences; Add and Remove write back the
 * whole list Get returns, so entries it drops leave the store with the next change.
 */
#include "game/progression/pending_level_bonuses.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "economy/utils.hpp"
#include "engine/runtime/log.hpp"
#include "framework/c_player_prefs.hpp"

namespace game {
namespace {

using json = nlohmann::json;

void Store(const std::vector<int>& levels) {
    if (levels.empty())
        CPlayerPrefs::DeleteKey(PendingLevelBonuses::KEY);
    else
        CPlayerPrefs::SetString(PendingLevelBonuses::KEY, json(levels).dump());
}

}  // namespace

std::vector<int> PendingLevelBonuses::Get() {
    const std::string text = CPlayerPrefs::GetString(KEY, "");
    if (text.empty()) return {};
    // With exceptions off, broken text parses to a discarded value, which fails the array check
    // below.
    const json stored = json::parse(text, nullptr, false);
    if (!stored.is_array()) {
        engine::Log().warn("The unclaimed level bonuses are unreadable; none is offered again");
        return {};
    }
    const int level = Quorlan::Utils::GetPlayerLevel();
    std::vector<int> levels;
    int dropped = 0;
    for (const json& entry : stored) {
        // Compared as long long before narrowing to int; at player level 5, [3,3,9] gives [3] with
        // two dropped, the repeat included.
        const bool fits =
            entry.is_number_integer() && entry.get<long long>() >= 2 && entry.get<long long>() <= level;
        if (fits && std::find(levels.begin(), levels.end(), entry.get<int>()) == levels.end())
            levels.push_back(entry.get<int>());
        else
            ++dropped;
    }
    if (dropped > 0)
        engine::Log().warn(
            "{} of the unclaimed level bonuses are not levels the player reached; they are dropped", dropped);
    return levels;
}

void PendingLevelBonuses::Add(int level) {
    std::vector<int> levels = Get();
    // Appended after Get has filtered, since LevelUp adds the new level before it stores it as the
    // player's.
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
    Store(levels);
}

void PendingLevelBonuses::Remove(int level) {
    std::vector<int> levels = Get();
    std::erase(levels, level);
    Store(levels);
}

}  // namespace game
