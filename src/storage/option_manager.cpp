#include "storage/option_manager.h"

#include "engine/log.h"
#include "shell/game_manager.h"
#include "storage/utility.h"

namespace quillmap {

std::unique_ptr<OptionManager> OptionManager::_instance;

OptionManager& OptionManager::Instance() {
  if (!_instance) {
    // Kept before loading: the first save of the sound switch asks the music, which asks for
    // the options again, and must find these.
    _instance.reset(new OptionManager());
    _instance->Load();
  }
  return *_instance;
}

void OptionManager::DropInstance() {
  _instance.reset();
}

void OptionManager::Load() {
  LoadSwitch(sfxFileName, mSfx, [this] { SetSFX(true); });
  LoadSwitch(vibrateFileName, mVibrate, [this] { SetVibrate(true); });
  LoadSwitch(reviewWriteFileName, mReview, [this] { SetReview(false); });
  // Stays unstored until first switched, so a player who never touches it keeps the files of old.
  LoadSwitch(logicBoardFileName, mLogicBoard, [this] { mLogicBoard = false; });
}

void OptionManager::LoadSwitch(const std::string& key, bool& field,
                               const std::function<void()>& storeDefault) {
  if (!Utility::isValueStored(key)) {
    storeDefault();
    return;
  }
  try {
    field = Utility::loadValue<bool>(key);
    // An empty file was set aside as damaged: the switch is as if never stored.
    if (!Utility::isValueStored(key)) storeDefault();
  } catch (const SavedDataFormatError& failure) {
    // The switch keeps its default; the file is rewritten at its next change.
    engine::Log::Error("OptionManager: {} does not read ({}); the default is used", key,
                       failure.what());
  }
}

void OptionManager::SetSFX(bool value) {
  mSfx = value;
  Utility::saveValue(sfxFileName, value);
  GameManager* gameManager = GameManager::Instance();
  if (gameManager == nullptr) return;
  gameManager->OnOffBGM(value && !gameManager->isGameMode);
}

void OptionManager::SetVibrate(bool value) {
  mVibrate = value;
  Utility::saveValue(vibrateFileName, value);
}

void OptionManager::SetReview(bool value) {
  mReview = value;
  Utility::saveValue(reviewWriteFileName, value);
}

void OptionManager::SetLogicBoard(bool value) {
  mLogicBoard = value;
  Utility::saveValue(logicBoardFileName, value);
}

}  // namespace quillmap
