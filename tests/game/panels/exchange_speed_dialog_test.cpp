/*
 * Drives the panel that sells speed for coins as a player would, with queued text, keys and taps,
 * and checks the amount field, the cost label and the balances that follow. The fixture starts the
 * home scene before it looks up the dialog, and a test that pays sets its coins before it opens
 * the panel. Opening leaves the field focused, so typing needs no tap first. The cost is the
 * amount times a rate of 10000.
 */
#include "game/panels/exchange_speed_dialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/currency_controller.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/input_field.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/ui.hpp"
#include "game/panels/panel.hpp"
#include "game/scenes/home_controller.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/home_fixture.hpp"

namespace {

using Strings = std::vector<std::string>;
using CC = CurrencyController;

class ExchangeTest : public testing_support::HomeTest {
  protected:
    ExchangeTest() {
        StartHome();
        dialog = home().exchangeDialog->GetComponent<game::ExchangeSpeedDialog>();
    }

    // The half second lets the panel finish popping in, so that later taps meet the button at its
    // resting size and place.
    void Open() {
        home().ShowExchangeDialog();
        Seconds(0.5);
    }
    void Type(const std::string& text) {
        engine.input().QueueText(text);
        Frames(1);
    }
    // Two taps on the exchange button within one frame, as a quick double tap can come.
    void DoubleTapExchange() {
        const engine::Rect r = dialog->exchangeButton->CanvasRect();
        // Both taps aim at one point, measured before the first of them can close the panel.
        const engine::Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
        for (int i = 0; i < 2; ++i) {
            engine.input().QueuePointerDown(at);
            engine.input().QueuePointerUp(at);
        }
        Frames(1);
    }
    bool Shown() const { return home().exchangeDialog->IsShown(); }

    game::ExchangeSpeedDialog* dialog = nullptr;
};

TEST_F(ExchangeTest, OpensWithTheRateAndTheFieldReadyForTheKeyboard) {
    ASSERT_NE(dialog, nullptr);
    Open();
    EXPECT_EQ(dialog->conversionRateTxt->text, "10000");
    EXPECT_EQ(dialog->valueTxt->text, "0");
    EXPECT_TRUE(dialog->amountInput->isFocused());
    EXPECT_EQ(dialog->exchangeButton->gameObject()->name, "Button.exchange-convert");

    // What was entered is still there the next time.
    Type("3");
    home().CloseDialog();
    Seconds(0.5);
    EXPECT_FALSE(dialog->amountInput->isFocused());
    Open();
    EXPECT_EQ(dialog->amountInput->text(), "3");
    EXPECT_EQ(dialog->valueTxt->text, "30000");
}

struct Entry {
    std::string first, then;  // typed in two goes
    std::string field;        // what the field holds afterwards
    float amount;
    // The large costs are in single precision: 2147483647 becomes 2147483648 as a float, which
    // times 10000 reads 21474836480000.
    std::string cost;
};

// ExchangeTest already brings the gtest base class, so only the parameter interface is added here.
class ExchangeEntryTest : public ExchangeTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(ExchangeEntryTest, TheFieldAndTheCostFollowWhatIsTyped) {
    const Entry& e = GetParam();
    Open();
    Type(e.first);
    // A refused piece is refused whole: with 12 in the field, a long run of nines adds no digit at
    // all. An empty second piece just runs one more frame.
    Type(e.then);
    EXPECT_EQ(dialog->amountInput->text(), e.field);
    EXPECT_FLOAT_EQ(dialog->amount, e.amount);
    EXPECT_EQ(dialog->valueTxt->text, e.cost);
    EXPECT_GE(dialog->Cost(), 0.0f);
}

// A minus that comes with digits is dropped, so -5 is taken as 5, while a lone minus stays in the
// field and counts as zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExchangeEntryTest,
    ::testing::Values(Entry{"-5", "", "5", 5, "50000"}, Entry{"-", "", "-", 0, "0"},
                      Entry{"12", "a", "12", 12, "120000"},
                      // Too large for 32 bits: refused, the last amount stays.
                      Entry{"214748364", "7", "2147483647", 2147483647.0f, "21474836480000"},
                      Entry{"214748364", "8", "214748364", 214748364.0f, "2147483648000"},
                      Entry{"12", "99999999999", "12", 12, "120000"},
                      // The one negative number whose size does not fit in 32 bits.
                      Entry{"-2147483648", "", "", 0, "0"},
                      Entry{"-2147483647", "", "2147483647", 2147483647.0f, "21474836480000"}));

TEST_F(ExchangeTest, BackspaceToNothingCostsNothing) {
    Open();
    Type("42");
    // One key a frame: 42, then 4, then an empty field, which must bring the amount back to 0.
    for (int i = 0; i < 2; ++i) {
        engine.input().QueueKeyDown(engine::Key::Backspace);
        Frames(1);
    }
    EXPECT_EQ(dialog->amountInput->text(), "");
    EXPECT_EQ(dialog->amount, 0.0f);
    EXPECT_EQ(dialog->valueTxt->text, "0");
}

TEST_F(ExchangeTest, PaysTheSimpleCoinsOnceAndClosesEvenWhenTappedTwiceInOneFrame) {
    // Two cost 20000, so 25000 leaves 5000, too little for a second exchange.
    CC::SetBalance(CC::kCoin, 25000);
    const auto bigCoins = CoinText();
    Open();
    Type("2");
    DoubleTapExchange();
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::kCoin), 5000);
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::kSpeed), 2);
    EXPECT_FLOAT_EQ(CC::GetTotalEarning(CC::kSpeed), 2);
    EXPECT_EQ(CoinText(), bigCoins);  // the big coin balance is not what the exchange spends
    EXPECT_FALSE(Shown());

    // While the panel leaves, its button pays nothing more.
    dialog->exchangeButton->Click();
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::kCoin), 5000);
    // A second exchange tried with 5000 left would call for the toast about too few coins, so an
    // empty list shows that the extra presses were ignored outright.
    EXPECT_TRUE(TakeToasts().empty());
}

TEST_F(ExchangeTest, TooFewCoinsKeepThePanelOpenAndDebitNothing) {
    // One coin short of the 20000 that two cost.
    CC::SetBalance(CC::kCoin, 19999);
    Open();
    Type("2");
    // Empties the list, so that the next take holds only what the tap brings.
    TakeToasts();
    testing_support::TapOn(engine, *dialog->exchangeButton);
    EXPECT_EQ(TakeToasts(), Strings{"Not enough coins!"});
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::kCoin), 19999);
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::kSpeed), 0);
    EXPECT_TRUE(Shown());
}

}  // namespace
