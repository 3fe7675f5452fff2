/*
 * Plays short sounds on mixer channels and one music track at a time, with the loaded data owned
 * here and callers holding only numeric handles. Open must succeed first; until then loads return
 * 0 and playback calls do nothing. PlaySound turns a sound handle into a channel number, which the
 * channel methods take from then on. Close frees everything loaded, so handles from before it no
 * longer match anything.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <limits>

namespace engine::sdl {
namespace {

constexpr int kChannels = 16;

int MixerVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// SDL_RWFromConstMem takes its size as an int, so a larger vector would be cut by the cast.
bool FitsRWops(const std::vector<std::uint8_t>& bytes) {
  return !bytes.empty() &&
         bytes.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  Close();
}

bool SdlAudioDevice::Open(std::string& error) {
  if (open_) return true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  channelCount_ = Mix_AllocateChannels(kChannels);
  open_ = true;
  return true;
}

void SdlAudioDevice::Close() {
  if (!open_) return;
  // Playback stops before the data it reads is freed, and the data is freed while the mixer is
  // still open.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [handle, chunk] : sounds_) Mix_FreeChunk(chunk);
  for (auto& [handle, entry] : music_) Mix_FreeMusic(entry.music);
  sounds_.clear();
  music_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  open_ = false;
}

bool SdlAudioDevice::ValidChannel(int channel) const {
  return open_ && channel >= 0 && channel < channelCount_;
}

SoundHandle SdlAudioDevice::LoadSound(const std::vector<std::uint8_t>& fileBytes) {
  if (!open_ || !FitsRWops(fileBytes)) return 0;
  SDL_RWops* stream = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
  if (stream == nullptr) return 0;
  // A chunk is decoded completely here, so the bytes may go once this returns. The stream is
  // closed here too: SDL_mixer forgets to on some unreadable files.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 0);
  SDL_RWclose(stream);
  if (chunk == nullptr) return 0;
  // Sounds and music share this counter, which starts at 1 so that 0 can mean failure. Close does
  // not reset it, so a stale handle cannot hit a newer sound.
  const SoundHandle handle = nextHandle_++;
  sounds_[handle] = chunk;
  return handle;
}

int SdlAudioDevice::PlaySound(SoundHandle sound, float volume, bool loop) {
  if (!open_) return -1;
  const auto found = sounds_.find(sound);
  if (found == sounds_.end()) return -1;
  // Channel -1 picks a free one; when all are busy the call fails and the sound is dropped. The
  // last argument counts extra repeats, so 0 plays once.
  const int channel = Mix_PlayChannel(-1, found->second, loop ? -1 : 0);
  if (channel < 0) return -1;
  Mix_Volume(channel, MixerVolume(volume));
  return channel;
}

void SdlAudioDevice::StopChannel(int channel) {
  if (ValidChannel(channel)) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsChannelPlaying(int channel) const {
  return ValidChannel(channel) && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetChannelVolume(int channel, float volume) {
  if (ValidChannel(channel)) Mix_Volume(channel, MixerVolume(volume));
}

MusicHandle SdlAudioDevice::LoadMusic(const std::vector<std::uint8_t>& fileBytes) {
  if (!open_ || !FitsRWops(fileBytes)) return 0;
  Music entry;
  // The stream points into this copy, and moving the entry into the map leaves the bytes at the
  // same address.
  entry.bytes = std::make_unique<std::vector<std::uint8_t>>(fileBytes);
  SDL_RWops* stream =
      SDL_RWFromConstMem(entry.bytes->data(), static_cast<int>(entry.bytes->size()));
  if (stream == nullptr) return 0;
  entry.music = Mix_LoadMUS_RW(stream, 1);
  if (entry.music == nullptr) return 0;
  const MusicHandle handle = nextHandle_++;
  music_[handle] = std::move(entry);
  return handle;
}

void SdlAudioDevice::PlayMusic(MusicHandle music, bool loop) {
  if (!open_) return;
  const auto found = music_.find(music);
  if (found == music_.end()) return;
  // Unlike the repeat count for channels, this one counts whole plays, so 1 is a single pass.
  Mix_PlayMusic(found->second.music, loop ? -1 : 1);
}

void SdlAudioDevice::StopMusic() {
  if (open_) Mix_HaltMusic();
}

bool SdlAudioDevice::IsMusicPlaying() const {
  return open_ && Mix_PlayingMusic() != 0;
}

void SdlAudioDevice::SetMusicVolume(float volume) {
  if (open_) Mix_VolumeMusic(MixerVolume(volume));
}

}  // namespace engine::sdl
