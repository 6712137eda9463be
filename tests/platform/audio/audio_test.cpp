/*
 * Exercises sound sources, the listener and clips through an EngineHarness, which moves the clock
 * by hand instead of waiting for real sound. The usual path is to build a clip of known length,
 * give it to a source, start it, step to just before and just after the expected end, and ask
 * isPlaying. Step lengths therefore follow from clip length, pitch and looping, and changing one
 * of these means working out the steps again. The harness comes first in every test that makes
 * objects, because they live in its engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/testing/engine_harness.h"

namespace cc {
namespace {

// Clears playOnAwake before assigning the clip, so that a test decides itself when the sound
// starts. The clip may be null, for a source that plays one-shots only.
AudioSource* QuietSource(const char* name, AudioClipPtr clip) {
  GameObject* object = GameObject::Create(name);
  AudioSource* source = object->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = std::move(clip);
  return source;
}

TEST(AudioSource, ClipPlaysForItsLengthThenStops) {
  EngineHarness h;
  AudioSource* horn = QuietSource("Horn", AudioClip::Create("horn", 1.0f));
  EXPECT_FALSE(horn->isPlaying());
  horn->Play();
  EXPECT_TRUE(horn->isPlaying());
  // Half of the 1.0 s clip is played here. The next 0.6 s bring the total to 1.1 s, just past the
  // end.
  h.StepSeconds(0.5);
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_NEAR(horn->time(), 0.5f, 0.02f);
  h.StepSeconds(0.6);
  EXPECT_FALSE(horn->isPlaying());

  horn->Play();
  h.StepSeconds(0.2);
  horn->Stop();
  EXPECT_FALSE(horn->isPlaying());
  // Stop also rewinds, so time() is back at zero. The count of 2 includes the play that was cut
  // short.
  EXPECT_EQ(horn->time(), 0);
  EXPECT_EQ(horn->playCount(), 2);

  horn->clip = nullptr;  // nothing to play
  horn->Play();
  EXPECT_FALSE(horn->isPlaying());
}

TEST(AudioSource, LoopsPitchAndPausedGameTime) {
  EngineHarness h;
  AudioSource* siren = QuietSource("Siren", AudioClip::Create("siren", 0.5f));
  siren->loop = true;
  siren->Play();
  // Two seconds are four passes of the 0.5 s clip, so only looping can keep it playing. Clearing
  // loop lets the current pass finish, which takes at most 0.5 s and so fits in the 0.6 s step.
  h.StepSeconds(2);
  EXPECT_TRUE(siren->isPlaying());
  siren->loop = false;
  h.StepSeconds(0.6);
  EXPECT_FALSE(siren->isPlaying());

  AudioSource* fast = QuietSource("Fast", AudioClip::Create("beep", 1.0f));
  fast->pitch = 2;  // twice as fast: over in half the time
  fast->Play();
  h.StepSeconds(0.4);
  EXPECT_TRUE(fast->isPlaying());
  h.StepSeconds(0.2);
  EXPECT_FALSE(fast->isPlaying());

  // Sound runs on while the game is paused, as on the device.
  h.SetTimeScale(0);
  // Back at normal speed the clip needs its full 1.0 s, which the 1.1 s step covers although game
  // time stands still.
  fast->pitch = 1;
  fast->Play();
  h.StepSeconds(1.1);
  EXPECT_FALSE(fast->isPlaying());
}

TEST(AudioSource, OneShotsOverlapAndCountAsPlaying) {
  EngineHarness h;
  AudioSource* coins = QuietSource("Coins", nullptr);
  auto clink = AudioClip::Create("clink", 0.3f);
  // The first clink sounds from 0 to 0.3 s and the second from 0.2 to 0.5 s. The checks fall at
  // 0.2, 0.4 and 0.6 s, so at 0.4 s only the second can be sounding.
  coins->PlayOneShot(clink);
  h.StepSeconds(0.2);
  coins->PlayOneShot(clink, 0.5f);
  EXPECT_TRUE(coins->isPlaying());
  h.StepSeconds(0.2);
  EXPECT_TRUE(coins->isPlaying()) << "the second one still sounds";
  h.StepSeconds(0.2);
  EXPECT_FALSE(coins->isPlaying());
  EXPECT_EQ(coins->oneShotCount(), 2);
  EXPECT_EQ(coins->playCount(), 0);
  coins->PlayOneShot(nullptr);
  EXPECT_EQ(coins->oneShotCount(), 2);
}

TEST(AudioSource, PlaysOnAwakeAndStopsWhenDisabled) {
  EngineHarness h;
  GameObject* object = GameObject::Create("Engine");
  // Hidden before the source is added, so that the clip is in place when the source first wakes.
  // playOnAwake keeps its default here.
  object->SetActive(false);
  AudioSource* source = object->AddComponent<AudioSource>();
  source->clip = AudioClip::Create("idle", 3.0f);
  EXPECT_FALSE(source->isPlaying());
  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->PlayOneShot(source->clip);
  EXPECT_FALSE(source->isPlaying()) << "an inactive source stays silent";
  EXPECT_TRUE(h.HasLog(LogLevel::Warning, "AudioSource on 'Engine' is disabled; the sound is not played"));

  GameObject* copy = Instantiate(*object);  // copies the settings, not the playing state
  AudioSource* copied = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(copied->isPlaying());
  EXPECT_EQ(copied->clip, source->clip);
  // The copy of a hidden object is hidden too. Showing it starts the sound from the copied
  // settings.
  copy->SetActive(true);
  EXPECT_TRUE(copied->isPlaying());
}

TEST(AudioSource, RealSamplesBehaveTheSameOnAnyDevice) {
  EngineHarness h;
  std::vector<float> tone(4410);  // 0.1 s at 44.1 kHz
  // A square wave that changes sign every 50 samples. Integer division gives 0 for samples 0 to 49
  // and 1 for 50 to 99.
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 50) % 2 == 0 ? 0.25f : -0.25f;
  tone[3] = std::nanf("");  // a broken sample is played as silence
  auto clip = AudioClip::FromSamples("tone", std::move(tone));
  EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
  AudioSource* source = QuietSource("Tone", clip);
  source->setVolume(3);
  EXPECT_EQ(source->volume(), 1);
  source->Play();
  source->PlayOneShot(clip);
  h.StepSeconds(0.05);
  EXPECT_TRUE(source->isPlaying());
  h.StepSeconds(0.1);
  EXPECT_FALSE(source->isPlaying());
  // Destroyed in mid-play. There is nothing to assert afterwards: the step has to get through the
  // removal of a sounding source.
  source->Play();
  Destroy(source->gameObject());
  h.Step();
}

TEST(AudioListener, MasterVolumeIsClampedAndPerRun) {
  {
    EngineHarness h;
    EXPECT_EQ(AudioListener::volume(), 1);
    AudioListener::setVolume(0.2f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);
    AudioListener::setVolume(7);
    EXPECT_EQ(AudioListener::volume(), 1);
    // The first run ends with the volume at 0, so the 1 read under the next harness can only come
    // from a reset between runs.
    AudioListener::setVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0);
    h.Step();
  }
  EngineHarness next;
  EXPECT_EQ(AudioListener::volume(), 1);
}

// Cars ask for the listener every frame; a hidden, disabled or destroyed one must not be heard
// from, and the next listener takes over in creation order.
TEST(AudioListener, CurrentIsTheFirstActiveEnabledListener) {
  EngineHarness h;
  EXPECT_EQ(AudioListener::current(), nullptr);
  AudioListener* first = GameObject::Create("FirstCamera")->AddComponent<AudioListener>();
  AudioListener* second = GameObject::Create("SecondCamera")->AddComponent<AudioListener>();
  EXPECT_EQ(AudioListener::current(), first);
  first->gameObject().SetActive(false);
  EXPECT_EQ(AudioListener::current(), second);
  first->gameObject().SetActive(true);
  EXPECT_EQ(AudioListener::current(), first) << "back in its place, not behind the second";
  first->setEnabled(false);
  EXPECT_EQ(AudioListener::current(), second);
  // The first listener is still disabled, so none is left once the step has carried out the
  // destroy.
  Destroy(second->gameObject());
  h.Step();
  EXPECT_EQ(AudioListener::current(), nullptr);
}

// A synthesised sound (a police siren) costs nothing until it is first heard: its length is
// known at once, its samples are made once, on the first ask, to exactly its length.
TEST(AudioClip, ASynthesisedClipMakesItsSamplesOnceOnTheFirstAskToItsLength) {
  // One generator makes fewer samples than the 100 asked for and the other more: 60 must be
  // padded, 140 cut.
  for (const std::size_t made : {std::size_t{60}, std::size_t{140}}) {
    int calls = 0;
    const auto clip = AudioClip::Synthesised("Tone", 100, 1, 1000, [&] {
      ++calls;
      return std::vector<float>(made, 0.5f);
    });
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_TRUE(clip->hasSamples());
    // Asking for the length or for hasSamples must not run the generator. The first call of
    // samples() does, and the later ones reuse its result, so calls stays at 1.
    EXPECT_FALSE(clip->samplesMade());
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(clip->samples().size(), 100u) << made << " made";
    EXPECT_EQ(clip->samples()[59], 0.5f);
    EXPECT_EQ(clip->samples()[99], made > 100 ? 0.5f : 0.0f) << "padded with silence, or cut";
    EXPECT_TRUE(clip->samplesMade());
    EXPECT_EQ(calls, 1);
  }
}

}  // namespace
}  // namespace cc
