/*
 * Runs sound sources and animators against simulated time, which moves on when a test calls
 * Seconds or Frames. The audio tests play through a backend without a device and ask it what was
 * started and which loop can be heard. The animator tests build small state machines and follow
 * them through triggers, bools and the ends of clips.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/animator.hpp"
#include "engine/runtime/audio.hpp"
#include "engine/runtime/audio_clip.hpp"
#include "engine/runtime/engine.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/scene.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using testing_support::EngineTest;

namespace {

class AudioTest : public EngineTest {
  protected:
    // The cast is unchecked, so it holds as long as the fixture's engine is built with the
    // headless backend.
    HeadlessAudio& audio() { return static_cast<HeadlessAudio&>(engine.audio()); }
    AudioClip Clip(const std::string& name, double seconds) {
        auto data = std::make_shared<AudioClipData>();
        // The samples are all zero; what counts is their number, seconds times the sample rate,
        // which gives the clip its length.
        data->samples.assign(static_cast<size_t>(seconds * data->sampleRate), 0);
        return AudioClip{name, data};
    }
};

TEST_F(AudioTest, HeadlessBackendRecordsWhatPlaysAndForHowLong) {
    auto* src = scene().CreateObject("s")->AddComponent<AudioSource>();
    src->PlayOneShot(Clip("Merge", 0.2));
    src->clip = Clip("Jingle", 0.5);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    Seconds(0.6);
    EXPECT_FALSE(src->isPlaying());  // a clip that is not looping ends by itself

    src->clip = Clip("MainMusic", 0.1);
    src->loop = true;
    src->Play();
    // Ten times the length of the clip, so it can still be playing only by looping.
    Seconds(1);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(audio().CurrentLoop(), "MainMusic");
    src->mute = true;
    src->ApplyVolume();
    EXPECT_EQ(audio().CurrentLoop(), "");  // muted music is not heard
    src->Stop();
    EXPECT_FALSE(src->isPlaying());

    // Plays are listed in the order they were started: Merge, Jingle, MainMusic. Taking the list
    // empties it, as the second call shows.
    auto played = audio().TakePlayed();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].name, "Merge");
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_EQ(played[2].name, "MainMusic");
    EXPECT_TRUE(played[2].loop);
    EXPECT_TRUE(audio().TakePlayed().empty());
}

TEST_F(AudioTest, DestroyingTheSourceStopsItsSound) {
    auto* src = scene().CreateObject("s")->AddComponent<AudioSource>();
    src->clip = Clip("MainMusic", 1);
    src->loop = true;
    src->Play();
    scene().Destroy(src->gameObject());
    Frames(1);
    EXPECT_EQ(audio().CurrentLoop(), "");
}

TEST_F(EngineTest, AnimatorFollowsTriggersBoolsAndExits) {
    auto* a = scene().CreateObject("dlg")->AddComponent<Animator>();
    float lastSample = -1;
    a->AddState("Idle");
    // The clip lasts 0.25 s, does not loop, and hands its current time to the callback.
    a->AddState("Show", Animator::Clip{0.25f, false, [&](GameObject&, float t) { lastSample = t; }});
    a->AddState("Open");
    a->AddState("Hidden");
    a->AddTriggerTransition("Idle", "show", "Show");
    a->AddExitTransition("Show", "Open");
    // An empty source name means from whatever state is current, which is how Open reaches Hidden
    // below.
    a->AddBoolTransition("", "gone", true, "Hidden");
    Frames(1);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("show");
    // No frame has run since the trigger was set, so the transition happens inside SetTrigger.
    EXPECT_EQ(a->CurrentStateName(), "Show");
    Frames(10);  // 0.17 s: still showing
    EXPECT_EQ(a->CurrentStateName(), "Show");
    // Sixteen frames make about 0.267 s, past the clip's 0.25. The last sample must still be
    // exactly 0.25, so the time is clamped to the end before the exit is taken.
    Frames(6);
    EXPECT_EQ(a->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(lastSample, 0.25f);  // the clip's last pose is reached
    a->SetTrigger("show");               // no transition from Open: the trigger waits
    a->SetBool("gone", true);
    EXPECT_EQ(a->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(a->ClipLength("Show"), 0.25f);
}

// In a still state whose ways are closed the animator rests and frames pass it by; its time still
// counts, and a trigger, a play or a clip given to the state moves it on again.
TEST_F(EngineTest, AnAnimatorRestsInAStillStateUntilSomethingCanMoveIt) {
    auto* a = scene().CreateObject("monster")->AddComponent<Animator>();
    int waves = 0, breaths = 0;
    a->AddState("Idle");
    a->AddState("Wave", Animator::Clip{0.5f, false, [&](GameObject&, float) { ++waves; }});
    a->AddTriggerTransition("Idle", "wave", "Wave");
    a->AddExitTransition("Wave", "Idle");
    Frames(1);
    EXPECT_TRUE(a->resting());
    Seconds(1);
    // One frame and one second have passed, about 1.017 s, so time spent resting is included.
    EXPECT_NEAR(a->StateTime(), 1.0f, 0.05f);
    a->SetTrigger("wave");
    EXPECT_FALSE(a->resting());
    EXPECT_EQ(a->CurrentStateName(), "Wave");
    Seconds(0.6);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->resting());
    // The callback runs once per frame, and half a second holds about 30 of them.
    EXPECT_GE(waves, 30);
    a->Play("Wave");
    EXPECT_FALSE(a->resting());
    Seconds(0.6);
    // Adding a state under a name already in use gives the existing state this clip. Idle is
    // current by now, so the animator wakes, and as the clip loops it has no still end to rest at.
    a->AddState("Idle", Animator::Clip{1, true, [&](GameObject&, float) { ++breaths; }});
    EXPECT_FALSE(a->resting());
    Frames(10);
    EXPECT_EQ(breaths, 10);
    EXPECT_FALSE(a->resting());
}

}  // namespace
