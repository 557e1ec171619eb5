/*
 * Reads and writes the player's progress through two pairs of small helpers, one for the
 * preference store and one for the obscured store, and answers questions built on those values.
 * The price methods first pass PriceRow, which checks the index and supplies the table price used
 * until a raised one is stored. A raise is a read, a change and a write back, so raises add up
 * over purchases. The video offer also depends on the trusted clock, while the speed boost is
 * measured by CUtils.
 */
#include "economy/utils.hpp"

#include <cstdint>

#include "economy/config_rows.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "economy/game_tools.hpp"
#include "engine/runtime/log.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"

namespace Quorlan {

namespace {

int Pref(const char* key, int defaultValue) {
    return CPlayerPrefs::GetInt(key, defaultValue);
}
void SetPref(const char* key, int value) {
    CPlayerPrefs::SetInt(key, value);
}
int Obscured(const std::string& key, int defaultValue) {
    return EconomyServices::Obscured().GetInt(key, defaultValue);
}
void SetObscured(const std::string& key, int value) {
    EconomyServices::Obscured().SetInt(key, value);
}

// The tier row of a price, or nullptr (with an error) for an index the tables do not have.
const TierConfigData* PriceRow(int index) {
    const GameConfigs* configs = GameConfigs::intance;
    if (!configs) {
        engine::Log().error("prices: the tables are not loaded");
        return nullptr;
    }
    // Index 0 is tier 1, so with 30 tier rows the valid indexes are 0 to 29, and index 29 asks for
    // tier 30.
    if (index < 0 || index >= configs->MaxTier()) {
        engine::Log().error("prices: there is no tier {}", index + 1);
        return nullptr;
    }
    return &configs->GetTierData(index + 1);
}

}  // namespace

int Utils::GetUnlockedPlaneLevel() {
    return Pref(UNLOCKED_PLANE, DEFAULT_UNLOCKED_PLANE);
}
// This setter and the plain ones after it store the number as given, with no range check, so the
// caller must keep it sensible.
void Utils::SetUnlockedPlaneLevel(int level) {
    SetPref(UNLOCKED_PLANE, level);
}
int Utils::GetPlayerLevel() {
    return Pref(PLAYER_LEVEL, DEFAULT_PLAYER_LEVEL);
}
void Utils::SetPlayerLevel(int level) {
    SetPref(PLAYER_LEVEL, level);
}
int Utils::GetXPPoint() {
    return Pref(E_POINT, DEFAULT_E_POINT);
}
void Utils::SetXPPoint(int point) {
    SetPref(E_POINT, point);
}
int Utils::GetPassLevelPoint() {
    return Pref(PASS_LEVEL_POINT, DEFAULT_PASS_LEVEL_POINT);
}
void Utils::SetPassLevelPoint(int point) {
    SetPref(PASS_LEVEL_POINT, point);
}
int Utils::GetUnlockedAirlineLevel() {
    return Pref(UNLOCKED_AIRLINE, DEFAULT_UNLOCKED_AIRLINE);
}
void Utils::SetUnlockedAirlineLevel(int level) {
    SetPref(UNLOCKED_AIRLINE, level);
}
int Utils::GetNumOfPlaces() {
    return Pref(NUM_OF_PLACES, DEFAULT_NUM_OF_PLACES);
}
void Utils::SetNumOfPlaces(int number) {
    SetPref(NUM_OF_PLACES, number);
}
int Utils::GetNumOfSlot() {
    return Pref(NUM_OF_SLOT, DEFAULT_NUM_OF_SLOT);
}
void Utils::SetNumOfSlot(int number) {
    SetPref(NUM_OF_SLOT, number);
}
int Utils::GetBuyedPlane() {
    return Pref(BUYED_PLANE, DEFAULT_BUYED_PLANE);
}
void Utils::SetBuyedPlane(int num) {
    SetPref(BUYED_PLANE, num);
}

bool Utils::GetMergedPlane() {
    return CPlayerPrefs::GetBool(MERGED_PLANE, false);
}
void Utils::SetMergedPlane() {
    CPlayerPrefs::SetBool(MERGED_PLANE, true);
}
bool Utils::GetRunnedPlane() {
    return CPlayerPrefs::GetBool(RUNNED_PLANE, false);
}
void Utils::SetRunnedPlane() {
    CPlayerPrefs::SetBool(RUNNED_PLANE, true);
}
bool Utils::GetReturnedPlane() {
    return CPlayerPrefs::GetBool(RETURNED_PLANE, false);
}
void Utils::SetReturnedPlane() {
    CPlayerPrefs::SetBool(RETURNED_PLANE, true);
}

int Utils::GetBossSpriteIndex() {
    return Obscured(BOSS_SP_INDEX, DEFAULT_BOSS_SP_INDEX);
}
void Utils::SetBossSpriteIndex(int index) {
    SetObscured(BOSS_SP_INDEX, index);
}
int Utils::GetBossHitCount() {
    return Obscured(BOSS_HIT_C, DEFAULT_BOSS_HIT_C);
}
void Utils::SetBossHitCount(int count) {
    SetObscured(BOSS_HIT_C, count);
}
int Utils::GetBossHitThreshold() {
    return Obscured(BOSS_HIT_THRES, DEFAULT_BOSS_HIT_THRES);
}
void Utils::SetBossHitThreshold(int threshold) {
    SetObscured(BOSS_HIT_THRES, threshold);
}

// The number in the key is the index, not the tier: tier 4 is stored under "plane_price_v3". These
// keys are the save format; a changed one would no longer find the stored price, and the table
// price would return.
std::string Utils::PriceValueKey(int index) {
    return PLANE_PRICE_V + std::to_string(index);
}
std::string Utils::PriceThousandKey(int index) {
    return PLANE_PRICE_T + std::to_string(index);
}
std::string Utils::PriceRubyKey(int index) {
    return PLANE_PRICE_RUBY + std::to_string(index);
}

BigPartNumber Utils::GetPrice(int index) {
    const TierConfigData* row = PriceRow(index);
    if (!row) return {};
    // Value and thousands are separate entries, each with its own table default, so the two belong
    // together and SetPrice writes both.
    return {Obscured(PriceValueKey(index), row->price),
            Obscured(PriceThousandKey(index), row->pricethousand)};
}

void Utils::SetPrice(int index, const BigPartNumber& newPrice) {
    if (!PriceRow(index)) return;
    SetObscured(PriceValueKey(index), newPrice.value);
    SetObscured(PriceThousandKey(index), newPrice.thousand);
}

int Utils::GetPriceRuby(int index) {
    const TierConfigData* row = PriceRow(index);
    if (!row) return 0;
    return CPlayerPrefs::GetInt(PriceRubyKey(index), row->gemprice);
}

void Utils::SetPriceRuby(int index, int newPrice) {
    if (!PriceRow(index)) return;
    CPlayerPrefs::SetInt(PriceRubyKey(index), newPrice);
}

void Utils::RaisePrice(int index) {
    // Besides refusing a bad index, this guarantees that the tables exist before the next line
    // reads the rate from them.
    if (!PriceRow(index)) return;
    const float factor = 1.0f + GameConfigs::intance->constantConfigData.plancoinpriceincreaserate;
    // The raised price is stored, so the rate compounds: at a rate of 0.5, a price of 100 is
    // multiplied by 1.5 at the first purchase and its result by 1.5 again at the second.
    SetPrice(index, GetPrice(index).Mul(factor));
}

void Utils::RaisePriceRuby(int index) {
    // Checked here although the getter and setter check too, so a bad index logs one error instead
    // of two.
    if (!PriceRow(index)) return;
    SetPriceRuby(index, GetPriceRuby(index) + RUBY_PRICE_STEP);
}

bool Utils::UseRubyToBuyPlane(int index) {
    // Tier index + 1 must be the newest: with level 5 unlocked, only index 4 is sold for rubies.
    return index > 0 && GetUnlockedPlaneLevel() == index + 1;
}

bool Utils::UseAdsToBuyPlane(int index) {
    // With level 5 unlocked only index 2, tier 3, goes on. The other indexes return before the
    // clock or the stored time is touched.
    if (index <= 0 || GetUnlockedPlaneLevel() != index + 3) return false;
    const GameTools::DateTime now = GameTools::TrustedNow();
    GameTools::DateTime never = now;
    // Two days back counts as 48 hours, well over the limit, so a player without a stored time
    // gets the offer at once.
    never.ticks -= 2 * GameTools::kTicksPerDay;
    const GameTools::DateTime last =
        GameTools::ReadPastTimestamp(GameTools::LAST_ADS_BUYPLANE_TIME, never, now);
    // Whole hours of the whole span, not its hour of the day.
    const long long hours = (now.ticks - last.ticks) / GameTools::kTicksPerHour;
    // Division drops the started hour and the comparison is strict: 4 h 59 min counts as 4 and is
    // refused, 5 h is allowed. The span cannot be negative, since ReadPastTimestamp returns
    // nothing later than now.
    return hours > ADS_BUYPLANE_HOURS;
}

bool Utils::IsSpeedX2() {
    // Asked at every physics step: the stored end is read again only after something was written
    // to the preferences (a boost bought or watched, a new run's store), never parsed per step.
    static std::uint64_t readAt = 0;
    static double end = 0;
    static bool read = false;
    const std::uint64_t changes = CPlayerPrefs::ChangeCount();
    // The separate flag forces the first read even if the change count is still 0, the starting
    // value of readAt.
    if (!read || readAt != changes) {
        end = CUtils::GetActionTime(SPEED_X2);
        readAt = changes;
        read = true;
    }
    // No boost was ever stored (0), or one at 1970: no device clock reads earlier than that.
    if (end <= 0) return false;
    // Only the end is kept between calls; the time left is asked each time, so a boost runs out
    // without a write to the preferences.
    return CUtils::TimeLeftUntil(end) > 0;
}

bool Utils::IsGuideDone() {
    // The returned flag alone decides; the merged and runned flags are not consulted.
    return GetReturnedPlane();
}

}  // namespace Quorlan
