#include "app/game_session.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "ads/game_ads.hpp"
#include "app/damaged_save_aside.hpp"
#include "app/dialog_text.hpp"
#include "economy/check_data.hpp"
#include "economy/config_error.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/tween.hpp"
#include "engine/storage/prefs_store_sqlite.hpp"
#include "framework/config_controller.hpp"
#include "framework/dialog_controller.hpp"
#include "framework/framework_objects.hpp"
#include "framework/game_config.hpp"
#include "framework/ok_dialog.hpp"
#include "framework/toast.hpp"
#include "game/resources/game_resources.hpp"
#include "game/scenes/home_controller.hpp"
#include "game/scenes/scenes.hpp"
#include "platform/analytics_file.hpp"
#include "platform/house_advert_view.hpp"
#include "platform/obscured_store_sqlite.hpp"
#include "platform/trusted_clock_local.hpp"

namespace app {

namespace {
constexpr float kSaveToastSeconds = 3;  // longer than a refusal's: it says more, and matters more
}  // namespace

std::filesystem::path DataFolder() {
    if (const char* env = std::getenv("MERGELINGS_DATA"); env && *env) return env;
    // An installed game finds its data where the package put it beside the binary's folder
    // (/usr/games/../share/games/mergelings), wherever the package was unpacked.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed =
            (self.parent_path() / MERGELINGS_INSTALLED_DATA).lexically_normal();
        if (std::filesystem::is_directory(installed / "tables", ec)) return installed;
    }
    return MERGELINGS_DATA_DIR;
}

GameSession::GameSession(SessionOptions options, std::unique_ptr<engine::RenderBackend> renderer,
                         std::unique_ptr<engine::AudioBackend> audio, engine::SteppedDeviceClock* deviceClock)
    : options_(std::move(options)), deviceClock_(deviceClock) {
    OpenStores();
    engine_ = std::make_unique<engine::Engine>(std::move(renderer), std::move(audio));
    // A headless run commits as often in game time as a player's game, thousands of times faster:
    // its commits outlive a killed process, but do not wait for the disk.
    if (options_.headless && !engine_->renderer().DrawsPictures())
        saveFile_->File()->SetSurvivesSystemCrash(false);
    engine_->tweens().SetSeed(options_.seed ? options_.seed : 12345);
    game::ResourceOptions resources;
    resources.overrideFolder = (DataFolder() / "sprites").string();
    resources.sounds = options_.headless || options_.silent ? game::SoundSamples::None
                       : options_.musicLater                ? game::SoundSamples::MusicLater
                                                            : game::SoundSamples::All;
    // A run that draws nothing needs its pictures' sizes (layout, hit areas), never their pixels.
    resources.paintPictures = engine_->renderer().DrawsPictures();
    game::InstallGameResources(engine_->resources(), *configs_, resources);
    // A headless run that draws (a benchmark's window) has its screens made on workers while it
    // starts; the window game asks for its own.
    if (options_.headless && resources.paintPictures)
        game::StartMakingAssetsAhead(game::AssetsAhead::Screens);
    services_.emplace(Services{.prefs = *prefs_,
                               .obscured = *obscured_,
                               .deviceClock = *deviceClock_,
                               .trustedClock = *trusted_,
                               .engine = *engine_,
                               .cipher = cipher_,
                               .adverts = GameAds::FrameworkAdverts(),
                               .analytics = analytics_.get(),
                               .runSeconds = RunSeconds()});
    game::HomeController::debugKeyEnabled = options_.headless || options_.dev || kDebugBuild;
    game::RegisterGameScenes(*engine_);
}

void GameSession::OpenStores() {
    // Everything that can refuse to start is checked before the first byte is written.
    std::string error;
    configs_ = std::make_unique<GameConfigs>((DataFolder() / "tables").string());
    if (!configs_->IsLoaded()) {
        std::string all = "The game's data tables are broken; nothing was changed:";
        for (const auto& e : configs_->LoadResult().errors) all += "\n  " + e.ToString();
        throw SessionError(kExitBadData, all);
    }
    if (options_.seed) configs_->SetSeed(options_.seed);
    auto config = LoadGameConfigFile(DataFolder() / "game_config.json", &error);
    if (!config) throw SessionError(kExitBadData, error);
    if (auto why = RewardDisagreement(configs_->constantConfig.dataArray, *config, DataFolder(),
                                      DataFolder() / "tables"))
        throw SessionError(kExitBadData,
                           "The game's data tables are broken; nothing was changed:\n  " + *why);

    std::optional<std::filesystem::path> explicitDir;
    if (!options_.saveDir.empty()) explicitDir = options_.saveDir;
    auto folder = engine::ResolveSaveFolder(explicitDir);
    if (!folder)
        throw SessionError(kExitNoSaveFolder, "Cannot find a folder to keep the game's progress in.");
    saveFolder_ = *folder;
    std::error_code ec;
    if (options_.fresh && std::filesystem::exists(saveFolder_, ec) &&
        !std::filesystem::is_directory(saveFolder_, ec))
        throw SessionError(kExitBadCommand, "--fresh empties a save folder, and " + saveFolder_.string() +
                                                " is not a folder; it was left as it is.");
    if (!engine::CreateSaveFolder(saveFolder_, &error))
        throw SessionError(kExitNoSaveFolder,
                           "Cannot use the save folder " + saveFolder_.string() + ": " + error);

    engine::SaveFolderLock::Failure why{};
    lock_ = engine::SaveFolderLock::TryLock(saveFolder_, &why, &error);
    if (!lock_) {
        if (why == engine::SaveFolderLock::Failure::AlreadyLocked)
            throw SessionError(kExitAlreadyRunning,
                               "Mergelings is already running (save folder " + saveFolder_.string() + ").");
        throw SessionError(kExitNoSaveFolder,
                           "Cannot lock the save folder " + saveFolder_.string() + ": " + error);
    }
    if (options_.fresh) {
        // Only the game's own files, and only once the lock shows that no other copy uses them.
        std::vector<std::string> names = engine::SqliteStoreFileNames();
        names.push_back(platform::LocalTrustedClock::kFileName);
        names.push_back(platform::LocalTrustedClock::kTempFileName);
        names.push_back(platform::AnalyticsFile::kFileName);
        names.push_back(platform::AnalyticsFile::kTempFileName);
        if (!engine::RemoveGameFiles(*lock_, names, &error))
            throw SessionError(kExitNoSaveFolder, "Cannot start the save folder afresh: " + error);
    }

    // The clock only reads its file here, so a refusal still leaves the folder as it was.
    auto clock = std::make_unique<platform::LocalTrustedClock>(*deviceClock_, saveFolder_, RunSeconds());
    if (!clock->ReadFailure().empty())
        throw SessionError(kExitNoSaveFolder, "Cannot use the save folder: " + clock->ReadFailure() + ".");
    trusted_ = std::move(clock);
    analytics_ = std::make_unique<platform::AnalyticsFile>(*deviceClock_, saveFolder_);

    auto store = engine::OpenSqlitePreferenceStore(saveFolder_, {platform::SqliteObscuredStore::kTable});
    if (!store)
        throw SessionError(
            kExitNoSaveFolder,
            "Cannot open the saved game in " + saveFolder_.string() + "; it was left as it is.",
            saveFolder_ / engine::SqlitePreferenceStore::kFileName);
    auto obscured = std::make_unique<platform::SqliteObscuredStore>(store->File(), config->obscuredMacKey,
                                                                    engine::SqlitePreferenceStore::kTable);
    if (obscured->found() == platform::SqliteObscuredStore::Found::Damaged) {
        // Never half a save: the damaged one is put aside whole and a new game begins. A save that
        // cannot be put aside is not given up: the game refuses to start and leaves it as it is.
        const std::filesystem::path aside = DamagedSaveName(saveFolder_, deviceClock_->NowUnixMillis());
        if (!store->File()->CopyTo(aside, &error))
            throw SessionError(kExitNoSaveFolder,
                               "The saved game in " + saveFolder_.string() +
                                   " is damaged and cannot be put aside (" + error +
                                   "); it was left as it is.",
                               store->File()->Path());
        store->DeleteAll();
        obscured->StartAfresh();
        damagedSaveAside_ = aside.filename().string();
        engine::Log().error("the saved game was damaged; it is kept as {} and a new game begins",
                            aside.string());
    }
    if (obscured->found() == platform::SqliteObscuredStore::Found::Previous) wentBack_ = true;
    obscured_ = std::move(obscured);
    store->SetSaveStateListener(
        [this](bool failing, const std::string& why) { TellSaveState(failing, why); });
    store->File()->SetFolderKeeper([this](std::string* why) { return KeepFolder(why); });
    store->File()->SetRenewedListener([this] { savedAnewToTell_ = true; });
    saveFile_ = store.get();
    prefs_ = std::move(store);
    cipher_ = config->prefsCipher;
    gameConfig_ = config->config;
    adNetworkSettings_ = config->adNetwork;
    const LocalAdNetworkConfig& local = config->localAdNetwork;
    adNetwork_ = std::make_unique<platform::LocalAdNetwork>(platform::LocalAdNetwork::Settings{
        local.fillRate, local.loadSeconds, local.retrySeconds, local.videoSeconds, options_.seed});
}

void GameSession::TellSaveState(bool failing, const std::string& reason) {
    // The player plays on either way; they must know whether what they do is kept.
    saveStateToTell_ = failing;
    if (failing) {
        saveFailure_ = reason;
        failingSince_ = engine_ ? engine_->time() : 0;
    }
}

bool GameSession::KeepFolder(std::string* why) {
    engine::SaveFolderLock::Failure failure{};
    if (lock_->Renew(&failure, why)) return true;
    if (failure == engine::SaveFolderLock::Failure::AlreadyLocked)
        *why = "another copy of the game has taken the save folder";
    else
        *why = "the save folder cannot be made again (" + *why + ")";
    return false;
}

void GameSession::TellSaveStateWhenFree() {
    // Said once the toast is free (a toast that waits too long is dropped, and a failure may come
    // before the first scene has a toast); a failure mended before it was told needs no word, and
    // another program holding the file for a moment is none of the player's business.
    // Nor under an advert, which would cover it.
    if (!Toast::instance || Toast::instance->isShowing || quit_ ||
        adNetwork_->state().showing != platform::LocalAdNetwork::Showing::None)
        return;
    if (savedAnewToTell_) {
        Toast::instance->ShowMessage(kSavedAnewToast, kSaveToastSeconds);
        savedAnewToTell_ = false;
        return;
    }
    if (!saveStateToTell_) return;
    if (*saveStateToTell_ && saveFile_->File()->LastFailureWasBusy() &&
        engine_->time() - failingSince_ < kBusyPatienceSeconds)
        return;
    if (*saveStateToTell_ != toldFailing_) {
        Toast::instance->ShowMessage(*saveStateToTell_ ? kSaveFailedToast + saveFailure_ : kSavedAgainToast,
                                     kSaveToastSeconds);
        toldFailing_ = *saveStateToTell_;
    }
    saveStateToTell_.reset();
}

void GameSession::Frame(double dt, bool render) {
    // The device's time moves with the game's frames: one clock for everything a run does.
    deviceClock_->Advance(dt);
    // The back key over an advert is the advert's: the panels beneath it never hear it.
    engine::Input& input = engine_->input();
    const auto& keys = input.queuedKeys();
    if (std::find(keys.begin(), keys.end(), engine::Key::Back) != keys.end() && adNetwork_->OnBackKey())
        input.DropQueuedKey(engine::Key::Back);
    // The network reports from its own thread between frames; each frame starts once the reports
    // of the last have arrived, so that a run with a fixed seed repeats exactly.
    adNetwork_->Flush();
    engine_->Frame(dt, render);
    adNetwork_->Advance(engine_->time());
    // The player learns of the damaged save from a dialog as soon as there is one to show it.
    if (!damagedSaveAside_.empty() && DialogController::instance && !quit_) {
        OkDialog* dialog =
            DialogController::instance->ShowOkDialog(kDamagedSaveTitle,
                                                     "Your saved game was damaged and\ncould not be read. A "
                                                     "new game begins.\nThe damaged save is kept as\n" +
                                                         damagedSaveAside_,
                                                     nullptr, DialogShow::STACK, DialogRole::Warning);
        if (dialog) FitDialogMessage(dialog->message);
        damagedSaveAside_.clear();
    }
    if (wentBack_ && DialogController::instance && !quit_) {
        OkDialog* dialog = DialogController::instance->ShowOkDialog(
            kEarlierSaveTitle, kEarlierSaveMessage, nullptr, DialogShow::STACK, DialogRole::Warning);
        if (dialog) FitDialogMessage(dialog->message);
        wentBack_ = false;
    }
    // A save deleted while nothing changes would be lost with the next crash: the files are looked
    // at now and then even when there is nothing to save, and made anew at once when they are gone.
    if (engine_->time() >= nextFileCheck_ && !quit_) {
        nextFileCheck_ = engine_->time() + kFileCheckSeconds;
        std::string why;
        if (!saveFile_->File()->FilesInPlace())
            SaveNow();
        else if (!saveFile_->File()->IsReadOnly())
            KeepFolder(&why);  // the lock file alone deleted; the folder's own lock still holds
    }
    TellSaveStateWhenFree();
}

bool GameSession::SaveNow() {
    CurrencyController::SavePendingCoin();
    return prefs_->Save();
}

bool GameSession::CopySaveTo(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) {
        *error = folder.string() + " is there already";
        return false;
    }
    if (!std::filesystem::create_directories(folder, ec)) {
        *error = "cannot make " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!saveFile_->File()->CopyTo(folder / saveFile_->File()->Path().filename(), error)) return false;
    const std::filesystem::path clock = saveFolder_ / platform::LocalTrustedClock::kFileName;
    if (std::filesystem::exists(clock, ec) &&
        !std::filesystem::copy_file(clock, folder / platform::LocalTrustedClock::kFileName, ec)) {
        *error = "cannot copy " + clock.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<std::string> GameSession::SaveFailure() const {
    if (!saveFile_ || !saveFile_->SaveFailing()) return std::nullopt;
    return saveFile_->SaveFailure();
}

void GameSession::Pause(bool paused) {
    // Coins still waiting for their paced save are written before the game flushes the store.
    if (paused) CurrencyController::SavePendingCoin();
    engine_->Pause(paused);
}

GameSession::~GameSession() {
    if (!quit_) Quit();
    // Components go first, while the services they write through still stand; the services go
    // before anything could reach the engine that is gone.
    engine_.reset();
    services_.reset();
    if (!abandoned_ && prefs_) prefs_->Save();  // whatever the components wrote as they went
    configs_.reset();
    game::WaitForAssetsMadeAhead();
}

void GameSession::Start() {
    if (options_.headless && !options_.startAtTitle) {
        game::PrepareFromFirstScene(*engine_);
        engine_->LoadScene(game::kHomeSceneIndex);
    } else {
        engine_->LoadScene(game::kFirstSceneIndex);
    }
    // The run-long players, dialogs and services: made once, they move along with every scene change.
    if (engine::Scene* scene = engine_->scene()) {
        ConfigController::Build(*scene, gameConfig_);
        FrameworkObjects::Build(*scene);
        GameAds::Build(*scene, adNetwork_.get(), adNetworkSettings_);
        platform::HouseAdvertView::Build(*scene, *adNetwork_);
    }
}

void GameSession::Quit() {
    if (quit_) return;
    quit_ = true;
    engine_->Quit();
    CurrencyController::SavePendingCoin();
    // The last save may wait a moment for another program holding the file: nothing is drawn now.
    saveFile_->File()->SetWaitsWhenBusy(true);
    prefs_->Save();
    const auto* file = saveFile_->File().get();
    const double longest = std::chrono::duration<double, std::milli>(file->LongestCommit()).count();
    if (file->BusyCommits() > 0)
        engine::Log().info(
            "the longest save took {:.1f} ms; {} saves were put off while another program "
            "held the save file",
            longest, file->BusyCommits());
    else
        engine::Log().debug("the longest save took {:.1f} ms", longest);
}

}  // namespace app
