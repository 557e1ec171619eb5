/*
 * Keeps money in two ways. Float balances are read from and written to CPlayerPrefs on every call,
 * while coins are loaded once into curCoin, changed there and copied to the obscured store by
 * SaveCoin. Paced income that is not yet due only sets pendingCoin, and the next SaveCoin, whoever
 * calls it, writes it along. Credits and debits are announced by onBalanceChanged, coin saves by a
 * message on the broker.
 */
#include "economy/currency_controller.hpp"

#include <algorithm>
#include <array>

#include "economy/economy_services.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/log.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/c_player_prefs.hpp"

const std::array<std::string, 3> CurrencyController::CURRENCIES = {"coin", "speed", "ruby"};
engine::Signal<> CurrencyController::onBalanceChanged;
double CurrencyController::lastUpdateCoin = -1;
std::shared_ptr<BigWholeNumber> CurrencyController::curCoin;
bool CurrencyController::pendingCoin = false;
unsigned CurrencyController::saveCount = 0;

namespace {

const std::string kMaxThousand = "maxThousand";

// "coin" and the group's index; made once, as every paced save writes them all.
const std::string& GroupKey(int i) {
    static const auto keys = [] {
        std::array<std::string, BigWholeNumber::maxValueLength> k;
        for (size_t g = 0; g < k.size(); ++g) k[g] = "coin" + std::to_string(g);
        return k;
    }();
    return keys[static_cast<size_t>(i)];
}

// Index 2 gives "total_ruby". Callers check the index first, as the array access here does not.
std::string TotalKey(int index) {
    return "total_" + CurrencyController::CURRENCIES[static_cast<size_t>(index)];
}

bool ValidIndex(int index) {
    if (index >= 0 && index < static_cast<int>(CurrencyController::CURRENCIES.size())) return true;
    engine::Log().error("currencies: there is no currency {}", index);
    return false;
}

}  // namespace

float CurrencyController::GetBalance(int index) {
    if (!ValidIndex(index)) return 0.0f;
    const auto i = static_cast<size_t>(index);
    return CPlayerPrefs::GetFloat(CURRENCIES[i], DEFAULT_CURRENCIES[i]);
}

void CurrencyController::SetBalance(int index, float value) {
    if (!ValidIndex(index)) return;
    CPlayerPrefs::SetFloat(CURRENCIES[static_cast<size_t>(index)], value);
    // Committed at the end of this frame, not here: a purchase in rubies has its monster on the
    // board and its raised price stored only by then, and a kill in between would keep the rubies
    // spent and lose what they paid for.
    ++saveCount;
}

// The running total grows with credits only; a debit leaves it alone. The signal comes last, so
// listeners read both new values.
void CurrencyController::CreditBalance(int index, float value) {
    if (!ValidIndex(index)) return;
    SetBalance(index, GetBalance(index) + value);
    CPlayerPrefs::SetFloat(TotalKey(index), GetTotalEarning(index) + value);
    onBalanceChanged.Emit();
}

bool CurrencyController::DebitBalance(int index, float value) {
    if (!ValidIndex(index)) return false;
    const float b = GetBalance(index);
    // An exact balance is enough: 5 pays a price of 5 and leaves 0.
    if (b < value) return false;
    SetBalance(index, b - value);
    onBalanceChanged.Emit();
    return true;
}

float CurrencyController::GetTotalEarning(int index) {
    if (!ValidIndex(index)) return 0.0f;
    return CPlayerPrefs::GetFloat(TotalKey(index), 0.0f);
}

std::shared_ptr<BigWholeNumber> CurrencyController::GetCurCoin() {
    if (curCoin) return curCoin;
    engine::ObscuredStore& store = EconomyServices::Obscured();
    BigWholeNumber::Groups groups{};
    for (int i = 0; i < BigWholeNumber::maxValueLength; ++i) {
        // A group missing from the store reads 0, except group 1, which reads 1: a new player
        // starts with 1 thousand coins.
        const int v = store.GetInt(GroupKey(i), i == 1 ? 1 : 0);
        // Our own saves only ever hold 0..999; anything else would break every sum made with it.
        if (v < 0 || v > 999) {
            engine::Log().warn(
                "currencies: the stored coin group {} is out of range; keeping it within 0..999", i);
        }
        // A stored 1200 becomes 999 and a -5 becomes 0. This mends the copy in memory; the store
        // keeps its value until the next SaveCoin.
        groups[static_cast<size_t>(i)] = std::clamp(v, 0, 999);
    }
    curCoin = std::make_shared<BigWholeNumber>(groups);
    return curCoin;
}

void CurrencyController::AddCoin(const BigPartNumber& addedCoin, bool forceSave) {
    GetCurCoin()->Add(addedCoin);
    const double now = EconomyServices::GameTime();
    // After a save at 10.0, an addition at 11.0 still waits and one at 11.5 is written. With the
    // starting value of -1, an addition at time 0 waits as well.
    if (!forceSave && now - lastUpdateCoin <= 1.0) {
        // The coins already count in memory, so HasEnoughCoin sees them; only the store and the
        // announcement wait.
        pendingCoin = true;
        return;
    }
    lastUpdateCoin = now;
    SaveCoin();
}

void CurrencyController::AddCoin(const BigWholeNumber& addedCoin) {
    GetCurCoin()->Add(addedCoin);
    lastUpdateCoin = EconomyServices::GameTime();
    SaveCoin();
}

// Saves at once, taking waiting income along, but leaves lastUpdateCoin alone, so spending does
// not put off the next paced save.
void CurrencyController::SubstractCoin(const BigPartNumber& subCoin) {
    GetCurCoin()->Sub(subCoin);
    SaveCoin();
}

void CurrencyController::SaveCoin() {
    const std::shared_ptr<BigWholeNumber> coin = GetCurCoin();
    engine::ObscuredStore& store = EconomyServices::Obscured();
    // Writes every group, not just the first len, so a group emptied by spending does not keep its
    // old stored value.
    for (int i = 0; i < BigWholeNumber::maxValueLength; ++i) {
        store.SetInt(GroupKey(i), coin->values[static_cast<size_t>(i)]);
    }
    // len counts groups, so a balance of three groups has 2 as its highest index.
    if (coin->len - 1 > GetMaxThousand()) store.SetInt(kMaxThousand, coin->len - 1);
    pendingCoin = false;
    ++saveCount;
    // Published after the bookkeeping, so a handler finds nothing pending. Without an engine there
    // is no broker and the save is silent.
    if (engine::Broker* broker = EconomyServices::Broker()) broker->Publish(EarningsChangeTrigger(coin));
}

void CurrencyController::SavePendingCoin() {
    if (pendingCoin) SaveCoin();
}

void CurrencyController::SavePendingCoinIfDue() {
    if (!pendingCoin) return;
    const double now = EconomyServices::GameTime();
    if (now - lastUpdateCoin <= 1.0) return;
    lastUpdateCoin = now;
    SaveCoin();
}

bool CurrencyController::HasEnoughCoin(const BigPartNumber& coin) {
    return GetCurCoin()->IsBiggerOrEqualTo(coin);
}

int CurrencyController::GetMaxThousand() {
    return EconomyServices::Obscured().GetInt(kMaxThousand, 0);
}

// Writes nothing: coins still pending are dropped unless SavePendingCoin ran before. saveCount
// keeps counting across runs.
void CurrencyController::BeginRun() {
    curCoin.reset();
    lastUpdateCoin = -1;
    pendingCoin = false;
}
