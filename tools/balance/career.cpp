#include "tools/balance/career.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "ads/rewarded_video_offer.hpp"
#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/services_scope.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/storage/trusted_clock.hpp"
#include "framework/c_utils.hpp"
#include "framework/game_config.hpp"
#include "game/actions/board_actions.hpp"
#include "game/actions/reward_actions.hpp"
#include "game/actions/shop_actions.hpp"
#include "game/actions/wallet.hpp"
#include "game/battle/lap_rules.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/merge_rules.hpp"
#include "game/board/plane.hpp"
#include "game/panels/level_up_bonus.hpp"
#include "game/panels/offline_earning.hpp"
#include "game/panels/shop_dialog.hpp"
#include "game/panels/speed_x2_dialog.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/progression/player_level.hpp"
#include "tools/balance/whole_numbers.hpp"

namespace balance {
namespace {

using Quorlan::Utils;
using Kind = Action::Kind;
using Money = game::Price::Money;

constexpr std::int64_t kCareerStart = 1'767'225'600'000;  // 2026-01-01 00:00 UTC, a Thursday
constexpr double kLongWait = 60;                          // when nothing is worth waiting for

// How long the player's hands take, so that the headless game can replay the same moments: a drag
// runs 8 frames, a tap or a click 2; a merge's result stands 0.5 s after the drop, a monster called
// back lands within a second, a gift box bought in the shop is tapped open as soon as the shop
// has closed.
constexpr double kDragTime = 0.2;
constexpr double kDropDelay = 8.0 / 60;  // a drag lets go on its eighth frame
constexpr double kTapTime = 0.1;
constexpr double kLandTime = 1.0;
constexpr double kShopTime = 0.5;
constexpr double kPanelsOpen = 0.6;  // the merge's panels stand once its result does
constexpr double kPanelClosing = 0.3;
constexpr double kBonusShows = 0.7;  // a waiting bonus looks for a free screen every 0.5 s
constexpr double kBoxTime = kShopTime + game::GiftBox::kReleaseDelay + 0.2;
constexpr double kMergeSettle = kDragTime + game::Plane::kMergeTime + 0.1;  // from the drag's start

struct Place {
    int tier = 0;          // 0: empty
    bool flying = false;   // its copy runs laps
    double busyUntil = 0;  // merging, landing or opening: not to be touched before
};

struct Flyer {
    int place = 0;
    int tier = 0;
    float speed = 0;
    double lapStart = 0;  // the current lap's start
    double lapTime = 0;
    bool paid = false;  // the current lap passed the goal
};

class TrustedAsDevice final : public engine::TrustedClock {
  public:
    explicit TrustedAsDevice(const engine::DeviceClock& d) : device(d) {}
    std::int64_t NowUnixMillis() override { return device.NowUnixMillis(); }
    int LocalUtcOffsetSeconds() override { return device.LocalUtcOffsetSeconds(); }

  private:
    const engine::DeviceClock& device;
};

// The ground a career stands on: the game's services over empty stores in memory, a clock the
// career moves, and the tables of the folder.
struct Sandbox {
    explicit Sandbox(const std::string& tablesDir)
        : engine(nullptr, nullptr),
          trusted(device),
          scope(Services{.prefs = *prefs,
                         .obscured = *obscured,
                         .deviceClock = device,
                         .trustedClock = trusted,
                         .engine = engine,
                         .cipher = std::nullopt,
                         .adverts = {},
                         .analytics = nullptr}),
          configs(tablesDir) {}

    std::unique_ptr<engine::PreferenceStore> prefs = engine::MakeMemoryPreferenceStore();
    std::unique_ptr<engine::ObscuredStore> obscured = engine::MakeMemoryObscuredStore();
    engine::ManualDeviceClock device{kCareerStart, 0};
    engine::Engine engine;
    TrustedAsDevice trusted;
    ServicesScope scope;
    GameConfigs configs;
};

class Career {
  public:
    Career(const Strategy& s, const CareerOptions& o) : strategy(s), options(o), box(o.tablesDir) {
        box.configs.SetSeed(o.seed);
        road = game::MeasureRoad();
        places.resize(static_cast<size_t>(Utils::GetNumOfPlaces()));
        result.strategy = s.name;
        result.days = o.days;
        Note("tier", Utils::GetUnlockedPlaneLevel());
        Note("level", Utils::GetPlayerLevel());
        Note("places", Utils::GetNumOfPlaces());
        Note("slots", Utils::GetNumOfSlot());
    }

    CareerResult Run() {
        const double end = options.days * 86400;
        if (strategy.continuous) {
            PlaySession(end);
        } else {
            for (double day = 0; day * 86400 < end; ++day) {
                for (double hour : strategy.sessionHours) {
                    // The career begins with the first session of the first day.
                    const double start = day * 86400 + (hour - strategy.sessionHours.front()) * 3600;
                    if (start >= end) break;
                    if (start > now) ComeBack(start);
                    PlaySession(std::min(end, start + strategy.sessionSeconds));
                    Leave();
                }
            }
            if (now < end) ComeBack(end);
        }
        TakeSample();
        result.playTime = play;
        return std::move(result);
    }

  private:
    // ---- time ----

    void AdvanceTo(double t) {
        while (now < t) {
            // The boost changes a lap's speed only at the lap's start, and a sample must see the
            // coins of its moment: split at both.
            double until = t;
            const double boostEnd = BoostEnd();
            if (boostEnd > now) until = std::min(until, boostEnd);
            if (nextSample > now) until = std::min(until, nextSample);
            if (checkpoint < options.checkpoints.size())
                until = std::min(until, options.checkpoints[checkpoint]);
            BigWholeNumber earned;
            const float factor = AirlineFactor();
            for (Flyer& f : flyers) FlyUntil(f, until, factor, earned);
            Credit(earned);
            play += until - now;
            SetClock(until);
            while (checkpoint < options.checkpoints.size() && options.checkpoints[checkpoint] <= now) {
                result.checkpoints.push_back(Snapshot());
                result.earned.push_back(totalEarned);
                ++checkpoint;
            }
        }
        if (options.progress && now >= nextProgress) {
            options.progress(now / (options.days * 86400));
            nextProgress = now + options.days * 864;
        }
    }

    // Laps pay through the wallet, as the flying monsters do.
    void Credit(const BigWholeNumber& coins) {
        if (!coins.IsBiggerThanZero()) return;
        totalEarned += ToDouble(coins);
        game::ReceiveCoins(coins);
    }

    void SetClock(double t) {
        now = t;
        box.device.Set(kCareerStart + static_cast<std::int64_t>(std::llround(now * 1000)));
        box.engine.clock().time = now;
        while (now >= nextSample) TakeSample();
    }

    // The laps a copy finishes before `t`, each paying its lap reward as it passes the goal; whole
    // laps at one speed are counted at once.
    void FlyUntil(Flyer& f, double t, float factor, BigWholeNumber& earned) {
        const BigPartNumber reward = LapReward(f.tier, factor);
        int64_t laps = 0;
        auto goalAt = [&] { return GoalOf(f); };
        if (!f.paid && goalAt() <= t) {
            f.paid = true;
            ++laps;
        }
        if (f.lapStart + f.lapTime <= t) {
            f.lapStart += f.lapTime;
            f.lapTime = LapTime(f.speed, f.lapStart);
            f.paid = false;
            const auto whole = static_cast<int64_t>(std::floor((t - f.lapStart) / f.lapTime));
            if (whole > 0) {
                laps += whole;
                f.lapStart += static_cast<double>(whole) * f.lapTime;
            }
            if (goalAt() <= t) {
                f.paid = true;
                ++laps;
            }
        }
        if (laps > 0) AddTimes(earned, reward, laps);
    }

    // A lap starting at `at` runs at the speed of that moment.
    double LapTime(float speed, double at) const {
        return game::LapSeconds(road, game::LapSpeed(speed, at < BoostEnd()));
    }

    // The goal pays as the copy's trigger is seen to meet it: a quarter of a second after the
    // copy's centre passes it (measured on the headless game, for every speed alike).
    static constexpr double kGoalLag = 0.25;
    double GoalOf(const Flyer& f) const { return f.lapStart + road.goalShare * f.lapTime + kGoalLag; }

    double BoostEnd() const { return CUtils::GetActionTime(Utils::SPEED_X2) - CareerStartSeconds(); }
    static double CareerStartSeconds() { return static_cast<double>(kCareerStart) / 1000; }

    // The next moment a lap pays.
    double NextGoal() const {
        double next = std::numeric_limits<double>::infinity();
        for (const Flyer& f : flyers) {
            const double goal = GoalOf(f);
            next = std::min(next, f.paid || goal <= now ? goal + f.lapTime : goal);
        }
        return next;
    }

    // When the next place that is busy (merging, landing, opening) is free again.
    double NextReady() const {
        double next = std::numeric_limits<double>::infinity();
        for (const Place& p : places)
            if (p.busyUntil > now) next = std::min(next, p.busyUntil);
        return next;
    }

    // Waits, within the session, until the coins reach `price`; false when the session ends, or a
    // busy place is freed, first.
    bool WaitForCoins(const BigPartNumber& price, double end) {
        while (!CurrencyController::HasEnoughCoin(price)) {
            if (now >= end || flyers.empty()) {
                AdvanceTo(std::min({end, now + kLongWait, NextReady()}));
                return false;
            }
            const double rate = ToDouble(BattleRate()) * AirlineFactor();
            const double short_ = ToDouble(price) - ToDouble(*CurrencyController::GetCurCoin());
            const double t = std::max(now + std::max(short_, 0.0) / std::max(rate, 1e-9), NextGoal());
            // A monster that lands or a merge that ends may give something better to do.
            const double ready = NextReady();
            AdvanceTo(std::min({t, end, ready}));
            if (now >= ready) return CurrencyController::HasEnoughCoin(price);
        }
        return true;
    }

    // ---- the rules ----

    static float AirlineFactor() { return game::RunSlotManager::AirlineFactor(); }
    BigPartNumber LapReward(int tier, float factor) const {
        const TierConfigData& row = box.configs.GetTierData(tier);
        return game::LapPay(BigPartNumber(row.earning, row.earningthousand), factor);
    }
    // The airline upgrades the shop offers, one a row.
    static int AirlineRows() { return game::ShopDialog::AirlineRowCount(); }
    game::Price AirlinePriceOf(int index) const {
        return game::AirlinePrice(box.configs.shopAirlineLvConfig.dataArray[static_cast<size_t>(index)]);
    }
    static bool SoldFor(int tier, Money money) { return game::MonsterPrice(tier).money == money; }
    BigWholeNumber BattleRate() const {
        BigWholeNumber sum;
        for (const Flyer& f : flyers) sum.Add(box.configs.GetEarningPerSec(f.tier));
        return sum;
    }
    int MaxTier() const { return box.configs.MaxTier(); }
    int TierAt(int i) const { return places[static_cast<size_t>(i)].tier; }

    int FreePlace() const {
        for (size_t i = 0; i < places.size(); ++i)
            if (places[i].tier == 0 && places[i].busyUntil <= now) return static_cast<int>(i);
        return -1;
    }
    bool Ready(int i) const {
        return places[static_cast<size_t>(i)].tier > 0 && places[static_cast<size_t>(i)].busyUntil <= now;
    }
    bool Standing(int i) const { return Ready(i) && !places[static_cast<size_t>(i)].flying; }

    Action& Do(Kind kind, double cost) {
        result.actions.push_back(Action{.time = now, .kind = kind});
        Action& a = result.actions.back();
        pendingCost = cost;
        return a;
    }
    void Finish() {
        if (!options.keepActions) result.actions.clear();
        AdvanceTo(now + pendingCost);
        pendingCost = 0;
    }

    void Launch(int place, double at) {
        Place& p = places[static_cast<size_t>(place)];
        p.flying = true;
        const float speed = box.configs.GetTierData(p.tier).speed;
        flyers.push_back(Flyer{.place = place,
                               .tier = p.tier,
                               .speed = speed,
                               .lapStart = at,
                               .lapTime = LapTime(speed, at),
                               .paid = false});
        Utils::SetRunnedPlane();
    }
    void Land(int place) {
        places[static_cast<size_t>(place)].flying = false;
        std::erase_if(flyers, [place](const Flyer& f) { return f.place == place; });
    }

    // The merge of place a onto place b: b holds the result once the merge is done.
    void Merge(int a, int b) {
        const int tier = places[static_cast<size_t>(a)].tier;
        Action& act = Do(Kind::Merge, kMergeSettle);
        act.a = a;
        act.b = b;
        act.tier = tier + 1;
        places[static_cast<size_t>(a)] = Place{0, false, now + kMergeSettle};
        places[static_cast<size_t>(b)] = Place{tier + 1, false, now + kMergeSettle};
        if (!Utils::IsGuideDone()) Utils::SetMergedPlane();
        const game::MergeOutcome merged = game::Merge(tier);
        if (merged.newTier) {
            act.newTier = true;
            Note("tier", tier + 1);
        }
        game::PlayerLevel level;
        level.UpdateProgress(merged.points);
        for (int pending : game::PendingLevelBonuses::Get()) {
            ClaimBonus(pending);
            ++act.levelUps;
        }
        // Its panels hold the board until they are closed: the new monster's, then each bonus.
        if (act.newTier || act.levelUps > 0) pendingCost = kDragTime + kPanelsOpen;
        if (act.newTier) pendingCost += kTapTime + kPanelClosing;
        pendingCost += act.levelUps * (kBonusShows + kTapTime) + 0.1;
        pendingCost = std::max(pendingCost, kMergeSettle);
        Finish();
    }

    // The level-bonus panel's claim; the new place and slot are the board's to use.
    void ClaimBonus(int level) {
        const game::LevelUpBonus::Reward r = game::LevelUpBonus::RewardOf(level);
        Note("level", level);
        if (game::LevelUpBonus::GrantsCoins(r.type)) totalEarned += ToDouble(r.coins);
        game::GrantLevelBonus(level, r);
        if (r.place) places.emplace_back();
        Note("slots", Utils::GetNumOfSlot());
        Note("places", Utils::GetNumOfPlaces());
    }

    // One step of play: the first thing worth doing now. False when nothing is, for the moment.
    bool Act(double end) {
        if (TryMerge() || TryGuideRecall() || TrySend() || TryRecallWeakest()) return true;
        if (strategy.videos && TryRubyVideo()) return true;
        if (TryRubies()) return true;
        return TryBuy(end);
    }

    bool TryMerge() {
        const int n = static_cast<int>(places.size());
        for (int tier = 1; tier <= MaxTier(); ++tier) {
            if (!game::Merges(tier, tier)) continue;
            std::vector<int> standing, flying;  // highest place first
            for (int i = n - 1; i >= 0; --i)
                if (Ready(i) && TierAt(i) == tier)
                    (places[static_cast<size_t>(i)].flying ? flying : standing).push_back(i);
            if (standing.size() >= 2) {
                Merge(standing[0], standing[1]);
                return true;
            }
            // A monster in battle is called back first, and merged once it has landed.
            if (standing.size() + flying.size() >= 2) {
                Recall(flying[0]);
                return true;
            }
        }
        return false;
    }

    // Another monster of its tier stands, flies or is on its way: a merge is coming, so it stays.
    bool HasPartner(int i) const {
        for (int j = 0; j < static_cast<int>(places.size()); ++j)
            if (j != i && game::Merges(TierAt(i), TierAt(j))) return true;
        return false;
    }

    // The guide ends only once a monster has been called back: the shop stays shut until then.
    bool TryGuideRecall() {
        if (Utils::IsGuideDone() || flyers.empty()) return false;
        Recall(flyers.front().place);
        return true;
    }

    bool TrySend() {
        if (static_cast<int>(flyers.size()) >= Utils::GetNumOfSlot()) return false;
        int best = -1;
        for (int i = 0; i < static_cast<int>(places.size()); ++i)
            if (Standing(i) && !HasPartner(i) && (best < 0 || TierAt(i) > TierAt(best))) best = i;
        if (best < 0) return false;
        Action& act = Do(Kind::Send, kDragTime);
        act.a = best;
        act.tier = places[static_cast<size_t>(best)].tier;
        Launch(best, now + kDropDelay);
        Finish();
        return true;
    }

    // With every slot taken, a better monster standing takes the weakest one's slot.
    bool TryRecallWeakest() {
        if (flyers.empty() || static_cast<int>(flyers.size()) < Utils::GetNumOfSlot()) return false;
        const auto weakest = std::min_element(flyers.begin(), flyers.end(),
                                              [](const Flyer& x, const Flyer& y) { return x.tier < y.tier; });
        for (int i = 0; i < static_cast<int>(places.size()); ++i) {
            if (Standing(i) && !HasPartner(i) && TierAt(i) > weakest->tier) {
                Recall(weakest->place);
                return true;
            }
        }
        return false;
    }

    void Recall(int place) {
        Action& act = Do(Kind::Recall, kTapTime);
        act.a = place;
        act.tier = places[static_cast<size_t>(place)].tier;
        Land(place);
        places[static_cast<size_t>(place)].busyUntil = now + kLandTime;
        Utils::SetReturnedPlane();
        Finish();
    }

    // Rubies buy the newest tier and the airline upgrades sold for rubies, as soon as they suffice.
    bool TryRubies() {
        if (!Utils::IsGuideDone()) return false;
        const int newest = Utils::GetUnlockedPlaneLevel();
        const int place = FreePlace();
        if (place >= 0 && SoldFor(newest, Money::Rubies) && game::CanPay(game::MonsterPrice(newest))) {
            game::PayForMonster(newest);
            ShopBuy(newest, place, true);
            return true;
        }
        for (int i = Utils::GetUnlockedAirlineLevel() - 1; i < AirlineRows(); ++i)
            if (BuyAirline(i, Money::Rubies)) return true;
        return false;
    }

    void ShopBuy(int tier, int place, bool rubies) {
        Action& act = Do(Kind::ShopBuy, kShopTime);
        act.a = place;
        act.tier = tier;
        act.rubies = rubies;
        box.configs.GetRandomMonterByTier(tier);
        places[static_cast<size_t>(place)] = Place{tier, false, now + kBoxTime};
        Finish();
    }

    // The shop's airline row `index`, when it is on offer for this money and affordable.
    bool BuyAirline(int index, Money money) {
        const game::BuyAirlineLevel buy{index, AirlinePriceOf(index), game::AirlineOnOffer(index)};
        if (buy.price.money != money || !buy.Check()) return false;
        Action& act = Do(Kind::Airline, kShopTime);
        act.index = index;
        act.rubies = money == Money::Rubies;
        buy.Run();
        Finish();
        return true;
    }

    // What coins may buy now: a monster (the buy button's tier 1, the shop's coin rows) or the next
    // airline upgrade. The best pays for itself soonest, counting the wait for its price: earnings
    // a second in tier-1 monsters' worth (a monster is worth the tier-1 monsters merged into it).
    struct Offer {
        int tier = 0;      // a monster, or
        int airline = -1;  // an airline upgrade
        BigPartNumber price;
        double payback = 0;  // seconds until it has earned its price back, the wait included
    };
    std::optional<Offer> BestOffer() const {
        std::optional<Offer> best;
        const double coins = ToDouble(*CurrencyController::GetCurCoin());
        const double rate = ToDouble(BattleRate()) * AirlineFactor();
        const TierConfigData& first = box.configs.GetTierData(1);
        const double unit =
            ToDouble(BigPartNumber(first.earning, first.earningthousand)) * first.speed / road.length;
        auto consider = [&](int tier, int airline, BigPartNumber price, double gain) {
            const double cost = std::max(ToDouble(price), 1.0);
            const double wait = cost <= coins ? 0 : rate > 0 ? (cost - coins) / rate : 1e18;
            const Offer o{tier, airline, price, wait + cost / std::max(gain, 1e-9)};
            if (!best || o.payback < best->payback) best = o;
        };
        if (FreePlace() >= 0) {
            const int newest = Utils::GetUnlockedPlaneLevel();
            const int top = Utils::IsGuideDone() ? std::max(1, newest - 1) : 1;
            for (int tier = 1; tier <= top; ++tier) {
                if (!SoldFor(tier, Money::Coins) || (pairTier > 0 && tier != pairTier)) continue;
                consider(tier, -1, game::MonsterPrice(tier).coins, std::ldexp(unit, tier - 1));
            }
        }
        const int level = Utils::GetUnlockedAirlineLevel();
        if (Utils::IsGuideDone() && level - 1 < AirlineRows()) {
            const game::Price price = AirlinePriceOf(level - 1);
            if (price.money == Money::Coins) {
                consider(0, level - 1, price.coins,
                         ToDouble(BattleRate()) * (game::AirlineFactorAt(level + 1) - AirlineFactor()));
            }
        }
        return best;
    }

    bool TryBuy(double end) {
        if (FreePlace() < 0 && TrySell()) return true;
        std::optional<Offer> offer = BestOffer();
        if (!offer) return TrySell();
        if (!WaitForCoins(offer->price, end)) return now < end;
        // Laps paid while waiting may have changed what is best; the next step decides afresh.
        if (std::optional<Offer> again = BestOffer();
            !again || again->tier != offer->tier || again->airline != offer->airline)
            return true;
        if (offer->airline >= 0) return BuyAirline(offer->airline, Money::Coins);
        game::PayForMonster(offer->tier);
        pairTier = 0;
        const int place = FreePlace();
        if (offer->tier == 1) {
            Action& act = Do(Kind::Buy, kTapTime);
            act.a = place;
            act.tier = 1;
            if (Utils::IsGuideDone())
                box.configs.GetRandomMonterByTier(1);
            else
                Utils::SetBuyedPlane(Utils::GetBuyedPlane() + 1);
            places[static_cast<size_t>(place)] = Place{1, false, now};
            Finish();
        } else {
            ShopBuy(offer->tier, place, false);
        }
        return true;
    }

    // A full board with nothing to merge: the weakest standing monster goes to the bin for half its
    // tier's price, to make room for one that merges.
    bool TrySell() {
        if (FreePlace() >= 0 || !Utils::IsGuideDone()) return false;
        int weakest = -1;
        for (int i = 0; i < static_cast<int>(places.size()); ++i)
            if (Standing(i) && (weakest < 0 || TierAt(i) < TierAt(weakest))) weakest = i;
        if (weakest < 0) return false;
        // Only to buy the partner of another standing monster, so that the board does not fill again.
        const int top = std::max(1, Utils::GetUnlockedPlaneLevel() - 1);
        int partner = 0;
        for (int i = 0; i < static_cast<int>(places.size()); ++i) {
            const int tier = TierAt(i);
            if (i != weakest && Standing(i) && tier <= top && SoldFor(tier, Money::Coins) &&
                (partner == 0 || tier < partner))
                partner = tier;
        }
        if (partner == 0) return false;
        Action& act = Do(Kind::Sell, kDragTime);
        act.a = weakest;
        act.tier = TierAt(weakest);
        const BigPartNumber paid = game::SellPrice(act.tier);
        totalEarned += ToDouble(paid);
        game::ReceiveCoins(paid, true);
        places[static_cast<size_t>(weakest)] = Place{};
        pairTier = partner;
        Finish();
        return true;
    }

    bool TryRubyVideo() {
        if (!Utils::IsGuideDone() || now < nextRubyVideo) return false;
        Do(Kind::RubyVideo, kTapTime);
        rewarded_video_offer::GrantReward();
        // However short the sleep, a video takes its time: no more than one in half a minute.
        nextRubyVideo = now + std::max(options.rewardedVideoPeriod, 30);
        Finish();
        return true;
    }

    void Boost() {
        Do(Kind::Boost, kTapTime);
        game::SpeedX2Dialog::AddBoost();
        Finish();
    }

    void PlaySession(double end) {
        if (strategy.videos && Utils::IsGuideDone()) Boost();
        while (now < end) {
            // Nothing to do: only the coins change, and the next step would find nothing either
            // until they reach some price; a minute's wait loses little.
            if (!Act(end)) AdvanceTo(std::min({end, now + kLongWait, NextReady()}));
        }
    }

    // The game closes: its copies stop flying, and the time away is counted from here.
    void Leave() {
        Do(Kind::Leave, 0);
        leftAt = now;
        awayRate = BattleRate();
        Finish();
    }

    // ... and opens at `t`: the saved flyers start again half a second apart, and the offline
    // earnings are taken (doubled by a video for a player who watches them).
    void ComeBack(double t) {
        SetClock(t);  // the samples of the time away see the rate that earns the offer
        std::vector<Flyer> away;
        away.swap(flyers);
        Action& act = Do(Kind::Return, 0);
        const int seconds = static_cast<int>(now - leftAt);
        if (game::OfflineEarning::Offered(awayRate, seconds)) {
            BigWholeNumber offer = game::OfflineEarning::EarnedAway(awayRate, seconds);
            if (strategy.videos) offer = game::OfflineEarning::Doubled(offer);
            totalEarned += ToDouble(offer);
            if (const game::TakeOfflineEarning take{offer, 0}; take.Check()) take.Run();
            act.rubies = strategy.videos;
        }
        for (size_t i = 0; i < away.size(); ++i) {
            places[static_cast<size_t>(away[i].place)].flying = false;
            Launch(away[i].place, now + 0.5 * static_cast<double>(i));
        }
        Finish();
    }

    // ---- the record ----

    void Note(const char* what, int value) {
        for (const Milestone& m : result.milestones)
            if (m.what == what && m.value >= value) return;
        result.milestones.push_back({what, value, now, play});
    }

    void TakeSample() {
        result.samples.push_back(Snapshot());
        // Evenly spaced on a log time axis: every 10 s at first, then 2 % further each time.
        nextSample = std::max(nextSample + 10, nextSample * 1.02);
    }

    Sample Snapshot() const {
        const std::shared_ptr<BigWholeNumber> coins = CurrencyController::GetCurCoin();
        Sample s;
        s.gameTime = now;
        s.playTime = play;
        s.coins = ToDouble(*coins);
        s.coinsText = coins->ToString();
        s.rate = ToDouble(BattleRate()) * AirlineFactor();
        s.rubies = CurrencyController::GetBalance(CurrencyController::kRuby);
        s.tier = Utils::GetUnlockedPlaneLevel();
        s.level = Utils::GetPlayerLevel();
        return s;
    }

    const Strategy& strategy;
    const CareerOptions& options;
    mutable Sandbox box;  // its tables cache what they work out
    game::RoadLap road;
    CareerResult result;
    std::vector<Place> places;
    std::vector<Flyer> flyers;
    double now = 0;
    double play = 0;
    double pendingCost = 0;
    double nextSample = 0;
    double nextProgress = 0;
    double nextRubyVideo = 0;
    double leftAt = 0;
    int pairTier = 0;
    size_t checkpoint = 0;
    double totalEarned = 0;  // after a sale: the tier to buy
    BigWholeNumber awayRate;
};

}  // namespace

CareerOptions OptionsFor(const std::string& dataDir) {
    namespace fs = std::filesystem;
    const fs::path dir(dataDir);
    const bool dataFolder = fs::is_directory(dir / "tables");
    CareerOptions o;
    o.tablesDir = (dataFolder ? dir / "tables" : dir).string();
    const fs::path own = dir / "game_config.json";
    const fs::path config =
        dataFolder && fs::exists(own) ? own : fs::path(MERGELINGS_DATA_DIR) / "game_config.json";
    if (std::optional<GameConfigFile> file = LoadGameConfigFile(config))
        o.rewardedVideoPeriod = file->config.rewardedVideoPeriod;
    return o;
}

CareerResult PlayCareer(const Strategy& strategy, const CareerOptions& options) {
    Career career(strategy, options);
    return career.Run();
}

}  // namespace balance
