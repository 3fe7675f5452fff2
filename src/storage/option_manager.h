#pragma once
// The player's three switches: sound (effects and music), vibration, and whether the store
// review has been written. Loaded on first use; every change is on disk before the setter
// returns.

#include <functional>
#include <memory>
#include <string>

namespace quillmap {

class OptionManager {
 public:
  static OptionManager& Instance();
  // Forgets the loaded options; the next Instance() loads them again from the store (after
  // the data folder changed, as between tests).
  static void DropInstance();

  bool SFX() const { return mSfx; }
  // Also switches the music: off stops it, on starts it unless the board is shown.
  void SetSFX(bool value);
  bool Vibrate() const { return mVibrate; }
  void SetVibrate(bool value);
  bool Review() const { return mReview; }
  void SetReview(bool value);
  // Boards laid out at the first opening so that they clear without a guess. Off until the
  // player turns it on; nothing is stored before that.
  bool LogicBoard() const { return mLogicBoard; }
  void SetLogicBoard(bool value);

  const std::string sfxFileName = "option_sfx_on_off";
  const std::string vibrateFileName = "option_vibrate_on_off";
  const std::string reviewWriteFileName = "review_Write";
  const std::string logicBoardFileName = "option_logic_board";

 private:
  OptionManager() = default;
  void Load();
  void LoadSwitch(const std::string& key, bool& field, const std::function<void()>& storeDefault);

  // The one instance. (The name of old, "__instance", is reserved in C++.)
  static std::unique_ptr<OptionManager> _instance;

  bool mSfx = true;
  bool mVibrate = true;
  bool mReview = false;
  bool mLogicBoard = false;
};

}  // namespace quillmap
