#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The framework configuration record: advert pacing and the rewarded video's cool-down and amount.
struct GameConfig {
    int adPeriod = 0;             // seconds between paced interstitials
    int rewardedVideoPeriod = 0;  // seconds of sleep after a rewarded video
    int rewardedVideoAmount = 0;  // the number shown on the rewarded video's panel
};

// The fixed values of the preference cipher. They must never change between versions that share
// stored data: every stored value is encrypted with them.
struct PrefsCipherSettings {
    std::int32_t salt = 0;
    std::array<std::uint8_t, 13> derivationSalt{};
    int iterations = 0;
};

struct AdNetworkSettings {
    std::string appKey;
    std::string userId;
};

// How the local advert network behaves, the one this desktop game shows its house adverts with.
struct LocalAdNetworkConfig {
    double fillRate = 1;       // the share of loads that find an advert, 0 to 1
    double loadSeconds = 2;    // how long a load takes
    double retrySeconds = 30;  // the wait before a load that found none is tried again
    double videoSeconds = 15;  // how long a rewarded video plays
};

// Everything data/game_config.json holds that the program reads. Sections it does not know are
// left for their own readers.
struct GameConfigFile {
    GameConfig config;
    AdNetworkSettings adNetwork;
    LocalAdNetworkConfig localAdNetwork;
    PrefsCipherSettings prefsCipher;
    std::vector<std::uint8_t> obscuredMacKey;  // the obscured store's MAC key; never logged
};

// The shipped file, under the data folder.
std::filesystem::path DefaultGameConfigPath();

// Reads and checks the whole file; nullopt with `error` naming the file and the field (or why the
// file cannot be read) when it is missing, not a file, not JSON, or a field is absent or out of range.
std::optional<GameConfigFile> LoadGameConfigFile(const std::filesystem::path& file,
                                                 std::string* error = nullptr);

// The same checks on the text of such a file, named `name` in the error.
std::optional<GameConfigFile> ParseGameConfigText(std::string_view text, const std::string& name,
                                                  std::string* error = nullptr);
