#pragma once
#include "engine/runtime/handle.hpp"

class YesNoDialog;

namespace app {

class GameSession;

// Before the window game closes with progress it could not save, the player is asked: quit and
// lose it, or play on while saving is tried again.
class QuitQuestion {
  public:
    static constexpr const char* kTitle = "Quit without saving?";

    // A close was asked for (the window's close button, the title screen's back key). Saves first;
    // true when the game may end now: saved, or the player already said to quit (or closes again
    // while asked). Otherwise asks, and the answer comes through Confirmed().
    bool MayQuit(GameSession& session);
    // The player answered: quit anyway.
    bool Confirmed() const { return confirmed_; }
    // The question is on screen.
    bool Asking() const;

  private:
    engine::Weak<YesNoDialog> dialog_;
    bool confirmed_ = false;
};

}  // namespace app
