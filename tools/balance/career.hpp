#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/balance/strategy.hpp"

namespace balance {

// A first arrival: a tier, a player level, a count of parking places or of battle slots.
struct Milestone {
    std::string what;  // "tier", "level", "places", "slots"
    int value = 0;
    double gameTime = 0;  // seconds since the career began
    double playTime = 0;  // of which the game was open
};

// The career at one moment.
struct Sample {
    double gameTime = 0;
    double playTime = 0;
    double coins = 0;       // the balance, as a double (it only feeds the plots)
    double rate = 0;        // coins a second of the monsters in battle, the road upgrade counted
    std::string coinsText;  // as the coin label shows it
    float rubies = 0;
    int tier = 1;
    int level = 1;
};

// One thing the player did, in the order done: what the headless game replays to check the career.
struct Action {
    enum class Kind {
        Buy,        // the buy button
        ShopBuy,    // the shop's row of `tier` (a gift box on place a, opened as the shop closes)
        Merge,      // drag place a onto place b
        Send,       // drag place a to the battle
        Recall,     // tap the flying monster on place a
        Sell,       // drag place a to the bin
        Airline,    // the shop's airline upgrade `index`
        Leave,      // the game is closed until the next session
        Return,     // ... and opened again; the offline earnings are taken
        Boost,      // the x2 speed boost, for a video
        RubyVideo,  // the ruby shop's video for free rubies
    };
    double time = 0;
    Kind kind = Kind::Buy;
    int a = -1;
    int b = -1;
    int tier = 0;          // of the monster bought, merged into, sent or sold
    int index = -1;        // of the airline upgrade
    bool rubies = false;   // paid with rubies
    bool newTier = false;  // a merge that reached a tier for the first time
    int levelUps = 0;      // level-up bonuses claimed right after
};

struct CareerResult {
    std::string strategy;
    double days = 0;
    double playTime = 0;
    std::vector<Milestone> milestones;
    std::vector<Sample> samples;
    std::vector<Action> actions;
    std::vector<Sample> checkpoints;  // at CareerOptions::checkpoints
    std::vector<double> earned;       // coins earned in all by each checkpoint
};

struct CareerOptions {
    std::string tablesDir;        // a folder holding the five tables
    int rewardedVideoPeriod = 0;  // seconds the ruby shop's video sleeps (the configuration's)
    double days = 30;
    unsigned seed = 1;
    bool keepActions = true;
    std::vector<double> checkpoints;  // game times, rising, at which to take an exact sample
    // Called now and then with the share of the career played (0 to 1).
    std::function<void(double)> progress;
};

// The options of a career on a data folder (or a bare tables folder, with the shipped
// configuration): its tables and its configuration's video sleep.
CareerOptions OptionsFor(const std::string& dataDir);

// Plays one career with the game's own rules: its tables, prices, level-up table, shop rows,
// offline earnings and boost, over stores in memory. Laps are not flown frame by frame: between two
// decisions of the player each monster's laps are counted from its speed and the road's length.
CareerResult PlayCareer(const Strategy& strategy, const CareerOptions& options);

}  // namespace balance
