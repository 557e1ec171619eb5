/*
 * Lets a scenario steer the session's local advert network and puts what that network holds into
 * the state dump. A command's words go through CheckAds, which answers with an error text or
 * nothing, and RunAds then acts on them without testing them again, so a word added to one has to
 * be added to the other. The dump side works from a snapshot of the network's state and from the
 * event center's static log.
 */
#include "app/advert_commands.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "ads/game_event_center.hpp"
#include "app/game_session.hpp"
#include "app/scenario_runner.hpp"
#include "platform/local_ad_network.hpp"

namespace app {
namespace {

constexpr double kMaxLoadSeconds = 86'400;  // a day: longer is no load at all

std::optional<std::string> CheckAds(const ScenarioRunner::Args& a) {
    const std::string& what = a[0];
    if (what == "load") {
        if (a.size() != 2) return "`ads load` takes the load time in seconds";
        try {
            size_t used = 0;
            const double s = std::stod(a[1], &used);
            // stod stops at the first character it cannot use, so the length test refuses `5s`,
            // which would otherwise read as 5. It also parses `nan` and `inf`; NaN has to go here,
            // since both range comparisons below are false for it.
            if (used != a[1].size() || !std::isfinite(s)) return "'" + a[1] + "' is not a number";
            if (s < 0 || s > kMaxLoadSeconds)
                return "'" + a[1] + "' is out of range: a load time runs from 0 to 86400 seconds";
        } catch (...) {
            // stod throws when no number starts the word and when the value overflows a double, so
            // `1e999` ends here and not in the range message.
            return "'" + a[1] + "' is not a number";
        }
        return std::nullopt;
    }
    if (what != "fill" && what != "nofill" && what != "finish" && what != "close")
        return "unknown advert command '" + what + "'";
    if (a.size() != 1) return "`ads " + what + "` takes nothing more";
    return std::nullopt;
}

void RunAds(ScenarioRunner& r, const ScenarioRunner::Args& a) {
    platform::LocalAdNetwork& network = r.session().adNetwork();
    const std::string& what = a[0];
    if (what == "fill")
        network.SetFillRate(1);
    else if (what == "nofill")
        network.SetFillRate(0);
    else if (what == "load")
        network.SetLoadSeconds(std::stod(a[1]));
    else {
        // CheckAds lets just `finish` and `close` come this far. Unlike the settings above, these
        // two also run a frame.
        if (what == "finish")
            network.Finish();
        else
            network.Close();
        // The frame in which the game hears of it and settles the video's outcome.
        r.AdvanceFrames(1);
    }
}

const char* ShowingName(platform::LocalAdNetwork::Showing showing) {
    switch (showing) {
        case platform::LocalAdNetwork::Showing::Interstitial:
            return "interstitial";
        case platform::LocalAdNetwork::Showing::Video:
            return "video";
        case platform::LocalAdNetwork::Showing::None:
            break;
    }
    // Null stands for nothing on show; DumpAds tests for it before making JSON text of the
    // pointer.
    return nullptr;
}

// "ads": what the advert network has and shows now.
void DumpAds(ScenarioRunner& r, nlohmann::json& j, bool) {
    if (!r.running()) {
        j["ads"] = nullptr;
        return;
    }
    const platform::LocalAdNetwork::State s = r.session().adNetwork().state();
    const char* showing = ShowingName(s.showing);
    j["ads"] = {{"banner", s.bannerShown ? "shown" : "hidden"},
                {"interstitial_ready", s.interstitialReady},
                {"video_ready", s.videoReady},
                {"showing", showing ? nlohmann::json(showing) : nlohmann::json()},
                {"interstitials_shown", s.interstitialsShown}};
}

// "events": the event center's triggers since the last dump, by kind.
void DumpEvents(ScenarioRunner&, nlohmann::json& j, bool consume) {
    j["events"] = consume ? GameEventCenter::TakeTriggerLog() : GameEventCenter::TriggerLog();
}

}  // namespace

void AddAdvertCommands(ScenarioRunner& runner) {
    runner.AddCommand("ads", {1, 2, "ads fill|nofill|load S|finish|close", CheckAds, RunAds});
    runner.AddDumpMember(DumpAds);
    runner.AddDumpMember(DumpEvents);
}

}  // namespace app
