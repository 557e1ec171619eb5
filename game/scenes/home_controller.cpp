#include "game/scenes/home_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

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
#include "engine/storage/prefs_store.hpp"
#include "framework/c_player_prefs.hpp"
#include "framework/c_utils.hpp"
#include "framework/music.hpp"
#include "framework/sound.hpp"
#include "framework/timer.hpp"
#include "game/actions/board_actions.hpp"
#include "game/battle/fly_plane.hpp"
#include "game/battle/run_slot_manager.hpp"
#include "game/board/board_revision.hpp"
#include "game/board/gift_box.hpp"
#include "game/board/parking_manager.hpp"
#include "game/board/parking_place.hpp"
#include "game/board/plane.hpp"
#include "game/panels/level_up_bonus.hpp"
#include "game/panels/merge_plane.hpp"
#include "game/panels/offline_earning.hpp"
#include "game/panels/panel.hpp"
#include "game/progression/guide_manager.hpp"
#include "game/progression/pending_level_bonuses.hpp"
#include "game/scenes/home_panels.hpp"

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
    // This must come before LoadGame, which looks up places by index and counts the battle slots.
    InitGame();
    LoadGame();
    OfferPendingLevelBonuses();
}

void HomeController::InitGame() {
    parkingManager->SpawnPlaces();
    slotManager->InitSlots();
    // No balance has changed here; both signals go out so that their listeners get the current
    // coins when the scene starts.
    CurrencyController::onBalanceChanged.Emit();
    engine().broker().Publish(EarningsChangeTrigger(CurrencyController::GetCurCoin()));
    UpdatePrice();
    if (!Quorlan::Utils::IsGuideDone() && guideManager)
        guideManager->StartRoutine(guideManager->IEUpdateGuide(0.5f));
}

// ---- the saved board ----

void HomeController::LoadGame() {
    // Setting the flag first does no harm: the records are put back within this same call, so a
    // save at the end of the frame finds the board already restored.
    boardLoaded = true;
    const SaveObject save = ReadSavedBoard();
    // RestorePlanes adds kRelaunchInterval for each flyer it sends off. With three flyers they
    // leave at 0, 0.5 and 1.0 s and delay ends at 1.5.
    float delay = 0;
    RestorePlanes(save.listPlanes, delay);
    // With f flyers the check comes 0.5 s after the last was sent off (the next frame for none).
    Timer::Schedule(this, delay, [this] { CheckAndShowOfflineEarning(); });
    // Boxes come after the monsters, so when two records name one place the monster keeps it.
    RestoreBoxes(save.listBoxes);
}

SaveObject HomeController::ReadSavedBoard() {
    const std::string key = SaveObject::kKey;
    // A missing key is the normal first run: an empty board, with no warning and nothing kept
    // aside.
    if (!CPlayerPrefs::HasKey(key)) return {};
    // A default no stored text can be: it tells a value that cannot be decoded from the empty board.
    static const std::string kUnreadable(1, '\0');
    const std::string text = CPlayerPrefs::GetString(key, kUnreadable);
    // This reason stands when the value cannot be decoded; for text that decodes but does not
    // parse, FromJson is given the string to put its own reason in.
    std::string why = "its stored value cannot be decoded";
    if (text != kUnreadable) {
        if (auto save = SaveObject::FromJson(text, &why)) return *save;
    }
    // The copy has to be made now: the end of this frame stores the new board under the same key,
    // and the old value would be lost.
    const std::string keptUnder = KeepDamagedBoard(text != kUnreadable, text);
    engine::Log().warn(
        "The saved board cannot be read ({}); it is kept under \"{}\" and the game starts "
        "with an empty board",
        why, keptUnder);
    return {};
}

std::string HomeController::KeepDamagedBoard(bool decoded, const std::string& text) {
    std::string target = kDamagedBoardKey;
    // Finds a key not in use, so that an earlier kept board is not overwritten: the plain name
    // first, then the name with _2, _3 and so on.
    for (int n = 2; CPlayerPrefs::HasKey(target); ++n) target = kDamagedBoardKey + ("_" + std::to_string(n));
    if (decoded) {
        CPlayerPrefs::SetString(target, text);
    } else {
        // What cannot be decoded is kept as the store holds it, whatever its type.
        engine::PreferenceStore& store = CPlayerPrefs::Store();
        const std::string key = SaveObject::kKey;
        // The type is found by asking twice with different defaults. A getter that does not find
        // its type returns the default, so the answers differ; equal answers mean a real value,
        // even if that value happens to be one of the defaults. What is neither text nor an
        // integer is taken as a float.
        if (store.GetString(key, "a") == store.GetString(key, "b"))
            store.SetString(target, store.GetString(key));
        else if (store.GetInt(key, 1) == store.GetInt(key, 2))
            store.SetInt(target, store.GetInt(key));
        else
            store.SetFloat(target, store.GetFloat(key));
    }
    return target;
}

// Puts each saved monster on its place and sends the flying ones off one after another. A record
// that cannot be used is logged and skipped by itself, so one bad entry does not cost the rest of
// the board. The delay is both input and output: it is the time for the next flyer, and the caller
// goes on from where it ends.
void HomeController::RestorePlanes(const std::vector<PlaneObject>& planes, float& delay) {
    const GameConfigs* configs = GameConfigs::intance;
    // More flyers than slots come only from a damaged or edited store: the rest stand.
    int freeSlots = std::max(0, static_cast<int>(slotManager->listSlot.size()) - slotManager->numRun);
    for (const PlaneObject& record : planes) {
        ParkingPlace* place = parkingManager->GetPlace(record.parkingIndex);
        if (!place) {
            engine::Log().warn("Saved monster {} names place {}, which the board does not have; skipped",
                               record.monsterId, record.parkingIndex);
            continue;
        }
        if (!place->IsEmpty()) {
            engine::Log().warn("Saved monster {} names place {}, which an earlier record took; skipped",
                               record.monsterId, record.parkingIndex);
            continue;
        }
        if (!configs->monsterIdToMonsterData.count(record.monsterId)) {
            engine::Log().warn("Saved monster {} is not in the monster table; skipped", record.monsterId);
            continue;
        }
        Plane* plane = SpawnAPlane(record.monsterId, place, false);
        // A standing monster is finished at this point and uses neither a slot nor a share of the
        // delay.
        if (!plane || !record.flying) continue;
        if (freeSlots == 0) {
            engine::Log().warn(
                "Saved monster {} on place {} was flying, but no battle slot is free; it stands",
                record.monsterId, record.parkingIndex);
            continue;
        }
        // Reserved now, although the flight may start later, so that the records that follow
        // cannot count on the same slot.
        --freeSlots;
        plane->StartFlyInSecond(delay);
        // Until it is sent off, a save still counts it as flying. This runs when the relaunch does.
        awaitingRelaunch.push_back(engine::WeakOf(plane));
        // Joining awaitingRelaunch changes what IsOnTheRoad answers, and so the saved record,
        // without touching the monster itself. The revision must therefore be raised by hand, here
        // and when the entry is taken out again.
        BoardRevision::Bump();
        // Scheduled with the same delay as the flight. The erase also drops entries whose monster
        // no longer exists.
        Timer::Schedule(plane, delay, [this, plane] {
            std::erase_if(awaitingRelaunch,
                          [plane](const engine::Weak<Plane>& w) { return !w || w.get() == plane; });
            BoardRevision::Bump();
        });
        // Only a monster really sent off moves the delay on, so skipped records leave no gap
        // between departures.
        delay += kRelaunchInterval;
    }
}

void HomeController::RestoreBoxes(const std::vector<BoxObject>& boxes) {
    const GameConfigs* configs = GameConfigs::intance;
    for (const BoxObject& record : boxes) {
        const int monsterId = record.monsterId - 1;  // a box record holds the id plus one
        ParkingPlace* place = parkingManager->GetPlace(record.parkingIndex);
        // A place already holding a restored monster or an earlier box refuses this one.
        if (!place || !place->IsEmpty()) {
            engine::Log().warn("Saved gift box of monster {} names place {}, which {}; skipped", monsterId,
                               record.parkingIndex,
                               place ? "an earlier record took" : "the board does not have");
            continue;
        }
        if (!configs->monsterIdToMonsterData.count(monsterId)) {
            engine::Log().warn("Saved gift box holds monster {}, which is not in the monster table; skipped",
                               monsterId);
            continue;
        }
        if (GiftBox* box = SpawnABox(monsterId, place)) box->StartAutoOpen();
    }
}

bool HomeController::IsOnTheRoad(const Plane& plane) const {
    // One called back has given its battle slot up and earns nothing more on its way home: saved
    // flying, it would be sent off again, and take a slot another monster may hold by now.
    const FlyPlane* copy = plane.flyPlane.get();
    return (plane.flying && !(copy && copy->returning)) ||
           std::find(relaunchSlotted.begin(), relaunchSlotted.end(), &plane) != relaunchSlotted.end();
}

std::optional<SaveObject> HomeController::CollectBoard() const {
    // No value means that nothing may be saved yet, which differs from an empty board, a valid
    // state worth saving.
    if (!boardLoaded) return std::nullopt;
    SaveObject save;
    CollectBoardInto(save);
    return save;
}

void HomeController::CollectBoardInto(SaveObject& save) const {
    save.listPlanes.clear();
    save.listBoxes.clear();
    // A monster merging away is saved as the result on the merge's place, not here. Gathered in
    // one pass, as this runs at every frame.
    mergingAway.clear();
    for (const ParkingPlace* place : parkingManager->places)
        if (const Plane* kept = place->KeptFor()) mergingAway.push_back(kept);
    // A restored flyer waiting for its relaunch takes a slot only if one is still free when it is
    // sent off; one sent by the player meanwhile came first. Saved so, the next start sends off
    // the same monsters, and never more than there are slots.
    relaunchSlotted.clear();
    int free = static_cast<int>(slotManager->listSlot.size()) - slotManager->numRun;
    for (const engine::Weak<Plane>& w : awaitingRelaunch) {
        const Plane* waiting = w.get();
        if (!waiting || waiting->flying) continue;
        if (free-- <= 0) break;
        relaunchSlotted.push_back(waiting);
    }
    for (const ParkingPlace* place : parkingManager->places) {
        const Plane* plane = place->GetPlane();
        if (plane && std::find(mergingAway.begin(), mergingAway.end(), plane) != mergingAway.end())
            plane = nullptr;
        if (plane) {
            save.listPlanes.push_back({plane->monsterId, IsOnTheRoad(*plane), place->GetPlaceIndex()});
        } else if (const int result = place->PendingResult()) {
            save.listPlanes.push_back({result, false, place->GetPlaceIndex()});
        } else if (const GiftBox* box = place->GetBox()) {
            save.listBoxes.push_back({box->planeIndex + 1, place->GetPlaceIndex()});
        }
    }
}

void HomeController::SaveGame() {
    // Before the saved board is back on its places there is nothing to save, only a board to lose.
    std::optional<SaveObject> save = CollectBoard();
    if (!save) return;
    // Writes without comparing with the last record, unlike AfterFrame. It only sets the value;
    // the commit to disk is left to the caller.
    CPlayerPrefs::SetString(SaveObject::kKey, save->ToJson());
    // Remembering the record keeps the next AfterFrame from writing the same board again. The move
    // comes last because ToJson above still needs the contents.
    written = std::move(save);
}

void HomeController::AfterFrame() {
    // The board and the coins that paid for it go to the disk in one commit.
    // The board is gathered only in a frame that changed something it is made of, and into the
    // same record each time, so that a frame allocates nothing.
    bool changed = false;
    if (boardLoaded && (!collectedAt || *collectedAt != BoardRevision::Now())) {
        collectedAt = BoardRevision::Now();
        CollectBoardInto(collected);
        // A new revision does not have to mean a new record: a monster moved away and back within
        // one frame leaves the board equal, and nothing is written.
        if (collected != written) {
            CPlayerPrefs::SetString(SaveObject::kKey, collected.ToJson());
            written = collected;
            changed = true;
        }
    } else if (boardLoaded) {
        CheckBoardUnchanged();
    }
    // Called in every frame, changed or not, since coins may be waiting for their commit too. A
    // changed board makes it urgent.
    CommitStore(changed);
}

void HomeController::CheckBoardUnchanged() {
#ifndef NDEBUG
    // Builds with assertions gather the board anyway, so that a change that forgot to bump the
    // revision is told at once (and, as in a release build, not saved).
    SaveObject now;
    CollectBoardInto(now);
    if (written && now != *written)
        engine::Log().error("the board changed without its revision: {} is not saved, {} stays", now.ToJson(),
                            written->ToJson());
#endif
}

void HomeController::CheckAndShowOfflineEarning() {
    // Whole seconds, held within an int: a clock moved by decades must not overflow it.
    const double delta = CUtils::GetActionDeltaTime("offline_earning");
    const int away =
        std::isfinite(delta) ? static_cast<int>(std::clamp(delta, double{INT32_MIN}, double{INT32_MAX})) : 0;
    const std::shared_ptr<BigWholeNumber>& rate = slotManager->EarningPerSec();
    engine::Log().info("{} {}", away, rate->ToString());
    if (!offlineEarning) return;
    if (OfflineEarning::Offered(*rate, away)) {
        ShowPanel(offEarning, false);
        offlineEarning->ShowEarning(away);
    } else if (OfflineEarning::KeptOffer()) {
        ShowPanel(offEarning, false);
        offlineEarning->ShowKeptOffer();
    }
}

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
        // The board and the time of leaving are both set before the commit below, so that one
        // commit carries them together.
        SaveGame();
        CUtils::SetActionTime("offline_earning");
        // No frame runs in the background to commit them, and a game there may be killed any time.
        CPlayerPrefs::Save();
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
    // Panels that do not block the board are left out, so one of those may be up while this
    // answers false.
    for (const Panel* panel : Panel::All(*scene()))
        if (panel->blocksBoard && panel->IsShown()) return true;
    return false;
}

void HomeController::AdoptPanels(std::vector<PanelEntry> built) {
    panels = std::move(built);
    career = FindPanel("career");
    shop = FindPanel("shop");
    exchangeDialog = FindPanel("exchange");
    speedX2Dialog = FindPanel("speed");
    mergePlane = FindPanel("new-monster");
    levelBonus = FindPanel("level-bonus");
    offEarning = FindPanel("offline");
    rubyShop = FindPanel("ruby-shop");
    levelUpBonus = levelBonus ? levelBonus->GetComponent<LevelUpBonus>() : nullptr;
    offlineEarning = offEarning ? offEarning->GetComponent<OfflineEarning>() : nullptr;
}

const HomeController::PanelEntry* HomeController::EntryOf(std::string_view name) const {
    for (const PanelEntry& entry : panels)
        if (entry.row->plan.name == name) return &entry;
    return nullptr;
}

Panel* HomeController::FindPanel(std::string_view name) const {
    const PanelEntry* entry = EntryOf(name);
    return entry ? entry->panel : nullptr;
}

bool HomeController::OpenPanel(std::string_view name) {
    const PanelEntry* entry = EntryOf(name);
    if (!entry) {
        engine::Log().warn("There is no panel \"{}\" to open", name);
        return false;
    }
    const PanelOpening& how = entry->row->opening;
    if (how.allowed && !how.allowed()) return false;
    ShowPanel(entry->panel, how.click);
    if (how.ready) how.ready(*entry->panel);
    if (how.advert) ShowInterstitialAd();
    return true;
}

void HomeController::ExitPanel(std::string_view name) {
    const PanelEntry* entry = EntryOf(name);
    if (!entry) {
        engine::Log().warn("There is no panel \"{}\" to close", name);
        return;
    }
    Sound::PlayButtonSound();
    HidePanel(entry->panel);
    if (entry->row->afterExit) entry->row->afterExit(*this);
}

void HomeController::ShowPanel(Panel* panel, bool buttonSound) {
    if (buttonSound) Sound::PlayButtonSound();
    if (panel) panel->Show();
}

void HomeController::HidePanel(Panel* panel) {
    if (panel) panel->Close();
}

void HomeController::ShowCareerDialog() {
    OpenPanel("career");
}

void HomeController::ShowShopDialog() {
    OpenPanel("shop");
}

void HomeController::ShowExchangeDialog() {
    OpenPanel("exchange");
}

void HomeController::ShowRubyShop() {
    OpenPanel("ruby-shop");
}

void HomeController::ShowSpeedX2Dialog() {
    OpenPanel("speed");
}

void HomeController::ShowMergeNewPlane(int mergeMonsterId, int fromMonsterId1, int fromMonsterId2) {
    ShowPanel(mergePlane, false);
    Sound::PlayEffect(Sound::Others::MergeNew);
    if (auto* dialog = mergePlane ? mergePlane->GetComponent<MergePlane>() : nullptr)
        dialog->ShowMergePlane(mergeMonsterId, fromMonsterId1, fromMonsterId2);
}

// A routine, because a panel may be up at this moment; the caller returns at once and the bonus
// waits for its turn.
void HomeController::ShowLevelBonus(int newLevel) {
    StartRoutine(WaitThenShowLevelBonus(newLevel));
}

engine::Routine HomeController::WaitThenShowLevelBonus(int newLevel) {
    while (IsDialogShowed()) co_await engine::WaitSeconds{kLevelBonusRetry};
    ShowPanel(levelBonus, false);
    if (levelUpBonus) levelUpBonus->ShowLevelUpBonus(newLevel);
    engine::Log().debug("The bonus of level {} is offered", newLevel);
}

void HomeController::OfferPendingLevelBonuses() {
    // Each level gets its own waiting routine, so with levels 4 and 5 pending two of them poll
    // independently.
    for (int level : PendingLevelBonuses::Get()) ShowLevelBonus(level);
}

void HomeController::CloseDialog() {
    Sound::PlayButtonSound();
    for (Panel* panel : {career, exchangeDialog, speedX2Dialog}) HidePanel(panel);
}

void HomeController::CloseShop() {
    ExitPanel("shop");
}

void HomeController::CloseRubyShop() {
    ExitPanel("ruby-shop");
}

void HomeController::CloseMergePlane() {
    ExitPanel("new-monster");
}

void HomeController::CloseBonus() {
    ExitPanel("level-bonus");
}

void HomeController::CloseOffEarning() {
    ExitPanel("offline");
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
    // After the tutorial the button sells a random monster of tier 1. During it the monster is
    // fixed, and the buys are counted to move the guide along.
    if (Quorlan::Utils::IsGuideDone()) {
        CheckAndSpawnNewPlane(GameConfigs::intance->GetRandomMonterByTier(1).id, false, false);
        return;
    }
    CheckAndSpawnNewPlane(kTutorialMonster, false, false);
    Quorlan::Utils::SetBuyedPlane(Quorlan::Utils::GetBuyedPlane() + 1);
    if (!guideManager) return;
    // The count has just been raised, so this is true on the buy that takes it from 1 to 2.
    if (Quorlan::Utils::GetBuyedPlane() == 2) guideManager->HideGuides();
    guideManager->StartRoutine(guideManager->IEUpdateGuide(1.0f));
}

// Price indexes start at 0, so this shows the price of tier 1, the tier the button sells once the
// tutorial is done.
void HomeController::UpdatePrice() {
    // After the coin icon the screen's label carries.
    if (buyPrice) buyPrice->text = "<sprite=1>" + Quorlan::Utils::GetPrice(0).ToString();
}

void HomeController::CheckAndSpawnNewPlane(int monsterId, bool hasBox, bool isFree) {
    Attempt(BuyMonster{monsterId, hasBox, isFree});
}

// Makes a monster as a child of its place and links the two in both directions. It does not test
// whether the place is empty, so callers do that first. Returns null when the template gives no
// Plane, which RestorePlanes checks for.
Plane* HomeController::SpawnAPlane(int monsterId, ParkingPlace* parkPlace, bool scaleUp) {
    engine::GameObject* o = scene()->Instantiate(planePrefab, parkPlace->gameObject());
    auto* plane = o ? o->GetComponent<Plane>() : nullptr;
    if (!plane) {
        engine::Log().error("The monster template makes no Plane");
        return nullptr;
    }
    o->transform.localPosition = {};
    o->transform.localScale = engine::Vec3(Plane::kScale, Plane::kScale, Plane::kScale);
    // Set before Init, so the monster already knows its place while it is being set up.
    plane->parkingPlace = parkPlace;
    plane->Init(monsterId);
    parkPlace->SetPlane(plane);
    // Lifts the monster by half its height so that it stands on the place's origin instead of
    // being centred on it. Read after Init, which is given the monster the height belongs to.
    o->transform.localPosition = {0, plane->halfHeight, 0};
    // Only for the log line below; 0 when there is no sprite to measure.
    const float extent = plane->monsterSprite && plane->monsterSprite->sprite
                             ? plane->monsterSprite->sprite->worldSize().y / 2
                             : 0.0f;
    engine::Log().debug("monster {} local pos y {}", plane->monsterId, extent);
    if (scaleUp && plane->animator) plane->animator->Play("MergeDone");
    return plane;
}

// Here planeIndex is the monster's id itself, not the stored id plus one. As with SpawnAPlane, the
// caller has made sure that the place is free, and null means that the template gave no GiftBox.
GiftBox* HomeController::SpawnABox(int planeIndex, ParkingPlace* parkPlace) {
    engine::GameObject* o = scene()->Instantiate(boxPrefab, parkPlace->gameObject());
    auto* box = o ? o->GetComponent<GiftBox>() : nullptr;
    if (!box) {
        engine::Log().error("The box template makes no GiftBox");
        return nullptr;
    }
    o->transform.localScale = engine::Vec3::One();
    // Set in world space, so the box sits exactly on the place whatever local offset its template
    // came with.
    o->transform.SetPosition(parkPlace->transform().position());
    box->SetUpBox(planeIndex, parkPlace);
    return box;
}

}  // namespace game
