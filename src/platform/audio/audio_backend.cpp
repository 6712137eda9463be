/*
 * Plays clips through OpenAL as numbered voices. The first Play of a clip with samples opens the
 * device; each clip is converted once into a buffer that its plays share, and every play gets its
 * own source under a new voice number. Update and Stop look the number up, so 0 or a stopped voice
 * has no effect. A source that has run out is not freed by itself: the caller must call Stop.
 * OnFrameEnd passes on the master volume when it has changed.
 */
#include "platform/audio/audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"

namespace cc {

struct AudioBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::map<std::uint64_t, ALuint> buffers;  // by clip serial; kept until the device closes
  std::map<Voice, ALuint> sources;
  // Raised before use, so the first voice is 1 and 0 stays free to mean no sound.
  Voice lastVoice = 0;
  // Lies outside the volume range 0 to 1, so the first frame end after opening applies the volume.
  float appliedVolume = -1;

  // The order matters: OpenAL refuses to delete a buffer still attached to a source, and both
  // deletions need the context current. The context in turn goes before its device.
  ~Device() {
    if (context != nullptr) {
      for (auto& [voice, source] : sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
      }
      for (auto& [serial, buffer] : buffers) alDeleteBuffers(1, &buffer);
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device != nullptr) alcCloseDevice(device);
  }

  ALuint Buffer(const AudioClip& clip) {
    auto found = buffers.find(clip.serial());
    // A failed upload is kept as 0 too, so a clip the device refused is not converted again at
    // each play.
    if (found != buffers.end()) return found->second;
    std::vector<ALshort> pcm(clip.samples().size());
    std::transform(clip.samples().begin(), clip.samples().end(), pcm.begin(), [](float sample) {
      // Samples outside the range are cut and non-finite ones become silence: 1.5 gives 32767, -1
      // gives -32767, NaN gives 0. Without this the cast to 16 bits could overflow.
      const float clamped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
      return static_cast<ALshort>(std::lround(clamped * 32767.0f));
    });
    ALuint buffer = 0;
    // Reading the error also clears it, so the check below sees only errors from this upload.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.frequency);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      buffer = 0;
    }
    buffers[clip.serial()] = buffer;
    return buffer;
  }
};

namespace {

// Sound libraries report a missing sound card on the console themselves, line after line; the
// game says it once (below). Their output is set aside while the device opens.
ALCdevice* OpenDeviceQuietly() {
  // The last 0 keeps a log level already set in the environment.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // Pending text goes out first, or it would be lost in /dev/null.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Swapped only when both descriptors opened, so it can be undone. The swap holds for the whole
  // process: other threads' error output is lost as well until the device call returns.
  if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (saved >= 0 && nowhere >= 0) dup2(saved, STDERR_FILENO);
  if (nowhere >= 0) close(nowhere);
  if (saved >= 0) close(saved);
  return device;
}

}  // namespace

AudioBackend::AudioBackend() = default;

// Installed with every run, the backend opens the device only when the first sound plays, so a
// run that stays silent never touches the sound card.
bool AudioBackend::OpenDevice() {
  if (device_ != nullptr) return true;
  if (openTried_) return false;
  // Set before the attempt, so a failure is logged once and later plays return at once.
  openTried_ = true;
  auto device = std::make_unique<Device>();
  device->device = OpenDeviceQuietly();
  if (device->device != nullptr) device->context = alcCreateContext(device->device, nullptr);
  if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
    Log::Info("Audio: no sound device; sounds play silently");
    return false;  // the partly opened device closes with `device`
  }
  // Stored only when device and context both work; the other methods take a non-null device_ as
  // proof that OpenAL calls are possible.
  device_ = std::move(device);
  return true;
}

AudioBackend::~AudioBackend() = default;

bool AudioBackend::hasDevice() const { return device_ != nullptr; }

AudioBackend::Voice AudioBackend::Play(const AudioClipPtr& clip, float gain, float pitch, bool loop) {
  // The sample test comes before OpenDevice, so a clip that is only a length does not open the
  // sound card.
  if (clip == nullptr || !clip->hasSamples() || !OpenDevice()) return 0;
  const ALuint buffer = device_->Buffer(*clip);
  if (buffer == 0) return 0;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  const Voice voice = ++device_->lastVoice;
  device_->sources[voice] = source;
  // Settings go in before the source starts, or its first moments would sound at default gain and
  // pitch. The source must already be in the map for Update to find it.
  Update(voice, gain, pitch, loop);
  alSourcePlay(source);
  return voice;
}

void AudioBackend::Update(Voice voice, float gain, float pitch, bool loop) {
  if (device_ == nullptr) return;
  auto found = device_->sources.find(voice);
  if (found == device_->sources.end()) return;
  // OpenAL needs a positive pitch, so -1.5 plays as 1.5, while 0.005 or NaN plays at normal speed.
  const float safePitch = std::isfinite(pitch) && std::fabs(pitch) > 0.01f ? std::fabs(pitch) : 1.0f;
  alSourcef(found->second, AL_GAIN, std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f);
  alSourcef(found->second, AL_PITCH, safePitch);
  alSourcei(found->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioBackend::Stop(Voice voice) {
  if (device_ == nullptr) return;
  auto found = device_->sources.find(voice);
  if (found == device_->sources.end()) return;
  alSourceStop(found->second);
  alDeleteSources(1, &found->second);
  device_->sources.erase(found);
}

void AudioBackend::OnFrameEnd() {
  if (device_ == nullptr) return;
  const float volume = AudioListener::volume();
  if (volume == device_->appliedVolume) return;
  // The listener's gain scales all sources together, so no voice has to be touched.
  alListenerf(AL_GAIN, volume);
  device_->appliedVolume = volume;
}

}  // namespace cc
