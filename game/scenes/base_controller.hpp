#pragma once
#include <string>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/music.hpp"

namespace game {

// The common start of a scene controller: the master object and the entry count when the scene is
// made; a flush and the scene's music at start; a paced advert on every resume.
// At the end of every frame it keeps what the player owns on disk: a change waits at most
// kCommitDelay for its commit, and a frame that saved the coin balance commits at once.
class BaseController : public engine::Component {
  public:
    static constexpr float kInterstitialDelay = 0.5f;
    static constexpr double kCommitDelay = 0.5;  // seconds of game time

    engine::Template gameMaster;
    std::string sceneName;
    Music::Type music = Music::Type::None;
    int numofEnterScene = 0;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool pause) override;

  protected:
    // The framework's paced interstitial advert (CUtils::ShowInterstitialAd).
    static void ShowInterstitialAd();
    // Runs at the end of every frame, after its destroys.
    virtual void AfterFrame() { CommitStore(false); }
    // Saves the coins still waiting when their pace is due, and commits the store when it must:
    // at once when `urgent` or when the balance was saved in this frame (then with the coins of the
    // frame's end, so that the disk always holds the state at the end of one frame), otherwise
    // once the oldest change has waited kCommitDelay.
    void CommitStore(bool urgent);

  private:
    double changedSince = -1;  // game time the oldest unsaved change was first seen; -1 for none
    unsigned coinSaves = 0;    // the balance's save count at the last commit
};

}  // namespace game
