#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/signal.hpp"
#include "framework/dialog.hpp"

class OkDialog;
class YesNoDialog;

// The framework's dialog stack. Makes dialogs from templates by kind, places them by a DialogShow
// option, brings the previous one back when the top one closes, and tells listeners when the first
// dialog opens and the last one closes. Dialogs are objects of the current scene, each on its own
// canvas above the overlay; a scene change takes them away with it. One per run.
class DialogController : public engine::Component {
  public:
    static inline DialogController* instance = nullptr;
    // Canvas order of the bottom dialog; each dialog pushed above it draws one higher.
    static constexpr int kFirstDialogCanvasOrder = 110;

    engine::Weak<Dialog> current;               // the dialog on top, shown last
    std::vector<engine::Template> baseDialogs;  // by DialogType value; an empty one has no template
    engine::Signal<> onDialogsOpened;           // after every dialog is shown
    engine::Signal<> onDialogsClosed;           // when the last dialog of the stack has closed
    std::vector<engine::Weak<Dialog>> dialogs;  // the open dialogs, bottom first

    void ShowDialog(int type);
    void ShowDialog(DialogType type, DialogShow option);
    void ShowDialog(Dialog* dialog, DialogShow option);
    // A new dialog of that kind at this controller's place, or nullptr (logged) without a template.
    Dialog* GetDialog(DialogType type);
    // nullptr when the kind has no template; otherwise the dialog, whatever its placement did.
    OkDialog* ShowOkDialog(const std::string& title, const std::string& content,
                           std::function<void()> onOkListener, DialogShow option,
                           DialogRole role = DialogRole::Ordinary);
    YesNoDialog* ShowYesNoDialog(const std::string& title, const std::string& content,
                                 std::function<void()> onYesListener, std::function<void()> onNoListenter,
                                 DialogShow option, DialogRole role = DialogRole::Ordinary);
    void CloseCurrentDialog();
    void CloseDialog(DialogType type);
    bool IsDialogShowing() const;
    bool IsDialogShowing(DialogType type) const;
    // A warning or a choice is on screen (DialogRole::Warning), which no advert may cover.
    bool IsWarningShowing() const;

    // The kinds of the live dialogs on the stack, bottom first (the dump lists them).
    std::vector<DialogType> StackTypes() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnDialogClosing(Dialog* dialog);
    void DropDeadDialogs();
};
