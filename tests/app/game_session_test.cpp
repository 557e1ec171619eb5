// The session's own steps on a real save folder: what it writes when the app is paused or closes.
#include "app/game_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "economy/currency_controller.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<app::GameSession> Open(const fs::path& saveDir, engine::SteppedDeviceClock& clock) {
    app::SessionOptions o;
    o.saveDir = saveDir.string();
    o.seed = 7;
    auto s = std::make_unique<app::GameSession>(o, std::make_unique<engine::HeadlessRenderer>(),
                                                std::make_unique<engine::HeadlessAudio>(), &clock);
    s->Start();
    s->Frame(1.0 / 60);
    return s;
}

// What a process killed at this moment leaves behind: the save folder's files as they are on disk.
void CopyAsKilled(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().filename() != "mergelings.lock")
            fs::copy(entry.path(), to / entry.path().filename());
}

struct LeavingCase {
    const char* name;
    std::function<void(app::GameSession&)> leave;
};

void PrintTo(const LeavingCase& c, std::ostream* os) {
    *os << c.name;
}

class CoinsWaitingForTheirSave : public ::testing::TestWithParam<LeavingCase> {};

// Lap income is saved at most once a second; coins that wait in memory when the app goes to the
// background or closes must be on disk by then, since the process may be killed at any moment after.
TEST_P(CoinsWaitingForTheirSave, AreOnDiskOnceTheAppLeaves) {
    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    {
        auto session = Open(dir / "save", clock);
        CurrencyController::AddCoin(BigPartNumber(500, 0), true);
        CurrencyController::AddCoin(BigPartNumber(250, 0), false);  // within the second: it waits
        ASSERT_TRUE(CurrencyController::HasPendingCoin());
        GetParam().leave(*session);
        EXPECT_FALSE(CurrencyController::HasPendingCoin());
        CopyAsKilled(dir / "save", dir / "killed");
        session->Abandon();
    }
    auto again = Open(dir / "killed", clock);
    EXPECT_EQ(CurrencyController::GetCurCoin()->ToString(), "1,750");
}

INSTANTIATE_TEST_SUITE_P(Steps, CoinsWaitingForTheirSave,
                         ::testing::Values(LeavingCase{"pause", [](app::GameSession& s) { s.Pause(true); }},
                                           LeavingCase{"quit", [](app::GameSession& s) { s.Quit(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A headless run shows nothing, so it paints nothing: every picture of its home screen has its
// size (its layout and hit areas need that) and no pixels.
TEST(HeadlessSession, KnowsItsPicturesBySizeAndPaintsNone) {
    testing_support::TempDir dir;
    engine::SteppedDeviceClock clock;
    auto session = Open(dir / "save", clock);
    int pictures = 0;
    session->engine().scene()->ForEachActiveComponent([&](engine::Component* c) {
        std::shared_ptr<const engine::Sprite> sprite;
        if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c)) sprite = r->sprite;
        if (auto* i = dynamic_cast<engine::UIImage*>(c)) sprite = i->sprite;
        if (!sprite) return;
        ++pictures;
        EXPECT_FALSE(sprite->image) << sprite->name << " was painted";
        EXPECT_GT(sprite->size.width * sprite->size.height, 0) << sprite->name;
    });
    EXPECT_GT(pictures, 20);
    session->Quit();
}

}  // namespace
