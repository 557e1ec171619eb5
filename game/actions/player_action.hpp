#pragma once
#include <string>
#include <utility>

// Player actions: every command of the player that changes the game is one small struct with two
// steps. `Check()` says whether it may run now and, if not, why: the toast the game shows, or a
// quiet reason for a press that simply does nothing (a second press in the same frame, a box that
// is open already). `Run()` does it, and pays and is paid only through the wallet (wallet.hpp), so
// that every balance changes along one path and is committed with the board that it paid for.
// The screen's buttons and drags, the scenario runner (through those buttons), the career
// simulator and the recordings all go through the same structs; no panel touches a balance itself.
//
// How to add a player action, with a "rename a monster for 5 rubies" as the example:
//
//   1. Declare it beside its family (board_actions, shop_actions, boost_actions, reward_actions):
//
//        struct RenameMonster {
//            Plane* monster = nullptr;
//            std::string name;
//            Verdict Check() const;
//            void Run() const;  // only after a Check that passed
//        };
//
//   2. Write the check with the game's own toast texts, and the run through the wallet:
//
//        Verdict RenameMonster::Check() const {
//            if (!monster) return Verdict::Quietly("there is no monster to rename");
//            return Afford(Price::Rubies(5), "Not enough coins!", "Not enough rubies!");
//        }
//        void RenameMonster::Run() const {
//            Pay(Price::Rubies(5));
//            monster->name = name;
//            BoardRevision::Bump();  // the board is saved with the rubies in one commit
//        }
//
//   3. Call it from the button's handler, which keeps only what is the screen's (sounds, the
//      button's punch, closing its panel):
//
//        void RenamePanel::OnRenameClicked() {
//            Sound::PlayEffect(Sound::Others::Buy);
//            if (Attempt(RenameMonster{monster, field->text()})) panel->Exit();
//        }
//
//      Attempt runs the check, shows a refusal's toast, and runs the action when it may.
//   4. Add its refusals and its effect on the balances and the board to the table in
//      tests/game/actions/.

namespace game {

// The outcome of an action's check.
class Verdict {
  public:
    static Verdict Yes() { return Verdict({}, false); }
    // Refused with this toast.
    static Verdict No(std::string toast) { return Verdict(std::move(toast), true); }
    // Refused without a toast: the press does nothing, as a player sees it.
    static Verdict Quietly(std::string why) { return Verdict(std::move(why), false); }

    bool ok() const { return reason_.empty(); }
    explicit operator bool() const { return ok(); }
    // Empty when it may run.
    const std::string& reason() const { return reason_; }
    bool shown() const { return shown_; }

  private:
    Verdict(std::string reason, bool shown) : reason_(std::move(reason)), shown_(shown) {}
    std::string reason_;
    bool shown_ = false;
};

// Shows the refusal's toast, if it has one; true when the verdict refuses.
bool Refused(const Verdict& verdict);

// Checks the action and runs it if it may; a refusal shows its toast. True when it ran.
template <class Action>
bool Attempt(const Action& action) {
    if (Refused(action.Check())) return false;
    action.Run();
    return true;
}

}  // namespace game
