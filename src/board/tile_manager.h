#pragma once
// The board screen's controller: builds a nation's board from its map file, plays the moves
// of the rules (BoardRules: openings, cascades, marks, the protected first opening, the
// two-stage loss and the win) and turns what they did into sounds, effects, replay records
// and redraws, runs the clock, the modes and the buttons, the rewarded undo and hint, turns
// the pointer and touches into moves, scrolls and zooms the view, and redraws the cell mesh
// and the minimap.
//
// The class is split by concern over tile_manager.cpp (life, flow, modes, handlers, ads),
// tile_manager_rules.cpp (the moves and their effects, the win's times, the clock),
// tile_manager_undo.cpp (undo and hints), tile_manager_input.cpp (touches, mouse, camera),
// tile_manager_mesh.cpp (board mesh, minimap, reveal) and tile_manager_links.cpp (the calls
// into sound, ads, the loading overlay and the camera zoom).
//
// Scene fields are references the scene assembly fills; anything left empty is skipped (with
// a log line where a call would have gone). Popups and effects come from scene templates
// named by the *Template fields.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "board/board_key_cursor.h"
#include "board/board_rules.h"
#include "board/custom_mesh_tile.h"
#include "board/e_tile_mode.h"
#include "board/raw_map_data.h"
#include "board/tile.h"
#include "board/tile_dict.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/vector2.h"
#include "engine/vector3.h"
#include "replay/nation_replay_data.h"
#include "replay/replay_data_action_type.h"
#include "shell/board_view.h"
#include "shell/nation_info_data.h"
#include "shell/scene_singleton.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_progress_bar.h"
#include "worldmap/player_statistics.h"
#include "ui/ui_sprite.h"

namespace animation {
class CameraEffectController;
}  // namespace animation

namespace quillmap {

class Nation;
class Notification;
class ReplayData;
class ReplayManager;

// Handed to the success popup's "SetData" (sent by name to the popup's object).
struct SuccessPopupData {
  Nation* nation = nullptr;
  const RawMapData* rawMapData = nullptr;
  double currentTime = 0;
};

// The short notice shown on the world map when a board cannot be started; its object gets
// "SetMessage" with the localisation key.
struct BoardNoticeData {
  std::string localizationKey;
};

class TileManager : public SceneSingleton<TileManager>, public IBoardView {
 public:
  using ETileMode = quillmap::ETileMode;

  enum class EDragStatus : std::int32_t {
    Stopped = 0,
    Pinched = 1,
    Touched = 2,
    DragEnded = 3,
    TouchEnded = 4,
    Scroll = 5,
    LongTouched = 6,
  };

  // The sounds the board plays (the member names of the game's sound table).
  enum class BoardSound { ButtonClick, BlockClick, Flag, Explosion };

  static constexpr std::int32_t DEFAULT_LIMIT_REWARDAD = 2;
  static constexpr float DRAG_THRESHOLD_PIXELS = 20;
  static constexpr float LONG_PRESS_SECONDS = 0.25f;
  static constexpr float MIN_CAMERA_SIZE = 0.5f;
  static constexpr float ZOOM_BUTTON_STEPS = 50;
  static constexpr float SHAKE_STRENGTH = 50;
  static constexpr int QUIET_SHAKE_OPEN_COUNT = 30;
  static constexpr float OPEN_EFFECT_RADIUS = 10;
  static constexpr float ZOOM_SECONDS = 0.5f;
  static constexpr float TOUCH_RAY_LENGTH = 1000;
  static constexpr double UNDO_TIME_STEP = 0.001;
  static constexpr float HINT_SPIN_SECONDS = 2.5f;
  static constexpr int MINIMAP_HEIGHT = 190;
  static constexpr int REVEAL_KIND_COUNT = 4;
  static constexpr int BOARD_RENDER_QUEUE = 2950;

  inline static const std::string ZONE_REWARD_VIDEO = "RewardVideo";
  inline static const std::string ZONE_HINT_VIDEO = "HintVideo";
  inline static const std::string ZONE_RETRY_VIDEO = "RetryVideo";
  inline static const std::string SPRITE_FLAG_ON = "bt_flag_on";
  inline static const std::string SPRITE_FLAG_OFF = "bt_flag_off";
  inline static const std::string CLOCK_ZERO = "00:00:000";
  inline static const std::string MAP_MISSING_KEY = "ui_map_missing";
  inline static const std::string REPLAY_REFUSED_KEY = "ui_replay_refused";
  // Shown when a logic board could not be laid out in time and a normal board is played.
  inline static const std::string LOGIC_BOARD_FALLBACK_KEY = "ui_logic_board_fallback";

  TileManager();
  ~TileManager() override;

  // ---- Scene (filled by the scene assembly) ----
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<ui::UIPanel> scrollviewPanel;
  engine::Ref<engine::GameObject> popupParent;
  engine::Ref<ui::UISprite> flagModeButtonSprite;
  engine::Ref<ui::UILabel> mineCountLabel;
  engine::Ref<ui::UILabel> timerLabel;
  engine::Ref<ui::UILabel> nationNameLabel;
  engine::Ref<ui::UILabel> hintDescLabel;
  engine::Ref<ui::UIPanel> gameBgPanel;
  engine::Ref<ui::UIProgressBar> longClickBar;
  engine::Ref<engine::GameObject> hintButtonObject;
  engine::Ref<engine::GameObject> optionButtonObject;
  engine::Ref<engine::GameObject> flagButtonObject;
  engine::Ref<engine::GameObject> effectPanel;
  engine::Ref<engine::GameObject> uiEffectPanel;
  engine::Ref<animation::CameraEffectController> cameraEffectController;
  engine::Ref<CustomMeshTile> cMesh;
  engine::Ref<CustomMeshTile> cMeshNumber;
  engine::Ref<CustomMeshTile> cMeshMinimap;
  engine::Ref<ui::UISprite> minimapBgSprite;
  engine::Ref<ui::UISprite> minimapRangeSprite;
  engine::Ref<engine::GameObject> minimapPanel;

  // Template names (engine::Template registered in the scene).
  std::string successPopupTemplate = "SuccessPopup";
  std::string failPopupTemplate = "FailPopup";
  std::string undoChancePopupTemplate = "UndoChancePopup";
  std::string directUndoPopupTemplate = "DirectUndoPopup";
  std::string hintChancePopupTemplate = "HintChancePopup";
  std::string noAdPopupTemplate = "NoAdPopup";
  std::string pauseMenuPopupTemplate = "PauseMenuPopup";
  std::string boardSharePopupTemplate = "BoardSharePopup";
  std::string boardNoticePopupTemplate = "BoardNoticePopup";
  std::string touchEffectTemplate = "TouchEffect";
  std::string flagEffectTemplate = "FlagEffect";
  std::string undoPositionEffectTemplate = "UndoPositionEffect";
  std::string hintEffectTemplate = "HintEffect";
  std::string hintSpinEffectTemplate = "HintBeforeEffect";
  std::string openTileEffectTemplate = "TileOpenEffect";
  std::string tapToContinueCueTemplate = "TapToContinueCue";

  // ---- The game in play ----
  Nation* nation = nullptr;
  NationInfoData nationInfoData;
  RawMapData rawMapData;
  ETileMode tileMode = ETileMode::Normal;
  bool game_paused = false;
  std::uint64_t frameNo = 0;
  std::int32_t showRewardAdCount = 0;
  std::int32_t LIMIT_REWARDAD = DEFAULT_LIMIT_REWARDAD;
  engine::Ref<engine::GameObject> callerPopupObject;
  // The player's time in seconds.
  double timer = 0;
  // The game ended in a win (which result popup a tap on the ended board brings back).
  bool isSuccess = false;
  // This game's mines were laid out to clear without a guess (the option was on and the
  // layout was found in time).
  bool logicBoardInPlay = false;
  // Wall-clock budget of a logic board's layout at the first opening.
  double logicBoardBudgetSeconds = 1.0;

  // ---- Rules ----
  // The board's rules and state; the fields below read it under the names the scene code,
  // the state dump and the tests use.
  BoardRules rules;
  TileDict& tileDict = rules.Tiles();
  const std::vector<engine::Vector2>& mineList = rules.Mines();
  const std::int32_t& max_row = rules.RowsRef();
  const std::int32_t& max_col = rules.ColsRef();
  const std::int32_t& mine_count = rules.MineCountRef();
  // The cells the last opening looked at, in order, and how many it opened.
  const std::vector<engine::Vector2>& checkedCoordList = rules.LastMove().checked;
  const std::int32_t& openCoordsCount = rules.LastMove().cascadeOpenedCount;
  // The first opening is done (from then on the clock runs and a mine under a tap counts).
  const bool& firstTouch = rules.FirstOpeningDoneRef();
  // The cell actions the player made in this game (openings, openings around a number and
  // flags), for the game's efficiency.
  int playerClicks = 0;
  // The figures of the game just finished (3BV, clicks, clock), none before the first end.
  std::optional<FinishedGameFigures> lastGameFigures;
  // The cell cursor of keyboard play, shown from the first board key on.
  BoardKeyCursor keyCursor;
  engine::Ref<engine::GameObject> keyCursorMarker;
  const engine::Vector2& gameOverClickedCoord = rules.HitCell();

  // ---- Undo and hints ----
  std::vector<engine::Ref<engine::GameObject>> undoPositionEffectList;
  std::vector<engine::Ref<engine::GameObject>> hintEffectObjectList;

  // ---- Input and camera ----
  EDragStatus dStatus = EDragStatus::Stopped;
  engine::Vector3 originPosition;
  engine::Vector3 touchedPosition;
  float orthoZoomSpeed = 0.0075f;
  float minClickableCameraSize = 2;
  std::int32_t tileWidth = 70;
  std::int32_t tileHeight = 70;
  std::int32_t contents_offset_width = 600;
  std::int32_t contents_offset_height = 400;

  // ---- Mesh and minimap ----
  float minimapTileWidth = 0;
  float minimapTileHeight = 0;
  float minimapCameraOrthographicSize = 1;
  std::array<std::string, 256> combineKey;
  std::array<std::string, 256> combineValue;
  std::map<std::string, std::string> combineDict;

  // ---- Life ----
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // ---- Flow (IBoardView) ----
  void StartGame(Nation* nation, const NationInfoData& nationInfo) override;
  // The same with the map in hand (a map being edited, a test board) instead of the file.
  void StartGame(Nation* nation, const NationInfoData& nationInfo, RawMapData map);
  void UpdateGameMode() override;
  void ReStartGame(bool fromReplay);
  void ExitGame();
  void Init();
  static std::optional<RawMapData> LoadRawMapData(const std::string& fileName);

  // ---- Buttons and popups ----
  void OnFlagButtonClicked();
  void OnHintButtonClicked();
  void OnHintExitButtonClicked();
  void OnRestartButtonClicked();
  void OnChallengeButtonClicked();
  void OnSuccessButtonClicked();
  void OnWorldMapButtonClicked();
  void OnCancelUndoChance();
  void OnShowAdButtonClicked();
  void OnHintAdButtonClicked();
  void OnOptionButtonClicked();
  void OnResumeGame();
  void OnShareButtonClicked(engine::GameObject* callerPopup);
  // A result popup steps aside: it closes and the camera fits the whole finished board; a tap
  // on the board brings the popup back.
  void LookAtFinishedBoard(engine::GameObject* resultPopup);
  void OnMakeScreenShotCompleteButtonClicked();
  void OnShareCompleteButtonClicked();
  void OnMagnifyButtonClicked();
  void OnReduceButtonClicked();
  void ShowSuccessPopup();
  void ShowFailPopup();
  void ShowNoAdsAlertPopup(const std::string& position);
  // A tap on the board (or the restart button) in mode UndoChance.
  void ShowUndoOffer();
  // The board waits for a tap to go on (a mine was opened, or the game was given up) and
  // nothing covers it: the "Tap to continue" cue shows.
  bool WaitsForTapToContinue() const;
  // The cue while it is shown (nullptr when not).
  engine::GameObject* TapToContinueCueObject() const { return tapToContinueCue_.get(); }

  // ---- Ads (bus messages) ----
  void On_AdsManager_Ads_WatchFinished(Notification& notification);
  void On_AdsManager_Ads_RequestFinished(Notification& notification);

  // ---- Rules ----
  void CreateTiles();
  void CreateMines();
  void CheckClickedTile(const engine::Vector2& coord);
  void SetFlagTile(const engine::Vector2& coord);
  void CheckGameSuccess();
  void GameOver(const engine::Vector2& clickedCoord);
  void GameSuccess();
  void UpdateMineCountUI();
  void CreateOpenTileEffect(const engine::Vector2& coords);
  void CreateFlagEffect(const engine::Vector2& coords);
  // Restarts the clock (a running one is stopped first).
  void StartTimer();
  void StopTimer();
  bool IsTimerRunning() const;
  // The player's time stands still: the pause menu is open, or a full-screen ad covers the
  // board (a phone pauses the game behind one). The clock and the frame counter both stop.
  bool PlayerTimeStopped() const;
  // "{0:D2}:{1:D2}:{2:D3}": minutes, seconds, thousandths.
  static std::string FormatClock(double seconds);

  Tile* FindTile(const engine::Vector2& coords) { return tileDict.Find(coords); }
  int FlagCount() const { return rules.FlagCount(); }
  int OpenCount() const { return rules.OpenCount(); }

  // ---- Undo and hints ----
  void RecordPrevTileState();
  void Undo();
  void OnExcuteUndo();
  void OnExcuteDirectUndo();
  void CreateUndoPositionEffect(const engine::Vector2& coords);
  void ClearUndoPositionEffect();
  void OnHintUI();
  void StartHintAnimation(const engine::Vector2& coords);

  // ---- Input and camera ----
  void HandleInput();
  // What a tap (or, with setFlag, a right click or a flag key) on a cell does, by pointer or
  // by key alike.
  void PlayCellAction(const engine::Vector2& coords, bool setFlag);
  void OnTouchBegan();
  void OnDrag();
  void OnTouchEnded();
  void OnPinchZoom();
  void OnDragStarted();
  void OnDragFinished();
  void MoveAndUpdateScrollBoundary(const engine::Vector3& delta);
  engine::Vector2 ConvertPointToCoords(const engine::Vector2& point) const;
  engine::Vector3 ConvertCoordsToPoint(const engine::Vector2& coords) const;
  float GetFitCameraSize() const;
  // The visible area in UI units (the camera effect controller's, or the camera's own).
  float ViewWidth() const;
  float ViewHeight() const;
  // The top bar's height: 50 in landscape, 150 in portrait.
  float TopBarHeight() const;
  void StartShake(float strength);
  void StartQuietShake(float strength);
  void StartZoomIn(const engine::Vector3& point);
  void StartZoomOut(float delaySeconds);
  engine::Camera* MainCamera() const;
  float CameraSize() const;
  void SetCameraSize(float size);

  // ---- Mesh and minimap ----
  void CreateMeshTile();
  void CreateMinimapMeshTile();
  void InitMinimap();
  void UpdateMinimapRange();
  std::optional<std::string> GetNeighborTileIndexString(const engine::Vector2& originCoords) const;
  void StartRevealAnimation();
  bool IsRevealRunning() const;
  // The kind the next reveal plays, instead of a random one (tests, scripted runs).
  std::optional<int> forcedRevealKind;
  int lastRevealKind = -1;

  // ---- Replay playback (tile_manager_replay.cpp) ----
  // One playback step of the loaded recording; runs once per frame while it plays.
  void UpdateForReplay();
  // Plays the recording back on the board in play, from its first cell, with its own mines.
  // A recording that does not read or does not fit this board is refused: the board stays as
  // it was, the reason is logged and a short notice shown. "" when it plays, else the reason.
  std::string StartReplay(const NationReplayData& recording);
  // Every recorded frame has been played, or the board reached its result.
  bool ReplayPlayedOut() const;
  // The board's last picture of a played-out replay. A recording that stops on a mine was a
  // game lost there (the player turned the undo down): the board shows that loss in full.
  void FinishPlayedOutReplay();

  // Support data for --dump-state.
  nlohmann::json DumpState() const;

  static const char* ModeName(ETileMode mode);
  static const char* StateName(ETileState state);

 private:
  // Rules.
  void RecordAction(const engine::Vector2& coords, ReplayDataActionType action);
  // The effects, sounds and records of an opening the rules carried out.
  void PlayOpening(const BoardMoveEvents& events);
  void ShowFirstStageLoss();
  void ShowFinalLoss();
  void PlaceOpenEffects(const BoardMoveEvents& events, const engine::Vector2& tapped);
  DrawNumber EngineDraw();
  void RecordClearTime();
  // With the logic board option on, lays out the mines from the first opening at first; the
  // cells to open besides it (a zero on every other island). Nothing when it is off, or the
  // layout failed (a notice says so and the mines stay as they were).
  std::vector<engine::Vector2> LayOutLogicBoardAt(const engine::Vector2& firstOpening);
  engine::Routine TimerRoutine();

  // A player's statistics (tile_manager_statistics.cpp).
  void CountPlayerClick();
  void RecordGameStarted();
  void RecordGameFinished(bool won);
  // The figures of the game as it ends, before the result popup shows them.
  void TakeGameFigures();
  void ShowGameFigures(engine::GameObject* popup) const;

  // Keyboard play (tile_manager_keys.cpp).
  void HandleBoardKeys();
  void MoveKeyCursor(int dx, int dy);
  void ShowKeyCursor();
  void KeepKeyCursorInView();
  void PressOnKeyCursor(bool setFlag);
  bool AnswerTapOnAStoppedBoard();
  // A new board: the cursor waits for the next key to show in its middle.
  void ForgetKeyCursor();

  // Flow.
  static bool IsPlayableMap(RawMapData& map, const std::string& nationName);
  void RefuseStart(const std::string& nationName);
  // The common part of a restart and of a replay's start: a fresh game on the same cells,
  // with new random mines, or the given ones.
  void ResetBoard(const std::vector<engine::Vector2>* recordedMines);
  void FitCamera();
  void ShowPlayButtons(bool shown);
  void RequestRewardAd(const std::string& zone);
  engine::GameObject* AddPopup(const std::string& templateName);
  // An effect from the pool under layer at localPosition, activated (which plays it) unless
  // the caller still has to set it up.
  engine::GameObject* TakeEffect(const std::string& templateName, engine::GameObject* layer,
                                 const engine::Vector3& localPosition, bool activate = true);
  void ReportMissingTemplate(const std::string& templateName);
  void UpdateTapToContinueCue();
  bool PopupOpen() const;
  void SetFlagButtonSprite(const std::string& spriteName);
  bool IsReplaying() const;
  bool InBoardMode() const;
  const std::string& NationKey() const { return nationInfoData.name; }

  // Outside services, each skipped when the scene lacks it.
  void PlaySound(BoardSound sound);
  bool AdIsReady(const std::string& zone);
  void AdShow(const std::string& zone);
  void AdLoad(const std::string& zone);
  int AdRetryCount() const;
  bool AdCoversBoard() const;
  void SetAdRetryCount(int count);
  void ShowLoadingOverlay(bool shown);
  void ZoomCameraTo(float size, float seconds);
  void SubscribeWatchFinished(bool subscribe);
  void SubscribeRequestFinished(bool subscribe);
  bool HasMessageBus() const;

  // Replay.
  void SaveReplay();
  std::string CheckReplayFitsBoard(const ReplayManager& replay) const;
  void PlayReplayAction(const ReplayData& action);
  bool ClockRanBeforeFirstOpening(const ReplayData& action) const;
  void RefuseReplay(const std::string& why);

  // Undo and hints.
  engine::Routine HintRoutine(engine::Vector2 coords);
  void ShowHintBanner(const char* key);
  void ShowHintControls(bool hintShown);
  // Takes the hint's results away and brings the game's controls back.
  void CloseHint();
  // The hint can be bought and used: a game in play, not waiting on a mine or ended.
  bool HintUsable() const;

  // Input and camera.
  bool PointerOverControl(engine::Vector3 pointer) const;
  // The cell under a screen point on the board, if any (hit point in world space).
  // While the board shakes, the cells are hit where they rest: the shake is a picture, and a
  // tap must land on the cell the player aimed at, not on the one shaken under the finger.
  std::optional<engine::Vector2> CellUnderPointer(const engine::Vector3& pointer,
                                                  float maxDistance,
                                                  engine::Vector3* hitPoint = nullptr);
  std::optional<engine::Vector2> CellUnderPointerAsPlaced(const engine::Vector3& pointer,
                                                          float maxDistance,
                                                          engine::Vector3* hitPoint) const;
  bool IsShaking() const;
  void HandleWheel();
  void ZoomBy(float sizeDelta);
  void PlaceTouchEffect(const engine::Vector3& pointer);
  void SetLongClickBar(float value, bool shown);
  void HideLongClickBar();
  void RedrawBoardAndMinimap();
  engine::Routine LongClickRoutine();
  engine::Routine ZoomInRoutine(engine::Vector3 point);
  engine::Routine ZoomOutRoutine(float delaySeconds);
  engine::Routine MovePanelTo(engine::Vector3 goal);
  engine::Routine ShakeRoutine(float strength, bool vibrate);
  void SetPanelLocalPosition(const engine::Vector3& position);
  engine::Vector3 PanelLocalPosition() const;

  // Mesh and minimap.
  // The sprite ids of one redraw of one mesh: every cell of a kind (state, number) draws the
  // same sprite, so its name is built and looked up once per redraw, not once per cell.
  struct SpriteIdCache {
    static constexpr int CELL_KINDS = 17;
    std::array<int, CELL_KINDS> cells;
    std::array<int, 256> outline;
    std::optional<float> cameraSize;
    ETileMode mode = ETileMode::Normal;
    bool minimap = false;
    SpriteIdCache() { cells.fill(-1); outline.fill(-1); }
  };
  // Lock 0, Open 1 to 9 by mine count and 10 on a mine, then Flag 11 up to GameOverMine 15.
  // Worked out without a branch on the state: a board's states are mixed, and a redraw asks
  // this for thousands of cells in a row.
  static int CellSpriteKind(const Tile& tile) {
    static constexpr std::array<int, 7> KIND_OF_STATE = {0, 1, 11, 12, 13, 14, 15};
    const auto state = static_cast<std::uint32_t>(tile.State());
    if (state >= KIND_OF_STATE.size()) return CELL_KINDS_UNKNOWN;
    const int openKind = tile.IsMine() ? 9 : std::clamp(tile.AroundMineCount(), 0, 8);
    return KIND_OF_STATE[state] + (tile.State() == ETileState::Open ? openKind : 0);
  }
  static constexpr int CELL_KINDS_UNKNOWN = 16;
  int CellSpriteId(CustomMeshTile& mesh, SpriteIdCache& cache, const Tile& tile) const {
    int& id = cache.cells[static_cast<std::size_t>(CellSpriteKind(tile))];
    if (id < 0) id = ResolveCellSprite(mesh, cache, tile);
    return id;
  }
  int OutlineSpriteId(CustomMeshTile& mesh, SpriteIdCache& cache, int pattern) const {
    int& id = cache.outline[static_cast<std::size_t>(pattern)];
    if (id < 0) id = mesh.SpriteId(outlineSpriteByPattern_[static_cast<std::size_t>(pattern)]);
    return id;
  }
  int ResolveCellSprite(CustomMeshTile& mesh, const SpriteIdCache& cache, const Tile& tile) const;
  SpriteIdCache BoardSpriteCache() const;
  void SetUpBoardMesh(CustomMeshTile& mesh) const;
  void AddBoardQuad(CustomMeshTile& mesh, SpriteIdCache& cache, int x, int y);
  int NeighbourPattern(int x, int y, int& corners) const;
  // The cells never change during a game, so neither does the outline: the pattern of every
  // position of the ringed grid (e * 16 + c, 0 for none) is worked out once per map.
  void RebuildOutlinePlan();
  int OutlinePattern(int x, int y) const;
  bool HasCell(int x, int y) const { return tileDict.IndexOf(x, y) >= 0; }
  void FinishBoardMesh();
  void PushEmptyNumberMesh();
  void ClearAllMeshes();
  engine::Routine RevealRoutine(int kind);

  engine::Ref<engine::GameObject> tapToContinueCue_;
  // Where the board panel rests while a shake moves it.
  engine::Vector3 shakeRestPosition_;
  bool watchSubscribed_ = false;
  bool requestSubscribed_ = false;
  bool longPressPrimaryDown_ = false;
  std::vector<std::uint8_t> outlinePlan_;  // (max_col + 2) x (max_row + 2), x outer
  // The positions a full redraw draws, in its order (x outer, y inner, from -1): a cell, or an
  // outline piece with its pattern. Worked out with the outline plan, for the cells it saw.
  struct PlannedQuad {
    float column;  // x + 1
    float row;     // y + 1
    int cell;      // index into tileDict, or -1 for an outline piece
    int pattern;   // e * 16 + c of an outline piece
  };
  std::vector<PlannedQuad> boardQuads_;
  int plannedCols_ = -1;
  int plannedRows_ = -1;
  int plannedCells_ = -1;
  bool BoardPlanFits() const {
    return plannedCols_ == max_col && plannedRows_ == max_row && plannedCells_ == tileDict.Count();
  }
  std::array<std::string, 256> outlineSpriteByPattern_;  // "grid_" + value, by e * 16 + c
  std::unordered_set<std::string> reportedTemplates_;
};

}  // namespace quillmap
