/*
 * Offers the coins earned while the player was away, to be taken as they are, doubled for watching
 * an advert or tripled for rubies. ShowEarning computes the new earnings, adds an offer still kept
 * in the store, stores the sum and then shows it; ShowKeptOffer shows a stored sum as it is. Show
 * sets `open`, each way of taking goes through Take, and a successful Take clears the flag, so
 * later presses and late advert results find nothing to take. ToDigits and FromDigits convert the
 * amount to decimal text for the store and back.
 */
#include "game/panels/offline_earning.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "economy/config_rows.hpp"
#include "economy/economy_services.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/storage/obscured_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/dialog_widgets.hpp"
#include "framework/sound.hpp"
#include "framework/toast.hpp"
#include "game/actions/boost_actions.hpp"
#include "game/actions/reward_actions.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/ui/text_styles.hpp"

namespace game {
namespace {

namespace w = dialog_widgets;

constexpr const char* kStamp = "offline_earning";
constexpr float kCoinSize = 76;
constexpr engine::Vec2 kAmountBox{300, 80};
constexpr engine::Vec2 kChoiceSize{196, 74};
constexpr float kChoiceGap = 24;

// A choice under the amount: its picture on the left, its label beside it.
engine::UIButton* AddChoice(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                            const std::string& look, const std::string& icon, float x, float y) {
    engine::UIButton* button = w::AddButton(scene, parent, kButtonPrefix + name, "", {x, y}, kChoiceSize);
    button->sprite = scene.engine().resources().LoadSprite(look);
    AddPanelIcon(scene, button->gameObject(), "Icon", icon, {-58, -3}, 46);
    return button;
}

// The button's own label is left empty in AddChoice; this one sits 24 to the right of the centre
// to leave room for the icon.
engine::UIText* AddChoiceLabel(engine::Scene& scene, engine::UIButton* button, const std::string& text) {
    engine::UIText* label = w::AddText(scene, button->gameObject(), "Label", text, {24, -3}, {120, 56}, 30);
    label->SetStyle(text_styles::kButtonLabel);
    return label;
}

// Read by Show for the label and again by OnBuyX3BtnClicked for the payment, so both take the
// price from the same config value.
int TriplePrice() {
    return GameConfigs::intance ? GameConfigs::intance->constantConfigData.multipleofflineearningprice : 0;
}

}  // namespace

OfflineEarning* OfflineEarning::Build(engine::Scene& scene, Panel& panel) {
    auto* offer = panel.gameObject()->AddComponent<OfflineEarning>();
    engine::GameObject* content = panel.content->gameObject();
    const engine::Vec2 area = panel.content->size;
    if (panel.emptyState) {
        scene.Destroy(panel.emptyState);
        panel.emptyState = nullptr;
    }
    w::AddText(scene, content, "Caption", "Your monsters kept flying and earned:", {0, -area.y / 2 + 26},
               {area.x, 40}, 24);

    // The amount, large, with the coin before it; the pair stays centred whatever the width.
    engine::GameObject* amount = AddPanelChild(scene, content, "Amount", {0, -36});
    AddPanelIcon(scene, amount, "Coin", "Icons/coin", {-kAmountBox.x / 2 - 10, 0}, kCoinSize);
    offer->valueTxt =
        AddPanelChild(scene, amount, "Value", {kCoinSize / 2 - 4, 0})->AddComponent<TrimNumberText>();
    offer->valueTxt->size = kAmountBox;
    // A long amount ("999,999aa" and beyond) shrinks to stay inside its box.
    offer->valueTxt->SetStyle(text_styles::kBigAmount);

    const float y = area.y / 2 - kChoiceSize.y / 2 - 8;
    // Half of one button plus the gap, (196 + 24) / 2 = 110. Centres at -110 and 110 leave 24
    // between the two buttons.
    const float x = (kChoiceSize.x + kChoiceGap) / 2;
    engine::UIButton* triple =
        AddChoice(scene, content, kTripleButtonName, "UI/button_pink", "Icons/ruby", -x, y);
    AddChoiceLabel(scene, triple, "x3");
    offer->priceTxt = w::AddText(scene, triple->gameObject(), "Price", "", {-40, 21}, {44, 26}, 22);
    offer->priceTxt->SetStyle(text_styles::kSmallPrice);
    triple->onClick.Connect(offer, &OfflineEarning::OnBuyX3BtnClicked);

    engine::UIButton* doubled =
        AddChoice(scene, content, kDoubleButtonName, "UI/button_blue", "Icons/video", x, y);
    AddChoiceLabel(scene, doubled, "x2");
    doubled->onClick.Connect(offer, &OfflineEarning::OnWatchAdsX2Clicked);

    // Leaving the panel takes the plain amount. The handle is weak because the panel holds the
    // callback and the component may be gone when it runs.
    panel.onExit = [self = engine::WeakOf(offer)] {
        if (OfflineEarning* o = self.get()) o->ClaimClick();
    };
    return offer;
}

// ---- the kept offer ----

std::string OfflineEarning::ToDigits(const BigWholeNumber& n) {
    // Groups hold three digits each, lowest first. The top group is written as it is and the lower
    // ones are padded to three places: 12, 40 and 5 from the top become "12040005". Without the
    // padding the zeros inside the number would be lost. It needs at least one group, and each
    // group below 1000.
    std::string out = std::to_string(n.values[static_cast<size_t>(n.len - 1)]);
    for (int32_t i = n.len - 2; i >= 0; --i) {
        const std::string group = std::to_string(n.values[static_cast<size_t>(i)]);
        out += std::string(3 - group.size(), '0') + group;
    }
    return out;
}

std::optional<BigWholeNumber> OfflineEarning::FromDigits(const std::string& text) {
    // Signs, spaces and separators are refused too; only what ToDigits can write is accepted.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Leading zeros are dropped so that they do not count towards the length limit. For a text of
    // zeros alone the search finds nothing, and the minimum keeps the last digit: "000" becomes
    // "0".
    const size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    const std::string digits = text.substr(first);
    // Three digits go into a group, so this limit keeps the index `i` below inside the array.
    if (digits.size() > 3 * static_cast<size_t>(BigWholeNumber::maxValueLength)) return std::nullopt;
    BigWholeNumber::Groups groups{};
    size_t i = 0;
    // Cuts groups of three from the right: "12040005" gives 5, 40 and 12. The checks against 3
    // stop the unsigned positions from wrapping below zero at the last, shorter group.
    for (size_t end = digits.size(); end > 0; end = end > 3 ? end - 3 : 0, ++i) {
        const size_t begin = end > 3 ? end - 3 : 0;
        groups[i] = std::stoi(digits.substr(begin, end - begin));
    }
    return BigWholeNumber(groups);
}

std::optional<BigWholeNumber> OfflineEarning::KeptOffer() {
    engine::ObscuredStore& store = EconomyServices::Obscured();
    if (!store.HasKey(OFFER_KEY)) return std::nullopt;
    const std::string text = store.GetString(OFFER_KEY, "");
    std::optional<BigWholeNumber> kept = FromDigits(text);
    // A missing key is the ordinary case and stays silent; only text that is present but
    // unreadable is logged. Callers get no offer in both cases.
    if (!kept) engine::Log().warn("The kept offline offer cannot be read; it is not offered");
    return kept;
}

// ---- showing ----

BigWholeNumber OfflineEarning::EarnedAway(const BigWholeNumber& rate, int time) {
    const int percent = GameConfigs::intance->constantConfigData.offlineearningpercentage;
    // Percentage times seconds away: at 50 percent, an hour gives 0.5 * 3600 = 1800, so the offer
    // is worth 1800 seconds of full earnings. The configs must be loaded by now.
    const float factor = static_cast<float>(percent) * 0.01f * static_cast<float>(time);
    return rate.Multiply(factor);
}

bool OfflineEarning::Offered(const BigWholeNumber& rate, int time) {
    // An absence of exactly kLeastSecondsAway already counts. ShowEarning does not repeat this
    // test.
    return time >= kLeastSecondsAway && rate.IsBiggerThanZero();
}

void OfflineEarning::ShowEarning(int time) {
    const HomeController* home = HomeController::instance;
    // Without a slot manager there is no rate to work from. Returning here leaves the store and
    // the time stamp untouched, so the absence is not marked as counted.
    if (!home || !home->slotManager) return;
    BigWholeNumber amount = EarnedAway(*home->slotManager->EarningPerSec(), time);
    // An offer not yet taken is added to rather than replaced: 500 kept and 200 newly earned make
    // 700.
    if (std::optional<BigWholeNumber> kept = KeptOffer()) amount.Add(*kept);
    // The absence now lives in the kept offer: a game killed before the next pause stamps the time
    // must not count it a second time.
    EconomyServices::Obscured().SetString(OFFER_KEY, ToDigits(amount));
    CUtils::SetActionTime(kStamp);
    CPlayerPrefs::Save();
    Show(amount);
}

void OfflineEarning::ShowKeptOffer() {
    // Nothing is added or stamped, because the stored sum already includes the time it was made
    // for.
    if (std::optional<BigWholeNumber> kept = KeptOffer()) Show(*kept);
}

void OfflineEarning::Show(const BigWholeNumber& amount) {
    offlineEarning = amount;
    open = true;
    valueTxt->SetText(offlineEarning.ToString());
    priceTxt->SetText(std::to_string(TriplePrice()));
}

// ---- taking it ----

bool OfflineEarning::Take(const BigWholeNumber& coins, int rubies) {
    // When the action is refused, `open` stays true and the panel stays up, so another choice can
    // still be made.
    if (!Attempt(TakeOfflineEarning{coins, rubies})) return false;
    // Cleared before the panel closes, so a handler that runs during the closing already sees the
    // offer as taken.
    open = false;
    if (HomeController* home = HomeController::instance) home->CloseOffEarning();
    return true;
}

void OfflineEarning::ClaimClick() {
    if (open)
        Take(offlineEarning, 0);
    else if (HomeController* home = HomeController::instance)
        home->CloseOffEarning();  // nothing to take: the button only closes
}

void OfflineEarning::OnBuyX3BtnClicked() {
    if (!open) return;
    Sound::PlayEffect(Sound::Others::Buy);
    // The product is passed on without changing offlineEarning, so after a refusal the plain and
    // doubled choices still start from the original amount.
    Take(offlineEarning.Multiply(3), TriplePrice());
}

void OfflineEarning::OnWatchAdsX2Clicked() {
    // Asking for the advert takes nothing yet. The offer stays open until success is reported, and
    // the plain amount can be claimed in the meantime.
    if (!open) return;
    Sound::PlayEffect(Sound::Others::Buy);
    // The advert service outlives this panel: its callbacks find it through a weak handle.
    Attempt(WatchAdvert{[self = engine::WeakOf(this)] {
                            if (OfflineEarning* o = self.get()) o->OnWatchAdsSuccessfully();
                        },
                        [self = engine::WeakOf(this)] {
                            if (OfflineEarning* o = self.get()) o->OnWatchAdsFailed();
                        }});
}

void OfflineEarning::OnWatchAdsSuccessfully() {
    // Taken meanwhile (a claim while the video was asked for): it pays once.
    if (!open) return;
    Take(Doubled(offlineEarning), 0);
}

void OfflineEarning::OnWatchAdsFailed() {
    // If the offer was taken while the advert ran, the message would no longer concern the player.
    // Otherwise the offer remains open for another try.
    if (!open) return;
    Toast::Show("Video wasn't finished.");
}

}  // namespace game
