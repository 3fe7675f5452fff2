#pragma once
// A sound file held in memory; the audio device decodes it when it is first played.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string clipName, std::vector<std::uint8_t> fileBytes)
      : name(std::move(clipName)), bytes(std::move(fileBytes)) {}

  std::string name;
  std::vector<std::uint8_t> bytes;

  // Decoded on first use by the device; 0 when it cannot be used.
  SoundHandle GetSound(AudioDevice& device);
  MusicHandle GetMusic(AudioDevice& device);

 private:
  AudioDevice* soundDevice_ = nullptr;
  SoundHandle sound_ = 0;
  AudioDevice* musicDevice_ = nullptr;
  MusicHandle music_ = 0;
};

}  // namespace engine
