#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/paint/image.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/resources.hpp"
#include "engine/runtime/signal.hpp"
#include "engine/runtime/signal_journal.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/dialog.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/dialog_overlay.hpp"
#include "framework/framework_objects.hpp"
#include "framework/toast.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/test_services.hpp"

namespace testing_support {

// The framework's run-long objects in a headless scene on the services of a fresh install, with
// the interstitial hook counting its calls and the dialog stack's listeners writing to the journal.
class FrameworkUiTest : protected TestServices, public EngineTest {
  protected:
    void SetUp() override {
        // An interstitial always loaded, and no pacing (no configuration holder): every try shows.
        InstallServices(engine, {[] { return true; }, [this] { ++interstitials; }});
        // Plain pictures, so that the missing art does not fill the log.
        engine.resources().SetImageGenerator([](std::string_view) { return engine::Image(4, 4); });
        objects = FrameworkObjects::Build(scene());
        journaling[0] = objects.dialogController->onDialogsOpened.Connect([this] { journal.Add("opened"); });
        journaling[1] = objects.dialogController->onDialogsClosed.Connect([this] { journal.Add("closed"); });
        Frames(1);
        audio().TakePlayed();
        toasts.Clear();
    }
    engine::HeadlessAudio& audio() { return static_cast<engine::HeadlessAudio&>(engine.audio()); }
    // Names of the audible one-shots since the last call.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (auto& p : audio().TakePlayed())
            if (p.oneShot && p.volume > 0) out.push_back(p.name);
        return out;
    }
    std::vector<std::string> TakeJournal() {
        auto out = journal.lines;
        journal.lines.clear();
        return out;
    }
    DialogController& dialogs() { return *objects.dialogController; }
    std::vector<std::string> StackNames() {
        std::vector<std::string> out;
        for (DialogType t : dialogs().StackTypes()) out.push_back(DialogTypeName(t));
        return out;
    }
    bool OverlayOn() const { return objects.overlay->overlay->enabled(); }
    void PressBack() {
        engine.input().QueueKeyDown(engine::Key::Back);
        Frames(1);
    }
    void TapOn(const engine::UIRect& r) { testing_support::TapOn(engine, r); }

    FrameworkObjects objects;
    int interstitials = 0;
    std::array<engine::ScopedConnection, 2> journaling;
    engine::SignalJournal<Toast::Shown> toasts{Toast::onShown};  // since the set-up
};

}  // namespace testing_support
