#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "engine/runtime/signal.hpp"

// Announces the coin balance to the coin labels. `earnings` is the balance object itself, so a
// holder sees later changes too.
struct EarningsChangeTrigger {
    explicit EarningsChangeTrigger(std::shared_ptr<BigWholeNumber> earnings)
        : earnings(std::move(earnings)) {}
    std::shared_ptr<BigWholeNumber> earnings;
};

// The player's money. Coins are one big whole number, loaded once and kept in memory, stored as 15
// groups in the obscured store; lap income arrives often, so its saves are paced to one a second.
// The float currencies "coin", "speed" and "ruby" (by index 0, 1, 2) live in the preference store
// with a running total of everything credited. Main thread only.
class CurrencyController {
  public:
    static constexpr int kCoin = 0;
    static constexpr int kSpeed = 1;
    static constexpr int kRuby = 2;
    static const std::array<std::string, 3> CURRENCIES;
    static constexpr std::array<float, 3> DEFAULT_CURRENCIES = {0.0f, 0.0f, 0.0f};

    // Raised after every credit and every successful debit of a float currency.
    static engine::Signal<> onBalanceChanged;

    // Float balances. An index outside 0..2 reads 0 and changes nothing (with an error logged).
    static float GetBalance(int index);
    // Stores it, to be committed at the end of the frame with the rest of the store; no notification.
    static void SetBalance(int index, float value);
    static void CreditBalance(int index, float value);
    // False, with nothing changed and nobody notified, when the balance is short.
    static bool DebitBalance(int index, float value);
    static float GetTotalEarning(int index);

    // The coin balance, loaded on first use; the same object for the whole run.
    static std::shared_ptr<BigWholeNumber> GetCurCoin();
    // Saves when forced, or when the last save is more than a second of game time old; otherwise the
    // coins wait in memory for the next save.
    static void AddCoin(const BigPartNumber& addedCoin, bool forceSave);
    static void AddCoin(const BigWholeNumber& addedCoin);
    // The caller checks HasEnoughCoin first.
    static void SubstractCoin(const BigPartNumber& subCoin);
    // Writes the balance and announces it.
    static void SaveCoin();
    // Saves if coins are waiting in memory; for pause and quit, so that paced income is never lost.
    static void SavePendingCoin();
    // The paced save at the end of a frame: coins waiting while the last save is more than a second
    // old are saved now, so that income which stops arriving does not wait for the next addition.
    static void SavePendingCoinIfDue();
    static bool HasPendingCoin() { return pendingCoin; }
    // Counts the saves of the coins and the other balances, so the autosave can tell that one
    // happened during a frame and commit it at its end.
    static unsigned SaveCount() { return saveCount; }
    static bool HasEnoughCoin(const BigPartNumber& coin);
    // The highest group index the balance has ever reached; never lowered.
    static int GetMaxThousand();

    // Forgets the balance held in memory and the save pacing: the next GetCurCoin reads the store.
    // A new run starts with this (see ServicesScope).
    static void BeginRun();

    // Game time of the last paced or whole-number save; -1 at the start of a run.
    static double lastUpdateCoin;

  private:
    static std::shared_ptr<BigWholeNumber> curCoin;
    static bool pendingCoin;  // coins added since the last save
    static unsigned saveCount;
};
