// The window game asks before it quits with progress it could not save.
#include "app/quit_question.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "app/game_session.hpp"
#include "engine/runtime/ui.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/yes_no_dialog.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

// The window's game with the headless backends, on the home scene.
struct WindowGame {
    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    std::unique_ptr<app::GameSession> session;

    WindowGame() {
        app::SessionOptions o;
        o.saveDir = (dir / "save").string();
        o.seed = 7;
        o.headless = false;
        session = std::make_unique<app::GameSession>(o, std::make_unique<engine::HeadlessRenderer>(),
                                                     std::make_unique<engine::HeadlessAudio>(), &clock);
        session->Start();
        Frames(1);
        TapObject("ButtonPlay");
        Frames(60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Frame(1.0 / 60);
    }
    // A finger on the object's button, as a player would; false when it is not there.
    bool TapObject(const std::string& name) {
        engine::GameObject* o = session->engine().scene()->Find(name);
        auto* button = o ? o->GetComponent<engine::UIButton>() : nullptr;
        if (!button) return false;
        const engine::Rect r = button->CanvasRect();
        session->engine().input().QueuePointerDown({r.x + r.w / 2, r.y + r.h / 2});
        Frames(1);
        session->engine().input().QueuePointerUp({r.x + r.w / 2, r.y + r.h / 2});
        Frames(30);
        return true;
    }
    bool Asked() const {
        const auto types = DialogController::instance->StackTypes();
        return std::find(types.begin(), types.end(), DialogType::YesNo) != types.end();
    }
};

TEST(QuitQuestionTest, AGameThatSavesQuitsWithoutAQuestion) {
    WindowGame game;
    app::QuitQuestion question;
    CPlayerPrefs::SetInt("something_new", 1);
    EXPECT_TRUE(question.MayQuit(*game.session));
    EXPECT_FALSE(game.Asked());
}

// Run in a child: the file size limit that stands for a full disk holds for the whole process.
TEST(QuitQuestionTest, UnsavedProgressIsAskedAboutAndNoPlaysOn) {
    const int code = testing_support::RunInChild([] {
        WindowGame game;
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit free{};
        getrlimit(RLIMIT_FSIZE, &free);
        rlimit full = free;
        full.rlim_cur = 1;
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return testing_support::kChildUnsupported;
        CPlayerPrefs::SetInt("something_new", 1);
        app::QuitQuestion question;
        if (question.MayQuit(*game.session)) return 2;  // must ask: the save failed
        game.Frames(30);
        if (!game.Asked() || !question.Asking()) return 3;
        if (!game.TapObject("NoButton")) return 4;
        if (question.Confirmed() || question.Asking() || game.Asked()) return 5;
        // Asked again at the next close; this time the player quits.
        if (question.MayQuit(*game.session)) return 6;
        game.Frames(30);
        if (!game.TapObject("YesButton")) return 7;
        if (!question.Confirmed()) return 8;
        // Once the disk has room, the same game quits at once.
        setrlimit(RLIMIT_FSIZE, &free);
        app::QuitQuestion later;
        if (!later.MayQuit(*game.session)) return 9;
        return 0;
    });
    if (code == testing_support::kChildUnsupported) GTEST_SKIP() << "cannot limit file sizes here";
    EXPECT_EQ(code, 0);
}

}  // namespace
