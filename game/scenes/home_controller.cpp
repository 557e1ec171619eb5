#include "game/scenes/home_controller.hpp"

#include "economy/big_part_number.hpp"
#include "economy/big_whole_number.hpp"
#include "economy/config_rows.hpp"
#include "economy/currency_controller.hpp"
#include "economy/game_configs.hpp"
#include "economy/utils.hpp"
#include "engine/runtime/animator.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/input.hpp"
#include "engine/runtime/log.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/single_instance.hpp"
#include "framework/c_utils.hpp"
#include "framework/music.hpp"
#include "framework/sound.hpp"
#include "framework/timer.hpp"
#include "framework/toast.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/level_up_bonus.hpp"
#include "game/panels/panel.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/progression/pending_level_bonuses.hpp"

namespace game {

// ---- life cycle ----

void HomeController::Awake() {
    BaseController::Awake();
    engine::ClaimInstance(instance, this);
}

void HomeController::OnDestroy() {
    engine::ReleaseInstance(instance, this);
}

void HomeController::Start() {
    BaseController::Start();
    if (!Quorlan::Utils::IsSpeedX2() && Music::instance) Music::instance->Play(Music::Type::MainMusic);
    InitGame();
    LoadGame();
    OfferPendingLevelBonuses();
}

void HomeController::InitGame() {
    parkingManager->SpawnPlaces();
    slotManager->InitSlots();
    CurrencyController::onBalanceChanged.Emit();
    engine().broker().Publish(EarningsChangeTrigger(CurrencyController::GetCurCoin()));
    UpdatePrice();
    if (!Quorlan::Utils::IsGuideDone() && guideManager)
        guideManager->StartRoutine(guideManager->IEUpdateGuide(0.5f));
}

void HomeController::LoadGame() {
    // The saved board comes back here once it is kept; the offline check follows the relaunches.
    Timer::Schedule(this, 0, [this] { CheckAndShowOfflineEarning(); });
}

void HomeController::SaveGame() {}

void HomeController::CheckAndShowOfflineEarning() {}

void HomeController::Update() {
    // The debugging key: a box holding monster 1 on the first free place (or, with tables that
    // have no monster 1, the first monster of tier 1).
    if (!debugKeyEnabled || !engine().input().GetKeyDown(engine::Key::Space)) return;
    ParkingPlace* place = parkingManager->GetEmptyPlace();
    if (!place) return;
    const GameConfigs* configs = GameConfigs::intance;
    SpawnABox(configs->monsterIdToMonsterData.count(1) ? 1 : configs->tierToMonsterData.at(1).front().id,
              place);
}

void HomeController::OnApplicationPause(bool pause) {
    BaseController::OnApplicationPause(pause);
    if (pause) {
        SaveGame();
        CUtils::SetActionTime("offline_earning");
    } else {
        CheckAndShowOfflineEarning();
    }
}

void HomeController::OnApplicationQuit() {
    SaveGame();
    CUtils::SetActionTime("offline_earning");
}

// ---- panels ----

bool HomeController::IsDialogShowed() const {
    for (const Panel* panel : Panel::All(*scene()))
        if (panel->blocksBoard && panel->IsShown()) return true;
    return false;
}

void HomeController::OpenPanel(Panel* panel, bool buttonSound) {
    if (buttonSound) Sound::PlayButtonSound();
    if (panel) panel->Show();
}

void HomeController::ClosePanel(Panel* panel) {
    if (panel) panel->Close();
}

void HomeController::ShowCareerDialog() {
    OpenPanel(career, true);
    ShowInterstitialAd();
}

void HomeController::ShowShopDialog() {
    if (!Quorlan::Utils::IsGuideDone()) return;
    OpenPanel(shop, false);
    ShowInterstitialAd();
}

void HomeController::ShowExchangeDialog() {
    OpenPanel(exchangeDialog, true);
    ShowInterstitialAd();
}

void HomeController::ShowRubyShop() {
    OpenPanel(rubyShop, true);
    ShowInterstitialAd();
}

void HomeController::ShowSpeedX2Dialog() {
    OpenPanel(speedX2Dialog, true);
    ShowInterstitialAd();
}

void HomeController::ShowMergeNewPlane(int mergeMonsterId, int fromMonsterId1, int fromMonsterId2) {
    OpenPanel(mergePlane, false);
    Sound::PlayEffect(Sound::Others::MergeNew);
    engine::Log().debug("A new tier: monster {} from {} and {}", mergeMonsterId, fromMonsterId1,
                        fromMonsterId2);
}

void HomeController::ShowLevelBonus(int newLevel) {
    StartRoutine(WaitThenShowLevelBonus(newLevel));
}

engine::Routine HomeController::WaitThenShowLevelBonus(int newLevel) {
    while (IsDialogShowed()) co_await engine::WaitSeconds{kLevelBonusRetry};
    OpenPanel(levelBonus, false);
    if (levelUpBonus) levelUpBonus->ShowLevelUpBonus(newLevel);
    engine::Log().debug("The bonus of level {} is offered", newLevel);
}

void HomeController::OfferPendingLevelBonuses() {
    for (int level : PendingLevelBonuses::Get()) ShowLevelBonus(level);
}

void HomeController::CloseDialog() {
    Sound::PlayButtonSound();
    for (Panel* panel : {career, exchangeDialog, speedX2Dialog}) ClosePanel(panel);
}

void HomeController::CloseShop() {
    Sound::PlayButtonSound();
    ClosePanel(shop);
    parkingManager->OpenGiftBoxes();
}

void HomeController::CloseRubyShop() {
    Sound::PlayButtonSound();
    ClosePanel(rubyShop);
}

void HomeController::CloseMergePlane() {
    Sound::PlayButtonSound();
    ClosePanel(mergePlane);
}

void HomeController::CloseBonus() {
    Sound::PlayButtonSound();
    ClosePanel(levelBonus);
}

void HomeController::CloseOffEarning() {
    Sound::PlayButtonSound();
    ClosePanel(offEarning);
}

void HomeController::ShowCoinEffect(engine::Vec3 position) {
    engine::GameObject* fx = scene()->Instantiate(coinEffectPrefab);
    if (!fx) return;
    fx->transform.localScale = engine::Vec3::One();
    fx->transform.SetPosition(position);
}

// ---- buying and placing ----

void HomeController::OnBuyClick() {
    Sound::PlayEffect(Sound::Others::Buy);
    if (Quorlan::Utils::IsGuideDone()) {
        CheckAndSpawnNewPlane(GameConfigs::intance->GetRandomMonterByTier(1).id, false, false);
        return;
    }
    CheckAndSpawnNewPlane(kTutorialMonster, false, false);
    Quorlan::Utils::SetBuyedPlane(Quorlan::Utils::GetBuyedPlane() + 1);
    if (!guideManager) return;
    if (Quorlan::Utils::GetBuyedPlane() == 2) guideManager->HideGuides();
    guideManager->StartRoutine(guideManager->IEUpdateGuide(1.0f));
}

void HomeController::UpdatePrice() {
    // After the coin icon the screen's label carries.
    if (buyPrice) buyPrice->text = "<sprite=1>" + Quorlan::Utils::GetPrice(0).ToString();
}

void HomeController::CheckAndSpawnNewPlane(int monsterId, bool hasBox, bool isFree) {
    ParkingPlace* place = parkingManager->GetEmptyPlace();
    if (!place) {
        Toast::Show("No more parking space!");
        return;
    }
    const int k = GameConfigs::intance->monsterIdToMonsterData.at(monsterId).tier - 1;
    if (!isFree) {
        if (Quorlan::Utils::UseRubyToBuyPlane(k)) {
            const int price = Quorlan::Utils::GetPriceRuby(k);
            if (CurrencyController::GetBalance(CurrencyController::kRuby) < static_cast<float>(price)) {
                Toast::Show("Not enough rubies!");
                return;
            }
            CurrencyController::DebitBalance(CurrencyController::kRuby, static_cast<float>(price));
            Quorlan::Utils::RaisePriceRuby(k);  // two more for the next one
        } else {
            const BigPartNumber price = Quorlan::Utils::GetPrice(k);
            if (!CurrencyController::GetCurCoin()->IsBiggerOrEqualTo(price)) {
                Toast::Show("Not enough coins!");
                return;
            }
            CurrencyController::SubstractCoin(price);
            Quorlan::Utils::RaisePrice(k);  // times one plus the constants' increase rate
        }
    }
    UpdatePrice();
    if (hasBox)
        SpawnABox(monsterId, place);
    else
        SpawnAPlane(monsterId, place, false);
}

Plane* HomeController::SpawnAPlane(int monsterId, ParkingPlace* parkPlace, bool scaleUp) {
    engine::GameObject* o = scene()->Instantiate(planePrefab, parkPlace->gameObject());
    auto* plane = o ? o->GetComponent<Plane>() : nullptr;
    if (!plane) {
        engine::Log().error("The monster template makes no Plane");
        return nullptr;
    }
    o->transform.localPosition = {};
    o->transform.localScale = engine::Vec3(Plane::kScale, Plane::kScale, Plane::kScale);
    plane->parkingPlace = parkPlace;
    plane->Init(monsterId);
    parkPlace->SetPlane(plane);
    o->transform.localPosition = {0, plane->halfHeight, 0};
    const float extent = plane->monsterSprite && plane->monsterSprite->sprite
                             ? plane->monsterSprite->sprite->worldSize().y / 2
                             : 0.0f;
    engine::Log().debug("monster {} local pos y {}", plane->monsterId, extent);
    if (scaleUp && plane->animator) plane->animator->Play("MergeDone");
    return plane;
}

GiftBox* HomeController::SpawnABox(int planeIndex, ParkingPlace* parkPlace) {
    engine::GameObject* o = scene()->Instantiate(boxPrefab, parkPlace->gameObject());
    auto* box = o ? o->GetComponent<GiftBox>() : nullptr;
    if (!box) {
        engine::Log().error("The box template makes no GiftBox");
        return nullptr;
    }
    o->transform.localScale = engine::Vec3::One();
    o->transform.SetPosition(parkPlace->transform().position());
    box->SetUpBox(planeIndex, parkPlace);
    return box;
}

}  // namespace game
