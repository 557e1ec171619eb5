#pragma once
#include <optional>
#include <string>

#include "economy/big_part_number.hpp"
#include "economy/config_rows.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class Panel;

// The level-up bonus: what the panel "level-bonus" offers for the level just reached, and the
// claim that grants it. One object serves every level-up; the home controller shows it once no
// other panel is in the way (ShowLevelBonus), and its claim button (or the back key) takes the
// bonus and closes it.
class LevelUpBonus : public engine::Component {
  public:
    // Beyond the level-up table: odd levels give rubies, even levels coins.
    static constexpr int kRubiesBeyondTable = 2;
    static constexpr int kCoinsBeyondTable = 150000;
    // From the millions on, the even levels give one unit of the highest suffix reached instead.
    static constexpr int kUnitCoinsFromThousand = 2;

    // The four rewards; those of the bonus shown stand in a row, the others are hidden.
    engine::GameObject* parkItem = nullptr;     // one more battle slot
    engine::GameObject* airlineItem = nullptr;  // one more parking place
    engine::GameObject* coinItem = nullptr;
    engine::GameObject* rubyItem = nullptr;
    engine::UIText* coinTxt = nullptr;
    engine::UIText* rubyTxt = nullptr;
    engine::UIText* levelTxt = nullptr;  // which level the bonus is for

    int gemBonus = 0;
    BigPartNumber coinBonus;
    BonusType bonusType = BonusType::Coin;
    bool hasBonusAirline = false;
    std::optional<LevelUpConfigData> levelUpConfigData;  // none beyond the table
    int level = 0;                                       // the level offered; 0 once claimed

    // Fills the panel's content with the bonus and makes its exit (the claim button, the back key)
    // the claim.
    static LevelUpBonus* Build(engine::Scene& scene, Panel& panel);

    static bool GrantsSlot(BonusType type) {
        return type == BonusType::Park_Airline || type == BonusType::Park_Airline_Ruby;
    }
    static bool GrantsRubies(BonusType type) {
        return type == BonusType::Ruby || type == BonusType::Park_Airline_Ruby;
    }
    static bool GrantsCoins(BonusType type) { return type == BonusType::Coin; }
    static const char* TypeName(BonusType type);

    // What the bonus of a level grants, from the level-up table or, beyond it, by the rule for
    // odd and even levels (whose coins follow the highest suffix the balance has reached).
    struct Reward {
        BonusType type = BonusType::Coin;
        int rubies = 0;                        // granted when GrantsRubies(type)
        BigPartNumber coins;                   // granted when GrantsCoins(type)
        bool place = false;                    // one more parking place
        std::optional<LevelUpConfigData> row;  // none beyond the table
    };
    static Reward RewardOf(int newLevel);

    // Works out the bonus of `newLevel` and shows it.
    void ShowLevelUpBonus(int newLevel);
    // Grants the bonus shown, keeps it, and closes the panel.
    void ClaimClick();

  private:
    void ArrangeItems();
};

}  // namespace game
