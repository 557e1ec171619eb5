#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/board/save_object.hpp"
#include "game/scenes/base_controller.hpp"

namespace game {

class GiftBox;
class GuideManager;
struct HomePanel;
class LevelUpBonus;
class OfflineEarning;
class Panel;
class ParkingManager;
class ParkingPlace;
class Plane;
class PlayerLevel;
class RunSlotManager;

// The controller of the home scene: starts the game in its fixed order, saves on pause and quit,
// opens and closes the panels, and buys and places monsters and gift boxes. Everything in the
// scene reaches the board, the battle slots and the panels through `instance`.
//
// The board is also written at the end of every frame in which it changed, together with the coins
// still waiting for their paced save, and committed at once: a killed game comes back as it was at
// the end of one frame, never with coins spent for a missing monster or a monster not paid for.
class HomeController : public BaseController {
  public:
    static inline HomeController* instance = nullptr;
    static constexpr int kTutorialMonster = 10;  // what the buy button sells during the guide
    static constexpr float kLevelBonusRetry = 0.5f;
    static constexpr float kRelaunchInterval = 0.5f;  // between restored flyers
    // Where a saved board that could not be read is kept, untouched, for whoever looks into it;
    // a second one goes under this key followed by "_2", and so on.
    static constexpr const char* kDamagedBoardKey = "saved_list_planes_damaged";
    // The space key's free box is a developer's aid (with the bin, a coin pump): the window game of
    // a release build turns it off unless started with --dev.
    static inline bool debugKeyEnabled = true;

    engine::Template planePrefab;
    engine::Template boxPrefab;
    engine::Template coinEffectPrefab;
    engine::UIText* buyPrice = nullptr;
    ParkingManager* parkingManager = nullptr;
    RunSlotManager* slotManager = nullptr;
    PlayerLevel* playerLevel = nullptr;
    GuideManager* guideManager = nullptr;
    engine::GameObject* deleteBin = nullptr;
    // Shortcuts to the panels that older code reaches directly, set from the panels by name; a
    // new panel needs none (FindPanel).
    Panel* career = nullptr;
    Panel* shop = nullptr;
    Panel* exchangeDialog = nullptr;
    Panel* speedX2Dialog = nullptr;
    Panel* mergePlane = nullptr;
    Panel* levelBonus = nullptr;
    LevelUpBonus* levelUpBonus = nullptr;  // what the level-bonus panel offers
    Panel* offEarning = nullptr;
    OfflineEarning* offlineEarning = nullptr;  // what the offline panel offers
    Panel* rubyShop = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void InitGame();
    void LoadGame();
    void SaveGame();
    // On resume and once the restored flyers are all sent off: after 60 whole seconds away with
    // monsters in battle, the panel offers what they earned, added to an offer not yet taken; a
    // kept offer is shown again even after a shorter absence.
    void CheckAndShowOfflineEarning();
    // The board as SaveGame writes it now: a merge under way counts as its result on the target
    // place, and a restored flyer still waiting for its relaunch counts as flying. Nullopt until
    // the saved board has been restored.
    std::optional<SaveObject> CollectBoard() const;

    // The panels BuildHomePanels made, each with its row of HomePanels.
    struct PanelEntry {
        const HomePanel* row = nullptr;
        Panel* panel = nullptr;
    };
    void AdoptPanels(std::vector<PanelEntry> built);
    Panel* FindPanel(std::string_view name) const;
    // Opens the panel as its button does (its row's `opening`). False when its row refuses now, or
    // for a name no panel has.
    bool OpenPanel(std::string_view name);
    // What its exit button does: the click, the closing, then its row's `afterExit`.
    void ExitPanel(std::string_view name);

    // True while a panel that keeps the board still is shown: any but the offline earnings panel
    // and the ruby shop.
    bool IsDialogShowed() const;
    // The operations the game has long known the panels by: OpenPanel or ExitPanel of one panel,
    // but for those that open with what they are to show.
    void ShowCareerDialog();
    void ShowShopDialog();
    void ShowExchangeDialog();
    void ShowRubyShop();
    void ShowSpeedX2Dialog();
    void ShowMergeNewPlane(int mergeMonsterId, int fromMonsterId1, int fromMonsterId2);
    // Shows the bonus of `newLevel` once no other panel is in the way, looking again every half
    // second; each level-up waits on its own.
    void ShowLevelBonus(int newLevel);
    // Closes the career, the speed exchange and the speed panels, whichever are shown.
    void CloseDialog();
    void CloseShop();
    void CloseRubyShop();
    void CloseMergePlane();
    void CloseBonus();
    void CloseOffEarning();
    void ShowCoinEffect(engine::Vec3 position);

    void OnBuyClick();
    void UpdatePrice();
    void CheckAndSpawnNewPlane(int monsterId, bool hasBox, bool isFree);
    Plane* SpawnAPlane(int monsterId, ParkingPlace* parkPlace, bool scaleUp);
    GiftBox* SpawnABox(int planeIndex, ParkingPlace* parkPlace);

  protected:
    void AfterFrame() override;

  private:
    SaveObject ReadSavedBoard();
    // Returns the key it was kept under.
    std::string KeepDamagedBoard(bool decoded, const std::string& text);
    void RestorePlanes(const std::vector<PlaneObject>& planes, float& delay);
    void RestoreBoxes(const std::vector<BoxObject>& boxes);
    // Whether a save counts the monster as out in battle, to be sent off again on the next start.
    // A restored flyer still waiting for its relaunch counts only while a slot is left for it
    // (see CollectBoardInto).
    bool IsOnTheRoad(const Plane& plane) const;
    void CollectBoardInto(SaveObject& save) const;
    void CheckBoardUnchanged();
    engine::Routine WaitThenShowLevelBonus(int newLevel);
    // The bonuses the last run left unclaimed, offered again as if just reached.
    void OfferPendingLevelBonuses();
    const PanelEntry* EntryOf(std::string_view name) const;
    void ShowPanel(Panel* panel, bool buttonSound);
    static void HidePanel(Panel* panel);

    bool boardLoaded = false;           // LoadGame has run: from then on the scene's board is the board
    std::optional<SaveObject> written;  // the board as last written to the store
    SaveObject collected;               // the board of this frame, compared with `written`
    std::optional<std::uint64_t> collectedAt;           // the board revision `collected` was gathered at
    mutable std::vector<const Plane*> mergingAway;      // kept by CollectBoardInto between frames
    mutable std::vector<const Plane*> relaunchSlotted;  // the waiting flyers a free slot is left for
    std::vector<engine::Weak<Plane>> awaitingRelaunch;
    std::vector<PanelEntry> panels;
};

}  // namespace game
