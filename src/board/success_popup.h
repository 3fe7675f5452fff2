#pragma once
// The popup of a won game: the game's time and the nation's best time in the clock's format,
// fireworks going off around the frame until it closes, and the world map and retry buttons.
// TileManager creates it and sends it "SetData" (a SuccessPopupData) right away.

#include <array>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector3.h"
#include "ui/ui_geometry.h"

namespace ui {
class UILabel;
}

namespace quillmap {

class ClearNationData;
class Nation;
class RawMapData;
class UserDataManager;

class SuccessPopup : public engine::Component {
 public:
  static constexpr float SHAKE_STRENGTH = 10;
  static constexpr double FIRST_FIREWORK_DELAY = 0.2;
  static constexpr float MIN_FIREWORK_INTERVAL = 0.3f;
  static constexpr float MAX_FIREWORK_INTERVAL = 0.7f;
  static constexpr float FIREWORK_SCALE = 0.5f;

  // Scene data.
  engine::Ref<engine::GameObject> popupObj;
  engine::Ref<ui::UILabel> labelCurrentTime;
  engine::Ref<ui::UILabel> labelBestTime;
  // "New best!", shown when the win is the nation's best time at the level.
  engine::Ref<ui::UILabel> labelNewBest;
  std::string fireworkTemplate = "SuccessFirework";
  engine::Ref<engine::GameObject> homeButtonObject;
  engine::Ref<engine::GameObject> retryButtonObject;
  engine::Ref<engine::GameObject> replayButtonObject;
  // Where fireworks go, (x min, x max, y min, y max) in the popup's units: left of the frame,
  // right of it, above it.
  std::array<ui::Vector4, 3> effectArea = {ui::Vector4{-400, -225, -180, 320}, ui::Vector4{225, 400, -180, 320},
                                           ui::Vector4{-225, 225, 220, 320}};

  Nation* _nation = nullptr;
  // The nation's key, whose clear record holds the best time (the board's game in play).
  std::string nationKey;
  bool isNewBest = false;

  void SetData(Nation* nation, const RawMapData* rawMapData, double currentTime);

  void OnWorldMapButtonClicked();
  void OnRestartButtonClicked();
  // Watches the game just won played back on the board.
  void OnReplayButtonClicked();
  // Hides the popup to look at the whole finished board; a tap on the board brings it back.
  void OnLookAtBoardButtonClicked();
  void CreateFireworkEffect(const engine::Vector3& targetPos);
  void Shake();

  // The best time shown beside a win of currentTime: the record's first time when it is
  // smaller, else the win's own.
  static double BestTime(double currentTime, const std::string& nationKey);
  // A win of currentTime beats the record (or is the first): the popup says "New best!".
  static bool IsNewBest(double currentTime, const std::string& nationKey);
  // The shake of a result popup's frame: pulses of strength, 10 weaker each, 0.1 s apart.
  static engine::Routine ShakeFrame(engine::Ref<engine::GameObject> frame, float strength);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static std::optional<ClearNationData> BestRecord(const UserDataManager& userData, const std::string& nationKey);
  engine::Routine FireworkRoutine();
  bool reportedMissingFirework_ = false;
};

}  // namespace quillmap
