/*
 * Pays out offline earnings and level bonuses. In both, the record that the reward is still due is
 * removed before any balance changes, and a save closes the run, so that stored balances do not
 * appear beside a reward still waiting. ClaimLevelBonus adds the new objects to the running scene
 * and leaves the owned counts and balances to GrantLevelBonus, which needs no scene.
 */
#include "game/actions/reward_actions.hpp"

#include "economy/economy_services.hpp"
#include "economy/utils.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "game/actions/board_actions.hpp"
#include "game/actions/wallet.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/parking_manager.hpp"
#include "game/panels/offline_earning.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/scenes/home_controller.hpp"

namespace game {

using Quorlan::Utils;

Verdict TakeOfflineEarning::Check() const {
    // With no ruby price, as for a plain claim, there is nothing to afford.
    if (rubies <= 0) return Verdict::Yes();
    return Afford(Price::Rubies(static_cast<float>(rubies)), kNoCoinsToast, kNoRubiesToast);
}

void TakeOfflineEarning::Run() const {
    // Goes first, so that anything written from here on already lacks the offer.
    EconomyServices::Obscured().DeleteKey(OfflineEarning::OFFER_KEY);
    ReceiveCoins(coins);
    if (rubies > 0) Pay(Price::Rubies(static_cast<float>(rubies)));
    CPlayerPrefs::Save();
}

Verdict ClaimLevelBonus::Check() const {
    if (level <= 0) return Verdict::Quietly("no level bonus is offered");
    HomeController* home = HomeController::instance;
    if (!home || !home->slotManager || !home->parkingManager)
        return Verdict::Quietly("the home scene is not running");
    return Verdict::Yes();
}

void GrantLevelBonus(int level, const LevelUpBonus::Reward& reward) {
    if (LevelUpBonus::GrantsSlot(reward.type)) Utils::SetNumOfSlot(Utils::GetNumOfSlot() + 1);
    // `place` is separate from the type, so one bonus can add a parking place on top of what its
    // type grants.
    if (reward.place) Utils::SetNumOfPlaces(Utils::GetNumOfPlaces() + 1);
    // Before the balances: the ruby credit flushes the store, and what it flushes must already
    // say that this bonus is taken.
    PendingLevelBonuses::Remove(level);
    if (LevelUpBonus::GrantsRubies(reward.type)) ReceiveRubies(static_cast<float>(reward.rubies));
    if (LevelUpBonus::GrantsCoins(reward.type)) ReceiveCoins(reward.coins, true);
}

void ClaimLevelBonus::Run() const {
    HomeController* home = HomeController::instance;
    // Uses the scene without a test, relying on Check having found it and both managers.
    if (LevelUpBonus::GrantsSlot(reward.type)) {
        home->slotManager->SpawnASlot();
        home->slotManager->UpdatePosition();
        home->slotManager->UpdateState();  // the new slot in the road's current look
    }
    if (reward.place) {
        home->parkingManager->SpawnNewPlace();
        home->parkingManager->UpdatePlacePosition();
    }
    GrantLevelBonus(level, reward);
    // Also commits a bonus without rubies, for which no ruby credit has flushed the store.
    CPlayerPrefs::Save();
}

}  // namespace game
