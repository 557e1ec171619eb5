#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "economy/services_scope.hpp"
#include "engine/runtime/analytics_backend.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/device_clock.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/render.hpp"
#include "engine/storage/obscured_store.hpp"
#include "engine/storage/prefs_store.hpp"
#include "engine/storage/prefs_store_sqlite.hpp"
#include "engine/storage/save_folder.hpp"
#include "engine/storage/trusted_clock.hpp"
#include "framework/game_config.hpp"
#include "platform/local_ad_network.hpp"

class GameConfigs;

namespace app {

struct SessionOptions {
    std::string saveDir;     // empty: the player's usual save folder
    std::uint32_t seed = 0;  // 0: a fresh random seed each run
    bool headless = true;
    bool fresh = false;  // remove the game's own files from the save folder before starting
    // A headless run that starts on the title screen, as the window game does, instead of on the
    // home screen (a recorded window session plays so).
    bool startAtTitle = false;
    bool dev = false;  // --dev: the developers' aids in a window game of the release build
    // A window whose audio output takes the music's samples when a loop first plays, so that the
    // session need not wait for them (see game::SoundSamples::MusicLater).
    bool musicLater = false;
    // A window without an audio output: nobody hears a sound, so none is made (the music alone
    // would take a few hundred milliseconds of the start).
    bool silent = false;
};

// Why a game could not start; `status` is the exit status to end with.
struct SessionError : std::runtime_error {
    SessionError(int status_, const std::string& message, std::filesystem::path damagedSave_ = {})
        : std::runtime_error(message), status(status_), damagedSave(std::move(damagedSave_)) {}
    int status;
    // The save file that cannot be read, when that is the reason: a window game offers to put it
    // aside and begin anew (PutDamagedSaveAside). Empty for every other refusal.
    std::filesystem::path damagedSave;
};

#ifdef NDEBUG
inline constexpr bool kDebugBuild = false;
#else
inline constexpr bool kDebugBuild = true;  // the developers' aids are on
#endif

// Exit statuses of a game that could not start.
inline constexpr int kExitBadData = 2;         // broken tables or configuration: nothing was written
inline constexpr int kExitBadCommand = 2;      // a command line or script that cannot be followed
inline constexpr int kExitAlreadyRunning = 3;  // another copy holds the save folder
inline constexpr int kExitNoSaveFolder = 4;    // the save folder or save file cannot be used
// Exit status of a game whose last save failed: what was played since the last good one is lost.
inline constexpr int kExitNotSaved = 5;

// What the player is told when saving stops working (followed by the reason) and when it works again.
inline constexpr const char* kSaveFailedToast = "Progress cannot be saved: ";
inline constexpr const char* kSavedAgainToast = "Progress is saved again";
// What the player is told when the save files were deleted or replaced while the game ran, and the
// game has written them anew.
inline constexpr const char* kSavedAnewToast = "Save files went missing: all progress is saved again";
// How long saving may be put off by another program holding the save file before the player is told
// (game seconds): a moment's wait is no news.
inline constexpr double kBusyPatienceSeconds = 5;
// How often the game looks whether its files are still there when it has nothing to save (game
// seconds): a save deleted while nothing changes is written anew as soon as this.
inline constexpr double kFileCheckSeconds = 0.5;
// The dialog's title when a damaged save was put aside and a new game began.
inline constexpr const char* kDamagedSaveTitle = "Save damaged";
// The dialog's title when the newest save could not be read and the game went back to the one
// before it, and what it says.
inline constexpr const char* kEarlierSaveTitle = "Save restored";
inline constexpr const char* kEarlierSaveMessage =
    "The last moments of play could not\nbe read. The game went back to\nthe last good save.";
// The last words of a game that ends with status kExitNotSaved.
inline std::string NotSavedMessage(const std::string& why) {
    return "the game's last save failed (" + why + "): what was played since the last good save is lost";
}

// Where the shipped tables and configuration are: MERGELINGS_DATA, else the installed data beside
// the binary (../share/games/mergelings), else the source tree's data/.
std::filesystem::path DataFolder();

// One run of the game, from start-up to quit: the engine with its backends, the player's stores on
// the save folder and the game's scenes. The headless runner makes a new session on `restart`.
// Construction throws SessionError when the game cannot start; then nothing has been written.
class GameSession {
  public:
    GameSession(SessionOptions options, std::unique_ptr<engine::RenderBackend> renderer,
                std::unique_ptr<engine::AudioBackend> audio, engine::SteppedDeviceClock* deviceClock);
    ~GameSession();

    // Enters the first scene (window) or, headless, the home scene as if play had been pressed.
    void Start();
    // One frame of `dt` seconds of the game (and of the device's clock); drawn when `render`.
    void Frame(double dt, bool render = true);
    void Pause(bool paused);
    // Writes everything now (the coins waiting for their paced save too); false when that failed.
    bool SaveNow();
    // Copies the saved game as it stands now (the store and the trusted clock's file) into the
    // new folder `folder`, for a recording that starts from it; false with the reason when not.
    bool CopySaveTo(const std::filesystem::path& folder, std::string* error);
    // Why the last save failed; nothing when it worked (or none was needed).
    std::optional<std::string> SaveFailure() const;
    // The app closes: every component hears it, then the stores are flushed.
    void Quit();
    // Ends without the quit report: nothing more is saved (a scenario stopped on an error).
    void Abandon() { abandoned_ = quit_ = true; }

    engine::Engine& engine() { return *engine_; }
    const SessionOptions& options() const { return options_; }
    engine::SteppedDeviceClock& deviceClock() { return *deviceClock_; }
    const std::filesystem::path& saveFolder() const { return saveFolder_; }
    engine::PreferenceStore& prefs() { return *prefs_; }
    engine::ObscuredStore& obscured() { return *obscured_; }
    engine::TrustedClock& trustedClock() { return *trusted_; }
    GameConfigs& configs() { return *configs_; }
    // The advert network the game's adverts come from (the scenario commands `ads ...` steer it).
    platform::LocalAdNetwork& adNetwork() { return *adNetwork_; }

  private:
    void OpenStores();
    void TellSaveState(bool failing, const std::string& reason);
    // The seconds of frames the device clock has run, which no change of its date moves: the
    // trusted clock and the action timers run on by them while the device's date lags behind.
    std::function<double()> RunSeconds() const {
        return [device = deviceClock_] { return device->elapsed(); };
    }
    void TellSaveStateWhenFree();
    // Takes the save folder's lock again where it was lost (the folder deleted); false with the
    // reason when it cannot be had.
    bool KeepFolder(std::string* why);

    SessionOptions options_;
    engine::SteppedDeviceClock* deviceClock_;
    std::unique_ptr<GameConfigs> configs_;
    std::filesystem::path saveFolder_;
    std::optional<engine::SaveFolderLock> lock_;
    std::unique_ptr<engine::PreferenceStore> prefs_;
    engine::SqlitePreferenceStore* saveFile_ = nullptr;  // prefs_, which reports its saves
    std::optional<bool> saveStateToTell_;                // failing or not, once the toast is free to say it
    std::string saveFailure_;                            // why, for the toast
    bool toldFailing_ = false;                           // what the player was told last
    double failingSince_ = 0;                            // game time saving began to fail
    bool savedAnewToTell_ = false;                       // the files went missing and were written anew
    double nextFileCheck_ = 0;                           // game time
    std::string damagedSaveAside_;                       // the damaged save's name, until the dialog says it
    bool wentBack_ = false;  // the moment before the newest was read, until the dialog says it
    std::unique_ptr<engine::ObscuredStore> obscured_;
    std::unique_ptr<engine::TrustedClock> trusted_;
    std::unique_ptr<engine::AnalyticsBackend> analytics_;  // the usage events, in the save folder
    std::optional<PrefsCipherSettings> cipher_;
    GameConfig gameConfig_;
    AdNetworkSettings adNetworkSettings_;
    // Before the engine: the advert service in it gives its handlers back before the network goes.
    std::unique_ptr<platform::LocalAdNetwork> adNetwork_;
    std::unique_ptr<engine::Engine> engine_;
    std::optional<ServicesScope> services_;  // while the engine and the stores stand
    bool quit_ = false;
    bool abandoned_ = false;
};

}  // namespace app
