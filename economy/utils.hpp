#pragma once
#include <string>

#include "economy/big_part_number.hpp"

namespace Quorlan {

// The player's progress besides the board and the balances: one stored value per key, read afresh
// at every call. Most live in the preference store; the coin prices and the boss state live in the
// obscured store. Prices are per tier index (tier - 1); a tier never bought costs its table price.
class Utils {
  public:
    // Keys, as stored.
    static constexpr const char* UNLOCKED_PLANE = "unlocked_plane";
    static constexpr const char* PLAYER_LEVEL = "player_level";
    static constexpr const char* E_POINT = "e_point";
    static constexpr const char* PASS_LEVEL_POINT = "pass_level_point";
    static constexpr const char* UNLOCKED_AIRLINE = "unlocked_airline";
    static constexpr const char* NUM_OF_PLACES = "num_of_places";
    static constexpr const char* NUM_OF_SLOT = "num_of_slot";
    static constexpr const char* BUYED_PLANE = "buyed_plane";
    static constexpr const char* MERGED_PLANE = "merged_plane";
    static constexpr const char* RUNNED_PLANE = "runned_plane";
    static constexpr const char* RETURNED_PLANE = "returned_plane";
    static constexpr const char* BOSS_SP_INDEX = "boss_sp_index";
    static constexpr const char* BOSS_HIT_C = "boss_hit_c";
    static constexpr const char* BOSS_HIT_THRES = "boss_hit_thres";
    static constexpr const char* PLANE_PRICE_V = "plane_price_v";
    static constexpr const char* PLANE_PRICE_T = "plane_price_t";
    static constexpr const char* PLANE_PRICE_RUBY = "plane_price_ruby_";
    static constexpr const char* SPEED_X2 = "speed_x2";

    // Defaults of a fresh install.
    static constexpr int DEFAULT_UNLOCKED_PLANE = 1;
    static constexpr int DEFAULT_PLAYER_LEVEL = 1;
    static constexpr int DEFAULT_E_POINT = 0;
    static constexpr int DEFAULT_PASS_LEVEL_POINT = 10;
    static constexpr int DEFAULT_UNLOCKED_AIRLINE = 1;
    static constexpr int DEFAULT_NUM_OF_PLACES = 4;
    static constexpr int DEFAULT_NUM_OF_SLOT = 2;
    static constexpr int DEFAULT_BUYED_PLANE = 0;
    static constexpr int DEFAULT_BOSS_SP_INDEX = 0;
    static constexpr int DEFAULT_BOSS_HIT_C = 0;
    static constexpr int DEFAULT_BOSS_HIT_THRES = 10;

    // A video purchase of a monster opens again once more than this many whole hours have passed.
    static constexpr int ADS_BUYPLANE_HOURS = 4;

    static int GetUnlockedPlaneLevel();
    static void SetUnlockedPlaneLevel(int level);
    static int GetPlayerLevel();
    static void SetPlayerLevel(int level);
    static int GetXPPoint();
    static void SetXPPoint(int point);
    static int GetPassLevelPoint();
    static void SetPassLevelPoint(int point);
    static int GetUnlockedAirlineLevel();
    static void SetUnlockedAirlineLevel(int level);
    static int GetNumOfPlaces();
    static void SetNumOfPlaces(int number);
    static int GetNumOfSlot();
    static void SetNumOfSlot(int number);
    static int GetBuyedPlane();
    static void SetBuyedPlane(int num);

    // The guide's flags: they can only be set, never cleared.
    static bool GetMergedPlane();
    static void SetMergedPlane();
    static bool GetRunnedPlane();
    static void SetRunnedPlane();
    static bool GetReturnedPlane();
    static void SetReturnedPlane();

    static int GetBossSpriteIndex();
    static void SetBossSpriteIndex(int index);
    static int GetBossHitCount();
    static void SetBossHitCount(int count);
    static int GetBossHitThreshold();
    static void SetBossHitThreshold(int threshold);

    // Current coin price of tier index + 1. An index outside the tier table reads (0, 0) and
    // changes nothing (with an error logged).
    static BigPartNumber GetPrice(int index);
    static void SetPrice(int index, const BigPartNumber& newPrice);
    // Current ruby price of tier index + 1.
    static int GetPriceRuby(int index);
    static void SetPriceRuby(int index, int newPrice);

    // After a purchase with coins: the coin price grows by the constants' price increase rate.
    static void RaisePrice(int index);
    // After a purchase with rubies: the ruby price grows by RUBY_PRICE_STEP.
    static void RaisePriceRuby(int index);
    static constexpr int RUBY_PRICE_STEP = 2;

    // The newest unlocked tier, unless that is tier 1, is sold for rubies; every other for coins.
    static bool UseRubyToBuyPlane(int index);
    // The tier two below the newest may be had for a video, at most once every few hours by the
    // trusted clock (always before the first video purchase).
    static bool UseAdsToBuyPlane(int index);

    static bool IsSpeedX2();
    static bool IsGuideDone();

    // The stored keys of one tier's prices.
    static std::string PriceValueKey(int index);
    static std::string PriceThousandKey(int index);
    static std::string PriceRubyKey(int index);
};

}  // namespace Quorlan
