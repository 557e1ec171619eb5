/*
 * Holds back a close while progress cannot be saved. MayQuit() saves first; if that fails it opens
 * a yes/no dialog and returns false, and the dialog's yes sets the flag that Confirmed() reports.
 */
#include "app/quit_question.hpp"

#include <string>

#include "app/dialog_text.hpp"
#include "app/game_session.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/yes_no_dialog.hpp"

namespace app {

bool QuitQuestion::Asking() const {
    const YesNoDialog* dialog = dialog_.get();
    return dialog && dialog->IsShowing();
}

bool QuitQuestion::MayQuit(GameSession& session) {
    if (confirmed_ || Asking()) return true;  // closing again while asked is an answer too
    // Tried again at the next close after a "no", so a save that works by then ends the game
    // without a question.
    if (session.SaveNow()) return true;
    const std::string why = session.SaveFailure().value_or("it failed");
    if (!DialogController::instance) {
        engine::Log().error("quitting with progress that cannot be saved: {}", why);
        return true;
    }
    // The callback keeps `this`, so this object must live as long as the dialog can be answered.
    YesNoDialog* dialog = DialogController::instance->ShowYesNoDialog(
        kTitle, "Progress cannot be saved:\n" + why + ".\nQuit anyway and lose it?",
        [this] { confirmed_ = true; }, nullptr, DialogShow::OVER_CURRENT, DialogRole::Warning);
    if (!dialog) return true;  // nobody to ask
    dialog_ = engine::WeakOf(dialog);
    // The reason comes from outside and may be long.
    FitDialogMessage(dialog->message);
    return false;
}

}  // namespace app
