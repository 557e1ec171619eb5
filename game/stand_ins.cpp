/*
 * Provides working configuration, stored progress, sound, music and toasts for the board.
 * GameConfigs fills its tables in Awake and indexes them by tier and by monster id; the price
 * functions in Utils fall back on those tables, so they need a live GameConfigs. The components
 * share one pattern: Awake claims a static instance pointer and OnDestroy releases it. Progress
 * and prices go through CPlayerPrefs, each with a default for a key that has not been stored.
 */
#include "game/stand_ins.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "game/single_instance.hpp"

namespace game::pending {
namespace {

constexpr int kTierCount = 12;

// A part number with at most six digits in its value.
BigPartNumber Compact(double amount) {
    // The amount is value times 1000 to the power `thousand`. Tier 7's price of 409600 stays as it
    // is, while tier 8's 1638400 becomes 1638 with thousand 1, so the digits below are rounded
    // off.
    int thousand = 0;
    while (amount >= 1e6) {
        amount /= 1000;
        ++thousand;
    }
    return BigPartNumber(static_cast<int32_t>(std::lround(amount)), thousand);
}

}  // namespace

// ---- GameConfigs ----

std::mt19937& GameConfigs::Random() {
    static std::mt19937 rng(std::random_device{}());
    return rng;
}

void GameConfigs::Seed(std::uint32_t seed) {
    // Restarts the shared generator: the same non-zero seed repeats the same sequence of picks,
    // and 0 draws a fresh seed.
    Random().seed(seed ? seed : std::random_device{}());
}

void GameConfigs::Awake() {
    // A second holder stops here with its tables unfilled; ClaimInstance has already asked for its
    // object to be destroyed.
    if (!ClaimInstance(intance, this)) return;
    // Rows that are already present are kept; the built-in tiers, monsters and rate apply only to
    // an empty tier table.
    if (tierConfig.dataArray.empty()) {
        // Tier 1 holds monster 10, the one the first-run guide sells; monster 1 stands in for a
        // damaged id. Every later tier has two monsters.
        for (int t = 1; t <= kTierCount; ++t) {
            // Prices grow fourfold per tier and earnings threefold: tier 3 costs 1600 and earns
            // 90.
            BigPartNumber price = Compact(100 * std::pow(4.0, t - 1));
            BigPartNumber earning = Compact(10 * std::pow(3.0, t - 1));
            tierConfig.dataArray.push_back({t, price.value, price.thousand,
                                            2.0f + 0.25f * static_cast<float>(t), earning.value,
                                            earning.thousand, 10 + 5 * t});
            if (t == 1) {
                monsterConfig.dataArray.push_back({1, "Pip", 1});
                monsterConfig.dataArray.push_back({10, "Tuft", 1});
            } else {
                // The id is built from the tier, so tier 2 has monsters 21 and 22 and no two tiers
                // share an id.
                monsterConfig.dataArray.push_back({t * 10 + 1, "Monster", t});
                monsterConfig.dataArray.push_back({t * 10 + 2, "Monster", t});
            }
        }
        constantConfigData.plancoinpriceincreaserate = 0.15f;
    }
    // The maps hold copies, so later edits to the table do not reach them. If an id occurs twice,
    // the later row wins in the id map.
    for (const auto& row : monsterConfig.dataArray) {
        tierToMonsterData[row.tier].push_back(row);
        monsterIdToMonsterData[row.id] = row;
    }
}

void GameConfigs::OnDestroy() {
    ReleaseInstance(intance, this);
}

const TierConfigData& GameConfigs::GetTierData(int tier) const {
    // Relies on the rows being stored in tier order from 1. A tier outside the table throws
    // std::out_of_range.
    return tierConfig.dataArray.at(tier - 1);
}

const MonsterConfigData& GameConfigs::GetRandomMonterByTier(int tier) {
    const auto& list = tierToMonsterData.at(tier);
    // The distribution includes both ends, hence size - 1. Awake creates a tier's list by adding a
    // row to it, so a list made there is not empty.
    std::uniform_int_distribution<size_t> pick(0, list.size() - 1);
    return list[pick(Random())];
}

BigPartNumber GameConfigs::GetEarningPerSec(int tier) {
    // Results are cached per tier, so a change to the tier's row after the first call has no
    // effect here.
    if (auto it = tierToEarningPerSec.find(tier); it != tierToEarningPerSec.end()) return it->second;
    const TierConfigData& row = GetTierData(tier);
    // The row's earning is scaled by speed / 28: for tier 1 that is 2.25 / 28, about 0.08.
    BigPartNumber eps = BigPartNumber(row.earning, row.earningthousand).Mul(row.speed / 28.0f);
    tierToEarningPerSec[tier] = eps;
    return eps;
}

// ---- Quorlan::Utils ----

namespace Quorlan {

int Utils::GetUnlockedPlaneLevel() {
    return CPlayerPrefs::GetInt("unlocked_plane", 1);
}
void Utils::SetUnlockedPlaneLevel(int level) {
    CPlayerPrefs::SetInt("unlocked_plane", level);
}
int Utils::GetXPPoint() {
    return CPlayerPrefs::GetInt("e_point", 0);
}
void Utils::SetXPPoint(int point) {
    CPlayerPrefs::SetInt("e_point", point);
}
int Utils::GetNumOfPlaces() {
    return CPlayerPrefs::GetInt("num_of_places", 4);
}
void Utils::SetNumOfPlaces(int number) {
    CPlayerPrefs::SetInt("num_of_places", number);
}
int Utils::GetNumOfSlot() {
    return CPlayerPrefs::GetInt("num_of_slot", 2);
}
int Utils::GetBuyedPlane() {
    return CPlayerPrefs::GetInt("buyed_plane", 0);
}
void Utils::SetBuyedPlane(int num) {
    CPlayerPrefs::SetInt("buyed_plane", num);
}
bool Utils::GetMergedPlane() {
    return CPlayerPrefs::GetBool("merged_plane", false);
}
void Utils::SetMergedPlane() {
    CPlayerPrefs::SetBool("merged_plane", true);
}
void Utils::SetRunnedPlane() {
    CPlayerPrefs::SetBool("runned_plane", true);
}
void Utils::SetReturnedPlane() {
    CPlayerPrefs::SetBool("returned_plane", true);
}
bool Utils::IsGuideDone() {
    // The guide counts as done once SetReturnedPlane has stored its flag.
    return CPlayerPrefs::GetBool("returned_plane", false);
}
bool Utils::IsSpeedX2() {
    return CUtils::GetCurrentTime() < CUtils::GetActionTime("speed_x2");
}

BigPartNumber Utils::GetPrice(int index) {
    // Prices are indexed from 0 and tiers from 1. The row is fetched even when a price is stored,
    // so the index must always have a tier.
    const TierConfigData& row = GameConfigs::intance->GetTierData(index + 1);
    const std::string i = std::to_string(index);
    return BigPartNumber(CPlayerPrefs::GetInt("plane_price_v" + i, row.price),
                         CPlayerPrefs::GetInt("plane_price_t" + i, row.pricethousand));
}

void Utils::SetPrice(int index, BigPartNumber newPrice) {
    // A price takes two keys, value and thousands, and both must be written together or GetPrice
    // would combine halves of different prices.
    const std::string i = std::to_string(index);
    CPlayerPrefs::SetInt("plane_price_v" + i, newPrice.value);
    CPlayerPrefs::SetInt("plane_price_t" + i, newPrice.thousand);
}

int Utils::GetPriceRuby(int index) {
    return CPlayerPrefs::GetInt("plane_price_ruby_" + std::to_string(index),
                                GameConfigs::intance->GetTierData(index + 1).gemprice);
}

void Utils::SetPriceRuby(int index, int newPrice) {
    CPlayerPrefs::SetInt("plane_price_ruby_" + std::to_string(index), newPrice);
}

bool Utils::UseRubyToBuyPlane(int index) {
    // True for just the highest unlocked monster, and not for the first one: at unlocked level 5,
    // only index 4 is bought with rubies.
    return index > 0 && GetUnlockedPlaneLevel() == index + 1;
}

}  // namespace Quorlan

// ---- Sound, Music, Toast ----

std::string Sound::ClipName(Others type) {
    // The order must follow the Others enum, whose value is used directly as the index.
    static const char* const names[] = {"Goal",   "Merge", "Return",   "Start",
                                        "Unswap", "Buy",   "MergeNew", "LevelUp"};
    return names[static_cast<int>(type)];
}

void Sound::Play(Others type, float volume) {
    engine().audio().PlayOneShot(engine().resources().LoadAudio(ClipName(type)), volume);
}

void Sound::PlayButton(Button) {
    engine().audio().PlayOneShot(engine().resources().LoadAudio("Click"), 1);
}

void Sound::Awake() {
    ClaimInstance(instance, this);
}
void Sound::OnDestroy() {
    ReleaseInstance(instance, this);
}

void Music::Play(Type type) {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // Asking for the track that is already playing does not restart it. Without an audio source,
    // the call returns before recording the type.
    if (!audioSource || (type == currentType && audioSource->isPlaying())) return;
    currentType = type;
    audioSource->Stop();
    // None is recorded as the current type and leaves the source stopped.
    if (type == Type::None) return;
    audioSource->clip = engine().resources().LoadAudio(type == Type::MainMusic ? "MainMusic" : "SpeedX2");
    audioSource->loop = true;
    audioSource->Play();
}

engine::Routine Music::PlayNewMusic(Type type) {
    Play(type);
    co_return;
}

void Music::Awake() {
    ClaimInstance(instance, this);
}
void Music::OnDestroy() {
    ReleaseInstance(instance, this);
}

void Toast::ShowMessage(const std::string& msg, float duration) {
    // The duration only appears in the log line; the remembered entry keeps the text and the
    // engine time.
    engine::Log().info("Toast for {} s: {}", duration, msg);
    shownLog_.push_back({msg, engine().time()});
}

std::vector<Toast::Shown> Toast::TakeShownLog() {
    // Hands over the entries and leaves the log empty, so each message is taken once.
    return std::exchange(shownLog_, {});
}

void Toast::Awake() {
    ClaimInstance(instance, this);
}
void Toast::OnDestroy() {
    ReleaseInstance(instance, this);
}

}  // namespace game::pending
