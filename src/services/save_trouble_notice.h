#pragma once
// Tells the player when their progress stops being saved (a full disk, an I/O error, a
// read-only folder, no data folder at all): a short localised toast, once per spell of
// failures. A new best time that could not be kept is worth a word; the store keeps trying
// on every later save, and once a key that failed has been saved again the next failure is
// told again.

#include "engine/component.h"

namespace quillmap {

class SaveTroubleNotice : public engine::Component {
 public:
  static constexpr const char* TITLE_KEY = "ui_save_failed_title";
  static constexpr const char* MESSAGE_KEY = "ui_save_failed";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  int shownCount() const { return shownCount_; }

 private:
  bool pending_ = false;
  int shownCount_ = 0;
};

}  // namespace quillmap
