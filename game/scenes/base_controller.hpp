#pragma once
#include <string>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "framework/music.hpp"

namespace game {

// The common start of a scene controller: the master object and the entry count when the scene is
// made; a flush and the scene's music at start; a paced advert on every resume.
class BaseController : public engine::Component {
  public:
    static constexpr float kInterstitialDelay = 0.5f;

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
};

}  // namespace game
