#pragma once
#include <optional>
#include <string>

#include "economy/big_whole_number.hpp"
#include "economy/trim_number_text.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class Panel;

// What the player's monsters earned while the game was away, offered on the panel "offline": taken
// as it is (claim), tripled for rubies, or doubled for a rewarded video.
//
// An offer that is shown is kept in the store until one of those three takes it: a pause, a quit or
// a killed game does not lose it. The next check adds the new absence to the kept offer, and the
// panel shows the sum.
class OfflineEarning : public engine::Component {
  public:
    // The untaken offer, in the obscured store beside the coins, as plain decimal digits.
    static constexpr const char* OFFER_KEY = "offline_offer";
    static constexpr const char* kTripleButtonName = "offline-x3";
    static constexpr const char* kDoubleButtonName = "offline-x2";
    static constexpr int kLeastSecondsAway = 60;  // away at least this long for an offer

    TrimNumberText* valueTxt = nullptr;
    engine::UIText* priceTxt = nullptr;  // the rubies the triple costs, on its button
    BigWholeNumber offlineEarning;       // the amount offered now

    // Fills the panel's content and makes its exit (the claim button, the back key) the claim.
    static OfflineEarning* Build(engine::Scene& scene, Panel& panel);

    // The kept offer; nullopt when none is kept (or what is kept cannot be read).
    static std::optional<BigWholeNumber> KeptOffer();
    static std::string ToDigits(const BigWholeNumber& n);
    static std::optional<BigWholeNumber> FromDigits(const std::string& text);

    // What `time` seconds away earn at `rate` coins a second: the constants' percentage of it, the
    // factor worked out in single precision as the panel always has.
    static BigWholeNumber EarnedAway(const BigWholeNumber& rate, int time);
    // Whether `time` seconds away at `rate` earn an offer: a minute at least, with something flying.
    static bool Offered(const BigWholeNumber& rate, int time);
    // The offer as a watched video pays it.
    static BigWholeNumber Doubled(const BigWholeNumber& offer) { return offer.Multiply(2); }
    // Adds what `time` seconds away earned at the battle's rate to the kept offer, keeps the sum and
    // shows it.
    void ShowEarning(int time);
    // Shows the kept offer as it is (a return too short, or with nothing flying, adds nothing).
    void ShowKeptOffer();
    // Whether an offer waits to be taken.
    bool HasOffer() const { return open; }

    void ClaimClick();
    void OnBuyX3BtnClicked();
    void OnWatchAdsX2Clicked();
    void OnWatchAdsSuccessfully();
    void OnWatchAdsFailed();

  private:
    void Show(const BigWholeNumber& amount);
    // Credits `coins`, forgets the kept offer in the same commit, and closes the panel.
    // Takes the offer, closes the panel; false when its price in rubies is short (with the toast).
    bool Take(const BigWholeNumber& coins, int rubies);

    bool open = false;
};

}  // namespace game
