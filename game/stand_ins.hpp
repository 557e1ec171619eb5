#pragma once
// Stand-ins for the pieces the board talks to that are still being written elsewhere: the tables
// holder, the stored prices, the toast, the effects and the music.
// Each keeps the name and the calls of the real one, with just enough behind them to play a board
// headless; home_deps.hpp maps the names into `game`, so dropping a stand-in is a one-line change.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "economy/big_part_number.hpp"
#include "engine/audio.hpp"
#include "engine/render.hpp"
#include "engine/routine.hpp"

namespace game::pending {

struct TierConfigData {
    int tier = 0;
    int price = 0;
    int pricethousand = 0;
    float speed = 0;
    int earning = 0;
    int earningthousand = 0;
    int gemprice = 0;
};

struct MonsterConfigData {
    int id = 0;
    std::string name;
    int tier = 0;
};

struct ConstantConfigData {
    float plancoinpriceincreaserate = 0;
};

template <class Row>
struct Table {
    std::vector<Row> dataArray;
};

// The configuration holder: a few tiers and monsters of our own until the shipped tables land.
class GameConfigs : public engine::Component {
  public:
    static inline GameConfigs* intance = nullptr;

    Table<TierConfigData> tierConfig;
    Table<MonsterConfigData> monsterConfig;
    ConstantConfigData constantConfigData;
    std::shared_ptr<const engine::Sprite> blueLvBg;
    std::shared_ptr<const engine::Sprite> yellowLvBg;
    std::map<int, std::vector<MonsterConfigData>> tierToMonsterData;
    std::map<int, MonsterConfigData> monsterIdToMonsterData;
    std::map<int, BigPartNumber> tierToEarningPerSec;

    // Every random choice of the run repeats under one seed (0: a new one each run).
    static void Seed(std::uint32_t seed);

    const TierConfigData& GetTierData(int tier) const;
    const MonsterConfigData& GetRandomMonterByTier(int tier);
    BigPartNumber GetEarningPerSec(int tier);

    void Awake() override;
    void OnDestroy() override;

  private:
    static std::mt19937& Random();
};

}  // namespace game::pending

namespace game::pending::Quorlan {

// Stored progress and prices, all in the preference store for now.
class Utils {
  public:
    static int GetUnlockedPlaneLevel();
    static void SetUnlockedPlaneLevel(int level);
    static int GetXPPoint();
    static void SetXPPoint(int point);
    static int GetNumOfPlaces();
    static void SetNumOfPlaces(int number);
    static int GetNumOfSlot();
    static int GetBuyedPlane();
    static void SetBuyedPlane(int num);
    static bool GetMergedPlane();
    static void SetMergedPlane();
    static void SetRunnedPlane();
    static void SetReturnedPlane();
    static BigPartNumber GetPrice(int index);
    static void SetPrice(int index, BigPartNumber newPrice);
    static int GetPriceRuby(int index);
    static void SetPriceRuby(int index, int newPrice);
    static bool UseRubyToBuyPlane(int index);
    static bool IsSpeedX2();
    static bool IsGuideDone();
};

}  // namespace game::pending::Quorlan

namespace game::pending {

// Effects by kind, played one-shot on the engine's audio under the kind's name.
class Sound : public engine::Component {
  public:
    enum class Button : std::int32_t { Default = 0 };
    enum class Others : std::int32_t { Goal = 0, Merge, Return, Start, Unswap, Buy, MergeNew, LevelUp };
    static inline Sound* instance = nullptr;

    static std::string ClipName(Others type);
    void Play(Others type, float volume = 1);
    void PlayButton(Button type = Button::Default);

    void Awake() override;
    void OnDestroy() override;
};

// The music player: one looping track at a time.
class Music : public engine::Component {
  public:
    enum class Type : std::int32_t { None = 0, MainMusic = 1, SpeedX2 = 2 };
    static inline Music* instance = nullptr;

    engine::AudioSource* audioSource = nullptr;
    Type currentType = Type::None;

    void Play(Type type);
    engine::Routine PlayNewMusic(Type type);

    void Awake() override;
    void OnDestroy() override;
};

// Two-second messages; the stand-in writes them to the log and remembers them.
class Toast : public engine::Component {
  public:
    static inline Toast* instance = nullptr;
    struct Shown {
        std::string text;
        double time = 0;
    };
    void ShowMessage(const std::string& msg, float duration);
    static const std::vector<Shown>& ShownLog() { return shownLog_; }
    static std::vector<Shown> TakeShownLog();

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline std::vector<Shown> shownLog_;
};

}  // namespace game::pending
