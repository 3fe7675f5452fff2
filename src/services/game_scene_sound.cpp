/*
 * Plays sound effects by enum member, using a table built from clipList on first need. The play
 * methods check the sound option, look the clip up through Entry and hand it to the SoundManager
 * base. Since the table holds copies and is built once, later changes to clipList do not affect
 * what is played.
 */
#include "services/game_scene_sound.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "shell/scene_singleton.h"

namespace quillmap {

GameSceneSound* GameSceneSound::Instance() {
  // The stored reference is looked up again once it is empty, for instance after its scene's
  // object was destroyed.
  if (!_instance) {
    engine::Scene* scene = CurrentScene();
    _instance = scene != nullptr ? scene->FindObjectOfType<GameSceneSound>() : nullptr;
  }
  return _instance.get();
}

std::vector<SFXClip> GameSceneSound::LoadClipList(engine::Resources& resources) {
  std::vector<SFXClip> list;
  for (EGameSceneSound sound : kAllGameSceneSounds) {
    const std::string name = ToString(sound);
    const std::string path = kSoundFolder + name;
    if (!resources.Exists(path)) {
      engine::Log::Warning("GameSceneSound: no clip for {} (assets/{}.wav); it stays silent", name, path);
      continue;
    }
    list.emplace_back(name, static_cast<int>(sound), resources.LoadAudioClip(path), 1.0f, false);
  }
  return list;
}

void GameSceneSound::BuildTable() {
  if (sfxClipDict) return;
  // Files are loaded only for an empty list, so clips and volumes set by the scene take
  // precedence.
  if (clipList.empty() && engine() != nullptr) clipList = LoadClipList(engine()->resources());
  std::map<EGameSceneSound, SFXClip> table;
  for (const SFXClip& entry : clipList) {
    const std::optional<EGameSceneSound> sound = ParseGameSceneSound(entry.name);
    if (!sound) {
      engine::Log::Error("GameSceneSound: \"{}\" is no sound of the game", entry.name);
      continue;
    }
    // emplace does not overwrite, so the first entry for a sound wins.
    if (!table.emplace(*sound, entry).second) {
      engine::Log::Error("GameSceneSound: a second entry for {}", entry.name);
    }
  }
  sfxClipDict = std::move(table);
}

void GameSceneSound::Start() { BuildTable(); }

// BuildTable guarantees that the table exists before it is dereferenced. The returned pointer
// refers into that table; null means the sound has no clip.
const SFXClip* GameSceneSound::Entry(EGameSceneSound sound) {
  BuildTable();
  const auto found = sfxClipDict->find(sound);
  return found != sfxClipDict->end() ? &found->second : nullptr;
}

void GameSceneSound::PlaySound(EGameSceneSound sound) {
  if (!SoundOptionOn()) return;
  if (const SFXClip* entry = Entry(sound)) SoundCanPlay(entry->clip, entry->volume, false);
}

void GameSceneSound::PlaySoundNSetVolume(EGameSceneSound sound, float _volume) {
  if (!SoundOptionOn()) return;
  if (const SFXClip* entry = Entry(sound)) SoundCanPlay(entry->clip, _volume, false);
}

// The argument's type picks the overload: 0.5f is a delay, true is a loop flag, and a plain 0.5 is
// ambiguous. The sound option is checked when the delay ends, not when the call is made.
void GameSceneSound::PlaySound(EGameSceneSound sound, float delay) {
  StartRoutine(PlayLater(sound, delay));
}

engine::Routine GameSceneSound::PlayLater(EGameSceneSound sound, float delay) {
  co_await engine::Seconds{delay};
  PlaySound(sound);
}

void GameSceneSound::PlaySound(EGameSceneSound sound, bool loop) {
  if (!SoundOptionOn()) return;
  if (const SFXClip* entry = Entry(sound)) SoundCanPlay(entry->clip, entry->volume, loop);
}

void GameSceneSound::StopSound(EGameSceneSound sound) {
  if (!SoundOptionOn()) return;
  if (const SFXClip* entry = Entry(sound)) StopLoopSFX(entry->clip);
}

void GameSceneSound::OnDestroy() {
  if (sfxClipDict) {
    for (const auto& [sound, entry] : *sfxClipDict) StopLoopSFX(entry.clip);
  }
  // Cleared only if it refers to this object, so destroying one instance does not forget another.
  if (_instance.get() == this) _instance = nullptr;
}

}  // namespace quillmap
