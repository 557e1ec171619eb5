/*
 * Checks the labels that show the economy's numbers: the coin label fed by broker messages, the
 * ruby label fed by the balance signal, and the plain number labels. The tests change a balance
 * through CurrencyController and read the text or icon position straight after, because the labels
 * update within the call that announces the change. Others destroy a label to show that it stops
 * listening, or leave out its text or icon to show that it copes.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/c_text_number.hpp"
#include "economy/coin_balance_manager.hpp"
#include "economy/currency_ballance.hpp"
#include "economy/currency_controller.hpp"
#include "economy/trim_number_text.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/economy/big_number_helpers.hpp"
#include "tests/economy/progress_fixture.hpp"

namespace {

using progress_testing::ProgressTest;

class CoinLabel : public ProgressTest {
  protected:
    CoinLabel() {
        // Objects, components and references are put together in one Build step, so the label is
        // fully wired when the test body starts.
        scene().Build([this] {
            engine::GameObject* root = scene().CreateObject("CoinLabel");
            text = scene().CreateObject("Text", root)->AddComponent<engine::UIText>();
            text->fontSize = 40;
            icon = scene().CreateObject("Icon", root);
            manager = root->AddComponent<CoinBalanceManager>();
            manager->earningsText = text;
            manager->coinIcon = icon;
        });
    }
    // Writes into the shared balance object and then saves: the assignment alone tells nobody, it
    // is SaveCoin that sends the message the label hears.
    void Announce(const std::string& digits) {
        *CurrencyController::GetCurCoin() = WholeFrom(digits);
        CurrencyController::SaveCoin();
    }

    engine::UIText* text = nullptr;
    engine::GameObject* icon = nullptr;
    CoinBalanceManager* manager = nullptr;
};

TEST_F(CoinLabel, ShowsEachAnnouncedBalanceWithTheIconLeftOfTheNumber) {
    EXPECT_TRUE(manager->isInited);
    CurrencyController::SaveCoin();
    EXPECT_EQ(text->text, "1,000");
    // The width is estimated from the character count, comma included: 5 × 40 × 0.5 = 100, plus
    // 10, times -0.5 gives -55.
    EXPECT_FLOAT_EQ(icon->transform.localPosition.x, (5 * 40 * 0.5f + 10) * -0.5f);
    EXPECT_EQ(manager->lastLenght, 5);

    Announce("1234567");
    EXPECT_EQ(text->text, "1,234K");
    // "1,234K" has six characters: (6 × 20 + 10) × -0.5 = -65.
    EXPECT_FLOAT_EQ(icon->transform.localPosition.x, -65.0f);
    EXPECT_EQ(icon->transform.localPosition.y, 0.0f);
}

TEST_F(CoinLabel, TheIconStaysWhileTheTextKeepsItsLength) {
    CurrencyController::SaveCoin();
    // A position the layout would not produce. "2,000" has five characters like "1,000", so the
    // icon must be left here; moving it back to -55 would show that the length check is gone.
    icon->transform.localPosition = {7, 8, 0};
    Announce("2000");
    EXPECT_EQ(text->text, "2,000");
    EXPECT_EQ(icon->transform.localPosition.x, 7.0f);
}

TEST_F(CoinLabel, ADestroyedLabelHearsNoMore) {
    scene().Destroy(manager->gameObject());
    // Destroy only marks the object; the subscription is gone once a frame has ended.
    Frames(1);
    EXPECT_EQ(engine.broker().SubscriberCount<EarningsChangeTrigger>(), 0u);
    CurrencyController::SaveCoin();
}

TEST_F(CoinLabel, ALabelWithoutItsTextOrIconStillTakesTheMessage) {
    manager->coinIcon = nullptr;
    CurrencyController::SaveCoin();
    EXPECT_EQ(text->text, "1,000");
    manager->earningsText = nullptr;
    // With no text to read, the check is that the message is handled without a crash.
    Announce("5");
}

class RubyLabel : public ProgressTest {
  protected:
    CurrencyBallance* Make(bool withText) {
        engine::GameObject* o = scene().CreateObject("Rubies");
        if (withText) text = o->AddComponent<engine::UIText>();
        auto* label = o->AddComponent<CurrencyBallance>();
        label->currencyIndex = CurrencyController::kRuby;
        // The first frame lets the label start. currencyIndex has to be set before it, or the
        // first text would not be the ruby balance.
        Frames(1);
        return label;
    }
    engine::UIText* text = nullptr;
};

TEST_F(RubyLabel, ShowsTheBalanceAtStartAndAfterEveryChange) {
    CurrencyController::SetBalance(CurrencyController::kRuby, 25);
    Make(true);
    EXPECT_EQ(text->text, "25");
    CurrencyController::DebitBalance(CurrencyController::kRuby, 22.5f);
    EXPECT_EQ(text->text, "2.5");
    // 2.5 + 0.1 is not exactly 2.6 in float; rounding to seven significant digits hides the
    // difference.
    CurrencyController::CreditBalance(CurrencyController::kRuby, 0.1f);
    EXPECT_EQ(text->text, "2.6");
}

TEST_F(RubyLabel, GoesQuietWhenDestroyed) {
    // The signal is shared by the whole program, so the test compares with a starting count
    // instead of assuming zero.
    const size_t before = CurrencyController::onBalanceChanged.size();
    CurrencyBallance* label = Make(true);
    EXPECT_EQ(CurrencyController::onBalanceChanged.size(), before + 1);
    scene().Destroy(label->gameObject());
    CurrencyController::CreditBalance(CurrencyController::kRuby, 1);  // destroyed, not yet torn down
    // The text can still be read because its object lives until the frame ends. The balance is 1
    // by now, but the destroyed label ignores the signal and keeps its starting 0.
    EXPECT_EQ(text->text, "0");
    Frames(1);
    EXPECT_EQ(CurrencyController::onBalanceChanged.size(), before);
}

TEST_F(RubyLabel, AnObjectWithoutTextShowsNothing) {
    Make(false);
    CurrencyController::CreditBalance(CurrencyController::kRuby, 1);
    EXPECT_EQ(CurrencyController::GetBalance(CurrencyController::kRuby), 1.0f);
}

TEST(BalanceText, GeneralFormatWithSevenSignificantDigits) {
    EXPECT_EQ(CurrencyBallance::BalanceText(0), "0");
    EXPECT_EQ(CurrencyBallance::BalanceText(25), "25");
    EXPECT_EQ(CurrencyBallance::BalanceText(2.5f), "2.5");
    EXPECT_EQ(CurrencyBallance::BalanceText(0.1f + 0.2f), "0.3");
    // Exactly seven digits, the most that still print in full; rounding to fewer would change the
    // number.
    EXPECT_EQ(CurrencyBallance::BalanceText(1234567), "1234567");
    EXPECT_EQ(CurrencyBallance::BalanceText(-4), "-4");
}

TEST_F(ProgressTest, NumberLabelsTakeTheirDefaultAndRewriteTheirTextOnChange) {
    engine::GameObject* o = nullptr;
    CTextNumber* number = nullptr;
    scene().Build([&] {
        o = scene().CreateObject("Number");
        number = o->AddComponent<CTextNumber>();
        number->defaultValue = 12;
        number->text = "as laid out";
    });
    EXPECT_EQ(number->Number(), 12);
    number->SetNumber(-42);
    EXPECT_EQ(number->text, "-42");

    auto* amount = o->AddComponent<TrimNumberText>();
    amount->SetText(" 1,234K ");
    // The string comes back as it was set, outer spaces included.
    EXPECT_EQ(amount->Text(), " 1,234K ");
}

}  // namespace
