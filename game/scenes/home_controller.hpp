#pragma once
#include "engine/runtime/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "game/scenes/base_controller.hpp"

namespace game {

class GiftBox;
class GuideManager;
class LevelUpBonus;
class Panel;
class ParkingManager;
class ParkingPlace;
class Plane;
class PlayerLevel;
class RunSlotManager;

// The controller of the home scene: starts the game in its fixed order, saves on pause and quit,
// opens and closes the panels, and buys and places monsters and gift boxes. Everything in the
// scene reaches the board, the battle slots and the panels through `instance`.
class HomeController : public BaseController {
  public:
    static inline HomeController* instance = nullptr;
    static constexpr int kTutorialMonster = 10;  // what the buy button sells during the guide
    static constexpr float kLevelBonusRetry = 0.5f;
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
    // The panels (HomePanels lists them); the operations below show and close them. Their
    // contents come with their features.
    Panel* career = nullptr;
    Panel* shop = nullptr;
    Panel* exchangeDialog = nullptr;
    Panel* speedX2Dialog = nullptr;
    Panel* mergePlane = nullptr;
    Panel* levelBonus = nullptr;
    LevelUpBonus* levelUpBonus = nullptr;  // what the level-bonus panel offers
    Panel* offEarning = nullptr;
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
    void CheckAndShowOfflineEarning();

    // True while a panel that keeps the board still is shown: any but the offline earnings panel
    // and the ruby shop.
    bool IsDialogShowed() const;
    void ShowCareerDialog();
    void ShowShopDialog();
    void ShowExchangeDialog();
    void ShowRubyShop();
    void ShowSpeedX2Dialog();
    void ShowMergeNewPlane(int mergeMonsterId, int fromMonsterId1, int fromMonsterId2);
    // Shows the bonus of `newLevel` once no other panel is in the way, looking again every half
    // second; each level-up waits on its own.
    void ShowLevelBonus(int newLevel);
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

  private:
    engine::Routine WaitThenShowLevelBonus(int newLevel);
    // The bonuses the last run left unclaimed, offered again as if just reached.
    void OfferPendingLevelBonuses();
    void OpenPanel(Panel* panel, bool buttonSound);
    static void ClosePanel(Panel* panel);
};

}  // namespace game
