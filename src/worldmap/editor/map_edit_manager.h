#pragma once
// The map editor: a nation's picture behind a grid of guide cells that the author switches
// on and off with the pointer and a few keys, written out as the nation's board file.
//
//   tap          a cell becomes no cell and no cell a cell
//   hold Z       every cell under the pointer becomes a cell (move to paint)
//   hold X       ... becomes no cell
//   hold A / S   the 11 x 11 / 3 x 3 block around the pointer becomes cells
//
// Load reads "Json/World/<name>" (and shows the nation's cover picture behind it, laid over
// the loaded cells: its shape's middle on theirs and its area matching theirs), New lays out
// an empty grid from the column, row and picture fields (asking first when the grid holds
// cells, which it would wipe), and Save writes "<name>.txt"
// into the Json/World folder of the assets the game was started with, positions without a
// cell as 'x' (so a fixed mine 'm' is saved as no cell, and the grid string always holds
// rows x cols characters). A name is only ever a nation key (ASCII letters and digits), so no
// typed name can reach a file outside that folder. The last name loaded is remembered in the
// settings store under "last_map_edit_name".
//
// Scene fields are filled by the scene assembly while the object is inactive.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/raw_map_data.h"
#include "engine/color.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/vector3.h"
#include "worldmap/editor/guide_tile_dict.h"

namespace engine {
class Camera;
class GameObject;
}

namespace ui {
class UILabel;
class UIPanel;
class UIScrollView;
class UITexture;
class UIWidget;
}  // namespace ui

namespace animation {
class CameraEffectController;
}

namespace quillmap {

class CustomMeshTile;
class EditorGridLines;
class EditorInputField;

class MapEditManager : public engine::Component {
 public:
  enum class EDragStatus : std::int32_t {
    Stopped = 0,
    Pinched = 1,
    Touched = 2,
    DragEnded = 3,  // never set
    TouchEnded = 4,
    Scroll = 5,
  };

  static constexpr const char* LAST_MAP_EDIT_NAME_KEY = "last_map_edit_name";
  static constexpr const char* DATA_SET_FOLDER = "World";
  // The picture behind the grid: the nation's cover, the shape the world map shows.
  static constexpr const char* PICTURE_FOLDER = "Texture/World/Cover/";
  static constexpr int GRID_RENDER_QUEUE = 2950;
  // Larger than any nation's board by far, small enough that a typo in the column field
  // cannot ask for a grid of billions of cells.
  static constexpr int MAX_GRID_SIDE = 256;
  // ZoomIn takes half a unit off the camera's size each time; below this the view would
  // collapse, so the magnify button stops here.
  static constexpr float MIN_CAMERA_SIZE = 0.25f;
  static constexpr float SCROLL_MARGIN = 80;
  static constexpr int KEEP_IN_VIEW_CELLS = 4;
  static const engine::Color guideColor;

  // Texts shown on screen (localisation keys).
  static constexpr const char* MESSAGE_LOADED = "ui_editor_msg_loaded";
  static constexpr const char* MESSAGE_LOAD_FAILED = "ui_editor_msg_load_failed";
  static constexpr const char* MESSAGE_SAVED = "ui_editor_msg_saved";
  static constexpr const char* MESSAGE_SAVE_FAILED = "ui_editor_msg_save_failed";
  static constexpr const char* MESSAGE_BAD_NAME = "ui_editor_msg_bad_name";
  static constexpr const char* MESSAGE_NEED_NUMBERS = "ui_editor_msg_need_numbers";
  static constexpr const char* MESSAGE_GRID_SIZE = "ui_editor_msg_grid_size";
  static constexpr const char* MESSAGE_NEW = "ui_editor_msg_new";
  static constexpr const char* MESSAGE_NEW_CONFIRM = "ui_editor_new_confirm";

  // The map being edited and its guide cells.
  RawMapData rawMapData;
  GuideTileDict tileDict;
  std::int32_t max_row = 0;
  std::int32_t max_col = 0;
  std::int32_t tileWidth = 16;
  std::int32_t tileHeight = 16;
  std::vector<GuideTile*> nowSeleectTileDict;
  // The colour each once-selected cell keeps in colour-map view, by its index in tileDict.
  std::unordered_map<int, engine::Color> currentTileColor;
  engine::Color uccColor{1, 1, 1, 1};
  bool isColorMap = false;

  // Scene.
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::Camera> mainCamera;  // none: the scene's main camera
  engine::Ref<ui::UIScrollView> scrollView;
  engine::Ref<ui::UIPanel> scrollviewPanel;
  engine::Ref<ui::UILabel> labelMapFile;
  engine::Ref<ui::UILabel> labelRows;
  engine::Ref<ui::UILabel> labelCols;
  engine::Ref<ui::UILabel> labelDifficulty;
  engine::Ref<ui::UILabel> labelBgImageFile;
  engine::Ref<ui::UILabel> labelTiles;
  engine::Ref<ui::UILabel> labelMessage;  // what the last button did, or why it did nothing
  engine::Ref<ui::UITexture> bgTexture;
  // An empty widget of the scroll panel around the grid, almost a whole view larger on every
  // side: the scroll view then lets the grid go anywhere that keeps KEEP_IN_VIEW_CELLS of it
  // in view, however small it is (a scroll view pins content smaller than its view to its
  // top-left corner).
  engine::Ref<ui::UIWidget> scrollBounds;
  engine::Ref<CustomMeshTile> cMesh;
  // The lines between the cells, kept one screen pixel thick.
  engine::Ref<EditorGridLines> gridLines;
  // Shown while New asks whether to wipe the cells on the grid; its buttons answer.
  engine::Ref<engine::GameObject> newConfirmObject;
  engine::Ref<animation::CameraEffectController> cameraEffectController;
  // The text fields over the labels; painting keys are ignored while one has the keyboard.
  std::vector<engine::Ref<EditorInputField>> inputFields;

  EDragStatus dStatus = EDragStatus::Stopped;
  float prevCameraSize = 1;
  float orignalScrollviewHeight = 0;

  // Bound to the editor's buttons.
  void OnLoadButtonClicked();
  void OnSaveButtonClicked();
  void OnNewButtonClicked();
  void OnMagnifyButtonClicked();
  void OnReduceButtonClicked();
  void OnNewConfirmButtonClicked();
  void OnNewCancelButtonClicked();
  bool IsAskingToWipe() const;
  // Whether any position of the grid is a cell (what New would wipe).
  bool HasCells() const;

  void CreateTiles();
  void CreateMeshTile();
  void SetTile(int x, int y);
  // Edits the cell under the pointer, as a tap's release (or a held painting key) does.
  void OnTouchEnded();
  void UpdateScrollRect();
  // The window changed shape: the clip height the scroll rectangle is measured from.
  void SetScrollviewHeight(float height);

  // The cell under a point in cMesh's local units (truncated toward zero, as the grid is
  // centred on the mesh); it may lie off the grid.
  engine::Vector2 LocalPointToCoords(const engine::Vector3& local) const;
  // The grid as Save writes it, for rows x cols of the given size: 'o' a cell, 'x' anything
  // else (positions without a guide cell included, so the string is always rows x cols long).
  std::string BuildRawTileData(int cols, int rows) const;
  bool IsTyping() const;
  // Where Save puts a map of that name.
  std::string SavePath(const std::string& nationKey) const;
  const std::string& lastMessage() const { return lastMessage_; }

  // ASCII letters and digits, 1 to 64 of them: a nation key, and so a safe file name.
  static bool IsPlainNationKey(std::string_view name);
  // A whole number, optionally signed, with nothing else around it but spaces.
  static std::optional<int> ParseWholeNumber(std::string_view text);

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Camera* MainCamera() const;
  bool AnyPaintKeyHeld() const;
  bool PointerOverUI() const;
  void OnTouchBegan();
  void HandleWheel();
  void ZoomInOneStep();
  void ZoomOutOneStep();
  void SetScrollViewEnabled(bool enabled);
  void ResetScrollPosition();
  void FitScrollBounds();
  void RememberMapName(const std::string& name);
  void ShowMessage(const std::string& key, const std::string& argument = {});
  void ShowPicture(const std::string& imageName, engine::Vector3 localPosition);
  void HidePicture();
  bool ShowsPicture() const;
  void FitPictureToGrid();
  // Lays the picture's shape over the grid's cells; false when there are none to match.
  bool FitPictureToCells();
  void KeepLinesOnePixel();
  void AskToWipe(bool ask);
  void ShowMapLabels();
  std::string LabelText(const engine::Ref<ui::UILabel>& label) const;
  void SetLabelText(const engine::Ref<ui::UILabel>& label, const std::string& text);
  // cols, rows and difficulty from their labels; none (with the reason on screen) when they
  // are not whole numbers or the grid is not one the editor can hold.
  struct GridSize {
    int cols;
    int rows;
    int difficulty;
  };
  std::optional<GridSize> ReadGridLabels();
  void LayOutNewGrid(const GridSize& size);
  bool WriteMapFile(const std::string& nationKey, const RawMapData& map);
  void PlayClick();

  engine::Vector3 touchPosition;
  int dragStartedId_ = -1;
  int dragFinishedId_ = -1;
  std::string lastMessage_;
};

}  // namespace quillmap
