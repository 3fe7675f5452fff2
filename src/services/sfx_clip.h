#pragma once
// One sound entry of the scene: its name (an EGameSceneSound member), clip, volume and loop.
// Records can be recycled through a small static queue; that changes nothing about what plays.

#include <deque>
#include <memory>
#include <string>

#include "engine/audio_clip.h"

namespace quillmap {

class SFXClip {
 public:
  std::string name;
  int index = -1;
  std::shared_ptr<engine::AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;

  SFXClip() = default;
  SFXClip(std::string clipName, int clipIndex, std::shared_ptr<engine::AudioClip> audio,
          float clipVolume, bool clipLoop)
      : name(std::move(clipName)), index(clipIndex), clip(std::move(audio)), volume(clipVolume),
        loop(clipLoop) {}
  SFXClip(std::shared_ptr<engine::AudioClip> audio, float clipVolume, bool clipLoop)
      : SFXClip("", -1, std::move(audio), clipVolume, clipLoop) {}

  // A record from the queue, or a blank one.
  static std::shared_ptr<SFXClip> Init();
  // Empties the record (no name, index 0, no clip, volume 1, no loop) and queues it.
  static void Release(const std::shared_ptr<SFXClip>& record);
  static std::size_t pooledCount() { return pool.size(); }

 private:
  static inline std::deque<std::shared_ptr<SFXClip>> pool;
};

}  // namespace quillmap
