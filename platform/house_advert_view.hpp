#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "engine/runtime/ui.hpp"
#include "platform/local_ad_network.hpp"

namespace platform {

// What the local advert network shows, drawn with the game's own pictures over everything else:
// the full-screen house advert while one plays (its countdown to the reward, and a close button
// the player may press at any time), and the banner strip at the bottom of the screen while the
// banner is displayed. It only reads the network's state and passes the player's close on.
class HouseAdvertView : public engine::Component {
  public:
    static constexpr int kCanvasOrder = 1000;  // over the dialogs and the toast
    static constexpr const char* kCloseButtonName = "Button.ad-close";

    engine::GameObject* advert = nullptr;  // the full-screen advert, shown while one plays
    engine::GameObject* banner = nullptr;
    engine::UIText* countdown = nullptr;
    engine::UIButton* closeButton = nullptr;

    void Update() override;

    // Builds the view on a root object of its own, kept across scene changes. `network` must
    // outlive the object.
    static HouseAdvertView* Build(engine::Scene& scene, LocalAdNetwork& network);

    // The game's pictures it shows, which a window can have made on workers while it starts:
    // nothing of the adverts is on the first screen.
    static std::vector<std::string> Pictures();

    // What the countdown says for the network's state.
    static std::string CountdownText(const LocalAdNetwork::State& state);

  private:
    LocalAdNetwork* network_ = nullptr;
    std::optional<std::uint64_t> seenChanges_;  // the network's ShownChanges as last looked at
};

}  // namespace platform
