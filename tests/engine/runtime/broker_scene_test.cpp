/*
 * Checks how messages reach components and how scenes replace one another. Each test builds its
 * own engine, registers scenes as functions that fill them, and loads them by number.
 * Subscriptions and signal connections are tied to a component, so their life follows that of its
 * object. The scene tests then look at what survives a switch, when the switch happens and when it
 * is announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/broker.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/scene.hpp"

using namespace engine;

namespace {

struct Ping {
    int value;
};

struct Listener : Component {
    int sum = 0;
    void Awake() override {
        // The lambda holds a bare pointer to the component. Naming the component as owner is what
        // ends the subscription with it, so the pointer is not used after its end.
        engine().broker().Subscribe<Ping>(this, [this](const Ping& p) { sum += p.value; });
    }
};

TEST(BrokerTest, SubscriptionsEndWithTheirComponent) {
    Engine e(nullptr, nullptr);
    e.RegisterScene(0, "S", [](Scene&) {});
    e.LoadScene(0);
    auto* a = e.scene()->CreateObject("a")->AddComponent<Listener>();
    auto* b = e.scene()->CreateObject("b")->AddComponent<Listener>();
    e.broker().Publish(Ping{2});
    // No frame runs between the destruction and the next message, so b must be cut off at once.
    // The listener a hears both messages, 2 + 3 = 5.
    e.scene()->Destroy(b->gameObject());
    e.broker().Publish(Ping{3});
    EXPECT_EQ(a->sum, 5);
    EXPECT_EQ(e.broker().SubscriberCount<Ping>(), 1u);
    e.Frame(1.0 / 60);
}

TEST(BrokerTest, SubscribingDuringDeliveryJoinsAfterIt) {
    Engine e(nullptr, nullptr);
    e.RegisterScene(0, "S", [](Scene&) {});
    e.LoadScene(0);
    auto* host = e.scene()->CreateObject("h")->AddComponent<Listener>();
    int late = 0;
    // Every delivery adds one more late subscriber. The first message finds none, and the second
    // reaches the one added before it while adding another, so late is 1 and not 2.
    e.broker().Subscribe<Ping>(
        host, [&](const Ping&) { e.broker().Subscribe<Ping>(host, [&](const Ping&) { ++late; }); });
    e.broker().Publish(Ping{1});
    EXPECT_EQ(late, 0);
    e.broker().Publish(Ping{1});
    EXPECT_EQ(late, 1);
}

TEST(BrokerTest, ASubscriptionEndsEarlyThroughItsHandleAndEachTypeHasItsOwnSubscribers) {
    Engine e(nullptr, nullptr);
    e.RegisterScene(0, "S", [](Scene&) {});
    e.LoadScene(0);
    auto* host = e.scene()->CreateObject("h")->AddComponent<Listener>();
    struct Pong {};
    int pongs = 0;
    Connection pong = e.broker().Subscribe<Pong>(host, [&](const Pong&) { ++pongs; });
    e.broker().Publish(Pong{});
    e.broker().Publish(Ping{4});
    EXPECT_EQ(pongs, 1);
    EXPECT_EQ(host->sum, 4);
    // The host stays alive, so the handle alone ends this subscription; the host's own
    // subscription to Ping remains.
    pong.Disconnect();
    e.broker().Publish(Pong{});
    EXPECT_EQ(pongs, 1);
    EXPECT_EQ(e.broker().SubscriberCount<Pong>(), 0u);
    EXPECT_EQ(e.broker().SubscriberCount<Ping>(), 1u);
}

struct Marker : Component {
    // Shared by every Marker in the program, so a test must reset it before counting.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

TEST(SceneSwitchTest, SurvivorsComeAlongAndTheRestIsDestroyed) {
    Engine e(nullptr, nullptr);
    e.RegisterScene(0, "First", [](Scene& s) {
        GameObject* master = s.CreateObject("Master");
        master->AddComponent<Marker>();
        s.DontDestroyOnLoad(master);
        // The child is created after its parent was marked to survive and is not marked itself; it
        // comes along through the parent.
        s.CreateObject("Child", master);
        s.CreateObject("Local")->AddComponent<Marker>();
    });
    e.RegisterScene(1, "Home", [](Scene& s) { s.CreateObject("HomeThing"); });
    e.LoadScene(0);
    Marker::destroyed = 0;
    e.Frame(1.0 / 60);
    e.LoadScene(1);
    EXPECT_EQ(e.scene()->name(), "Home");
    EXPECT_NE(e.scene()->Find("Master"), nullptr);
    EXPECT_NE(e.scene()->Find("Child"), nullptr);
    EXPECT_NE(e.scene()->Find("HomeThing"), nullptr);
    EXPECT_EQ(e.scene()->Find("Local"), nullptr);
    // Master and Local both carry a Marker, so a count of exactly one means that Local was
    // destroyed and Master was not.
    EXPECT_EQ(Marker::destroyed, 1);
    // A survivor's link to its scene has to be moved to the new one, or it would point at a scene
    // that is gone.
    EXPECT_EQ(e.scene()->Find("Master")->scene(), e.scene());

    // Asked for inside a frame, the switch waits for the frame's end.
    struct Switcher : Component {
        void Update() override { engine().LoadScene(0); }
    };
    // The switcher lives in Home and is not marked to survive, so it goes with that scene and
    // cannot ask for another load in the second frame.
    e.scene()->CreateObject("sw")->AddComponent<Switcher>();
    e.Frame(1.0 / 60);
    e.Frame(1.0 / 60);
    EXPECT_EQ(e.scene()->name(), "First");
}

// A survivor that hears of every finished load, as the dialog overlay does.
struct LoadWatcher : Component {
    std::vector<std::string> heard;
    void OnEnable() override {
        // The handler looks for an object that Home's build function creates, so "built" proves
        // that the announcement comes after the build.
        engine().sceneLoaded.Connect(
            this, [this](Scene& s) { heard.push_back(s.name() + (s.Find("Built") ? " built" : " empty")); });
    }
};

TEST(SceneSwitchTest, EveryFinishedLoadIsAnnouncedOnceAfterTheBuildAlsoWhenTheSceneComesAgain) {
    Engine e(nullptr, nullptr);
    LoadWatcher* watcher = nullptr;
    e.RegisterScene(0, "First", [&](Scene& s) {
        // First is loaded twice and the watcher survives in between. Without this check the second
        // load would create another watcher and overwrite the pointer that the test reads.
        if (watcher) return;
        GameObject* o = s.CreateObject("Watcher");
        watcher = o->AddComponent<LoadWatcher>();
        s.DontDestroyOnLoad(o);
    });
    e.RegisterScene(1, "Home", [](Scene& s) { s.CreateObject("Built"); });
    // Five loads are asked for and four are heard, because number 7 was not registered.
    e.LoadScene(0);
    ASSERT_NE(watcher, nullptr);
    e.LoadScene(1);
    e.LoadScene(1);  // the same scene again: a new load, whatever its address
    e.LoadScene(7);  // no such scene: nothing loads, nothing is said
    e.LoadScene(0);
    // Its own scene's load too: it was awake by the end of that build.
    EXPECT_EQ(watcher->heard,
              (std::vector<std::string>{"First empty", "Home built", "Home built", "First empty"}));
}

}  // namespace
