#pragma once
// The sound device of the run (OpenAL Soft). Opened when the first sound plays; when no device
// or context opens, every call is a silent no-op and voices are 0.

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace cc {

class AudioBackend : public EngineSystem {
 public:
  using Voice = std::uint32_t;

  AudioBackend();
  ~AudioBackend() override;

  bool hasDevice() const;  // open: a sound has played and the device answered
  // Whether sounds can be heard: opens the device now if no sound has asked for it yet.
  bool DeviceAvailable() { return OpenDevice(); }
  // Starts a clip with samples; 0 when silent (no device, or a clip without samples).
  Voice Play(const AudioClipPtr& clip, float gain, float pitch, bool loop);
  void Update(Voice voice, float gain, float pitch, bool loop);
  void Stop(Voice voice);

  void OnFrameEnd() override;  // applies the master volume

 private:
  struct Device;
  bool OpenDevice();
  std::unique_ptr<Device> device_;
  bool openTried_ = false;
};

}  // namespace cc
