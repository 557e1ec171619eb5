/*
 * Connects the picture and sound generators to the engine's resources through two process-wide
 * caches. Picture and GameSound only place a deferred future under a key; the work runs on the
 * first thread that waits for it, be it a worker from MakeAhead or the engine asking for the
 * asset. InstallGameResources also records the catalog it was given, so that MakePicturesAhead
 * later builds the same keys as the installed generator and both share one result.
 */
#include "game/resources/game_resources.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/config_rows.hpp"
#include "economy/game_configs.hpp"
#include "engine/paint/image.hpp"
#include "engine/paint/png_io.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "game/art/game_sprites.hpp"
#include "game/audio/game_sounds.hpp"
#include "game/resources/made_once.hpp"

namespace game {
namespace {

// The generators depend on their arguments only, so any thread may make any of them.
MadeOnce<engine::Image>& Pictures() {
    static MadeOnce<engine::Image> m;
    return m;
}
MadeOnce<engine::AudioClipData>& Sounds() {
    static MadeOnce<engine::AudioClipData> m;
    return m;
}

// The workers making things ahead.
struct Workers {
    std::mutex mutex;
    // Kept because the destructor of a future from an async launch blocks until its task ends;
    // dropped in MakeAhead, it would make the caller wait.
    std::vector<std::future<void>> running;
};
Workers& AheadWorkers() {
    static Workers w;
    return w;
}

// Makes `batch` one after the other on a worker thread of its own.
template <class R>
void MakeAhead(std::vector<R> batch) {
    Workers& w = AheadWorkers();
    std::lock_guard lock(w.mutex);
    w.running.push_back(std::async(std::launch::async, [batch = std::move(batch)] {
        // Waiting on a deferred result runs its generator here; if another thread has already
        // begun it, this only waits for that one to finish.
        for (const R& r : batch) r.wait();
    }));
}

// Pictures that look the same whatever the tables say; the others are kept per catalog.
bool DependsOnCatalog(std::string_view path) {
    // A family of pictures that reads the catalog must be listed here, or the picture made for the
    // first tables would be served for all later ones.
    for (std::string_view p : {"Monsters/", "Boss/", "Goal/", "Slots/"})
        if (path.substr(0, p.size()) == p) return true;
    return false;
}

// Part of the cache key, so each catalog field that changes a picture must go in. Two tiers, three
// airline levels, one boss and monster 7 of tier 1 give "2/3/1,7:1" before hashing. The hash need
// only be stable within one run, as the cache lives in memory.
std::string Fingerprint(const ArtCatalog& c) {
    std::string s = std::to_string(c.tierCount) + '/' + std::to_string(c.airlineLevels) + '/' +
                    std::to_string(c.bossCount);
    for (const auto& m : c.monsters) s += ',' + std::to_string(m.id) + ':' + std::to_string(m.tier);
    return std::to_string(std::hash<std::string>{}(s)) + '|';
}

MadeOnce<engine::Image>::Result Picture(const std::string& path, const ArtCatalog& catalog,
                                        const std::string& fingerprint) {
    const std::string key = DependsOnCatalog(path) ? fingerprint + path : path;
    // Path and catalog are captured by value: the generator may run much later, on another thread,
    // when the caller's are gone.
    return Pictures().Get(key, [path, catalog] { return GenerateGameSprite(path, catalog); });
}

MadeOnce<engine::AudioClipData>::Result GameSound(std::string_view name) {
    const std::string key(name);
    return Sounds().Get(key, [key] { return GenerateGameSound(key); });
}

template <class List>
std::vector<MadeOnce<engine::Image>::Result> PicturesOf(const List& paths) {
    // An empty catalog and fingerprint are right only for paths that DependsOnCatalog rejects, so
    // the lists passed in must hold no others.
    const ArtCatalog none;
    std::vector<MadeOnce<engine::Image>::Result> out;
    for (const char* path : paths) out.push_back(Picture(path, none, ""));
    return out;
}

// The catalog of the tables that were installed last, for pictures asked for ahead.
struct Installed {
    std::mutex mutex;
    ArtCatalog catalog;
    std::string fingerprint;
    bool paints = true;
};
Installed& Current() {
    static Installed i;
    return i;
}

// The pictures that do not depend on the tables: the first screen's, then the home screen's.
const char* const kFirstScreenPictures[] = {"World/background", "UI/button"};
const char* const kHomeScreenPictures[] = {
    "World/road",  "World/place",    "UI/button_blue", "UI/button_pink", "UI/round_button", "UI/counter",
    "UI/bar_bg",   "UI/bar_fill",    "UI/bin",         "Badges/blue",    "Icons/coin",      "Icons/ruby",
    "Icons/speed", "Icons/settings", "Icons/career",   "Icons/airline",  "Icons/shop",      "Icons/plus"};

engine::Resources::SoundGenerator SoundGenerator(SoundSamples sounds) {
    // None gets this generator too; InstallGameResources switches its samples off separately.
    if (sounds != SoundSamples::MusicLater)
        return [](std::string_view name) { return GameSound(name).get(); };
    return [](std::string_view name) -> std::optional<engine::AudioClipData> {
        if (!IsGameMusic(name)) return GameSound(name).get();
        GameSound(name);  // made by a worker if one was asked to, else when it first plays
        return engine::AudioClipData{};
    };
}

}  // namespace

ArtCatalog MakeArtCatalog(const GameConfigs& configs) {
    ArtCatalog catalog;
    for (const auto& [tier, monsters] : configs.tierToMonsterData)
        for (const auto& m : monsters) catalog.monsters.push_back({m.id, tier});
    // Empty tables still count as one tier.
    catalog.tierCount = std::max(1, configs.MaxTier());
    // Each upgrade row raises the airline level by one, from level 1.
    catalog.airlineLevels = static_cast<int>(configs.shopAirlineLvConfig.dataArray.size()) + 1;
    return catalog;
}

void InstallGameResources(engine::Resources& resources, const GameConfigs& configs,
                          const ResourceOptions& options) {
    const ArtCatalog catalog = MakeArtCatalog(configs);
    const std::string print = Fingerprint(catalog);
    {
        // Scoped so that the lock is released before the engine's resources are touched.
        Installed& now = Current();
        std::lock_guard lock(now.mutex);
        now.catalog = catalog;
        now.fingerprint = print;
        now.paints = options.paintPictures;
    }
    if (options.paintPictures) {
        // One of describer and generator is always cleared, so installing again with the other
        // option switches over completely.
        resources.SetImageDescriber(nullptr);
        // Holds its own copy of the catalog, so these resources keep their tables even after
        // another install replaces the current ones.
        resources.SetImageGenerator([catalog, print](std::string_view path) {
            return Picture(std::string(path), catalog, print).get();
        });
    } else {
        resources.SetImageGenerator(nullptr);
        resources.SetImageDescriber(
            [catalog](std::string_view path) { return DescribeGameSprite(path, catalog); });
    }
    resources.SetImageDecoder(
        [](const std::vector<std::uint8_t>& bytes) { return engine::DecodePng(bytes); });
    resources.SetOverrideFolder(options.overrideFolder);
    resources.SetSoundGenerator(SoundGenerator(options.sounds));
    resources.SetSoundSamplesEnabled(options.sounds != SoundSamples::None);
}

void StartMakingAssetsAhead(AssetsAhead which) {
    if (which == AssetsAhead::FirstScreen) {
        // The effects are all loaded as the first scene starts; the music only plays later.
        std::vector<MadeOnce<engine::AudioClipData>::Result> effects;
        // This only collects the entries; the samples are made by the second worker below, beside
        // the one for the pictures.
        for (std::string_view name : GameSoundNames())
            if (!IsGameMusic(name)) effects.push_back(GameSound(name));
        MakeAhead(PicturesOf(kFirstScreenPictures));
        MakeAhead(std::move(effects));
        return;
    }
    // Asked for again because a session may start without the FirstScreen step; pictures already
    // made cost the worker nothing.
    MakeAhead(PicturesOf(kFirstScreenPictures));
    MakeAhead(PicturesOf(kHomeScreenPictures));
    if (which == AssetsAhead::ScreensAndMusic)
        for (std::string_view name : GameSoundNames())
            if (IsGameMusic(name)) MakeAhead(std::vector{GameSound(name)});  // each loop has a worker
}

void MakePicturesAhead(const std::vector<std::string>& paths) {
    Installed& now = Current();
    // Held through the loop so that all paths use one catalog. The cache and worker locks are
    // taken inside it, and neither is ever held while taking this one.
    std::lock_guard lock(now.mutex);
    if (!now.paints) return;
    for (const std::string& path : paths) MakeAhead(std::vector{Picture(path, now.catalog, now.fingerprint)});
}

std::shared_ptr<const engine::AudioClipData> GameSoundSamples(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const engine::AudioClipData>> shared;
    // Held while the sound is made, so a second caller waits even for another name, and each name
    // is copied only once.
    std::lock_guard lock(mutex);
    auto& s = shared[name];
    // A name that yields no sound leaves the entry null, and null is returned. The reference to
    // the result outlives the temporary future because the cache keeps the shared state.
    if (!s)
        if (const auto& made = GameSound(name).get())
            s = std::make_shared<const engine::AudioClipData>(*made);
    return s;
}

void WaitForAssetsMadeAhead() {
    Workers& w = AheadWorkers();
    std::vector<std::future<void>> done;
    {
        std::lock_guard lock(w.mutex);
        // Taken out under the lock but waited for without it, so MakeAhead is not blocked
        // meanwhile; workers started after the swap are left for the next call.
        done.swap(w.running);
    }
    for (auto& f : done) f.wait();
}

}  // namespace game
