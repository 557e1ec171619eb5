/*
 * Keeps the open dialogs as a stack of weak references, with `current` for the one on top. A
 * dialog is made from its template, then ShowDialog settles what becomes of the current one and
 * pushes the new one. Its onDialogClosed leads to OnDialogClosing, which takes it off the stack
 * and shows the one below. Entries whose dialog is gone are dropped before the stack is used for
 * showing.
 */
#include "framework/dialog_controller.hpp"

#include <algorithm>
#include <utility>

#include "engine/runtime/log.hpp"
#include "engine/runtime/single_instance.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/ok_dialog.hpp"
#include "framework/yes_no_dialog.hpp"

void DialogController::Awake() {
    if (!engine::ClaimInstance(instance, this)) return;
    if (baseDialogs.size() < kDialogTypeCount) baseDialogs.resize(kDialogTypeCount);
}

void DialogController::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

void DialogController::ShowDialog(int type) {
    ShowDialog(GetDialog(static_cast<DialogType>(type)), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void DialogController::ShowDialog(DialogType type, DialogShow option) {
    ShowDialog(GetDialog(type), option);
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    // A nullptr from GetDialog ends here, so the short overloads pass its result on unchecked.
    if (!dialog || dialog->destroyed()) return;
    DropDeadDialogs();
    if (Dialog* top = current.get()) {
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                // The object was already made from its template, so dropping it means destroying
                // it; ShowOkDialog and ShowYesNoDialog then see destroyed() and return nullptr.
                scene()->Destroy(dialog->gameObject());
                return;
            case DialogShow::REPLACE_CURRENT:
                // For a showing dialog this runs OnDialogClosing first: the one below is shown
                // again or, with none left, onDialogsClosed is emitted, all before the new dialog
                // is shown.
                top->Close();
                break;
            case DialogShow::STACK:
                top->Hide();
                break;
            case DialogShow::SHOW_PREVIOUS:
            case DialogShow::OVER_CURRENT:
                break;
        }
    }
    current = engine::WeakOf(dialog);
    // A dialog brought back is still connected and still on the stack; doing this again would give
    // it a second entry and a second call on closing.
    if (option != DialogShow::SHOW_PREVIOUS) {
        dialog->onDialogClosed.Connect(this, &DialogController::OnDialogClosing);
        dialogs.push_back(engine::WeakOf(dialog));
        // The new dialog is already counted, hence the minus one: the first gets
        // kFirstDialogCanvasOrder itself, a third with two below it gets two more.
        if (auto* canvas = dialog->GetComponent<engine::Canvas>())
            canvas->sortingOrder = kFirstDialogCanvasOrder + static_cast<int>(dialogs.size()) - 1;
    }
    dialog->Show();
    onDialogsOpened.Emit();
}

void DialogController::OnDialogClosing(Dialog* dialog) {
    std::erase_if(dialogs, [dialog](const engine::Weak<Dialog>& d) { return d.Is(dialog); });
    // Every visible dialog hears the back key, so one below the top may close itself; it only
    // leaves the stack (it must never be brought back once destroyed).
    if (!current.Is(dialog)) return;
    // Cleared before onDialogsClosed, so that a listener asking IsDialogShowing gets false. With A
    // under B, closing B leaves A as dialogs.back(), and A becomes current again.
    current.reset();
    DropDeadDialogs();
    if (dialogs.empty()) {
        onDialogsClosed.Emit();
        return;
    }
    ShowDialog(dialogs.back().get(), DialogShow::SHOW_PREVIOUS);
}

void DialogController::DropDeadDialogs() {
    std::erase_if(dialogs, [](const engine::Weak<Dialog>& d) { return !d; });
    if (!current) current.reset();
}

Dialog* DialogController::GetDialog(DialogType type) {
    const int i = static_cast<int>(type);
    // Also catches a number handed to ShowDialog(int) that is no kind, such as -1, and a slot left
    // empty by the resize in Awake.
    if (i < 0 || i >= static_cast<int>(baseDialogs.size()) || !baseDialogs[i]) {
        engine::Log().error("DialogController: there is no template for the dialog kind {}", i);
        return nullptr;
    }
    engine::GameObject* root = scene()->Instantiate(baseDialogs[i]);
    Dialog* dialog = root ? root->GetComponent<Dialog>() : nullptr;
    if (!dialog) {
        engine::Log().error("DialogController: the template of the dialog kind {} made no dialog", i);
        if (root) scene()->Destroy(root);
        return nullptr;
    }
    root->transform.SetPosition(transform().position());
    root->transform.SetRotation(transform().rotation());
    dialog->dialogType = type;
    return dialog;
}

namespace {

// The dialog of the wanted class, or nullptr (and the stray object gone) when the template made another.
template <class T>
T* Expect(engine::Scene* scene, Dialog* dialog) {
    if (!dialog) return nullptr;
    if (auto* t = dynamic_cast<T*>(dialog)) return t;
    engine::Log().error("DialogController: the template of '{}' made another kind of dialog",
                        DialogTypeName(dialog->dialogType));
    scene->Destroy(dialog->gameObject());
    return nullptr;
}

}  // namespace

OkDialog* DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                         std::function<void()> onOkListener, DialogShow option,
                                         DialogRole role) {
    auto* dialog = Expect<OkDialog>(scene(), GetDialog(DialogType::Ok));
    if (!dialog) return nullptr;
    // Set before ShowDialog, since Dialog::Show reads it to decide on the interstitial.
    dialog->warning = role == DialogRole::Warning;
    SetDialogText(dialog->title, title);
    SetDialogText(dialog->message, content);
    dialog->onOkClick = std::move(onOkListener);
    ShowDialog(dialog, option);
    return dialog->destroyed() ? nullptr : dialog;
}

YesNoDialog* DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                               std::function<void()> onYesListener,
                                               std::function<void()> onNoListenter, DialogShow option,
                                               DialogRole role) {
    auto* dialog = Expect<YesNoDialog>(scene(), GetDialog(DialogType::YesNo));
    if (!dialog) return nullptr;
    dialog->warning = role == DialogRole::Warning;
    SetDialogText(dialog->title, title);
    SetDialogText(dialog->message, content);
    dialog->onYesClick = std::move(onYesListener);
    dialog->onNoClick = std::move(onNoListenter);
    ShowDialog(dialog, option);
    return dialog->destroyed() ? nullptr : dialog;
}

void DialogController::CloseCurrentDialog() {
    if (Dialog* d = current.get()) d->Close();
}

void DialogController::CloseDialog(DialogType type) {
    // Only the top dialog is compared; one of this kind lower in the stack stays open.
    if (Dialog* d = current.get(); d && d->dialogType == type) d->Close();
}

bool DialogController::IsDialogShowing() const {
    return current.get() != nullptr;
}

bool DialogController::IsDialogShowing(DialogType type) const {
    Dialog* d = current.get();
    return d && d->dialogType == type;
}

bool DialogController::IsWarningShowing() const {
    // Looks through the whole stack, since a warning left visible under OVER_CURRENT still counts;
    // one hidden by STACK has isShowing false and does not.
    return std::any_of(dialogs.begin(), dialogs.end(), [](const engine::Weak<Dialog>& w) {
        const Dialog* d = w.get();
        return d && d->warning && d->IsShowing();
    });
}

std::vector<DialogType> DialogController::StackTypes() const {
    std::vector<DialogType> out;
    // Runs from the bottom of the stack to the top; an entry whose dialog is gone is skipped, not
    // erased.
    for (const engine::Weak<Dialog>& w : dialogs)
        if (Dialog* d = w.get()) out.push_back(d->dialogType);
    return out;
}
