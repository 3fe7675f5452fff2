#include "scenes/world_map_builder.h"

#include <algorithm>
#include <initializer_list>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "animation/camera_effect_controller.h"
#include "animation/effect_templates.h"
#include "engine/blur_effect.h"
#include "engine/box_collider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "engine/picture_tiles.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/texture2d.h"
#include "engine/texture_packer.h"
#include "engine/transform.h"
#include "scenes/scene_makers.h"
#include "scenes/scene_values.h"
#include "scenes/world_layout.h"
#include "scenes/world_map_screen_layout.h"
#include "services/game_scene_sound.h"
#include "shell/game_manager.h"
#include "ui/event_delegate.h"
#include "ui/ngui_tools.h"
#include "ui/ui_atlas.h"
#include "ui/ui_button.h"
#include "ui/ui_camera.h"
#include "ui/ui_font.h"
#include "ui/ui_label.h"
#include "ui/ui_panel.h"
#include "ui/ui_root.h"
#include "ui/ui_scroll_view.h"
#include "ui/ui_sprite.h"
#include "ui/ui_texture.h"
#include "ui/ui_widget.h"
#include "worldmap/continent_object.h"
#include "worldmap/map_water_suface_effect.h"
#include "worldmap/nation.h"
#include "worldmap/nation_finder_popup.h"
#include "worldmap/player_statistics_popup.h"
#include "worldmap/nation_info_ui.h"
#include "worldmap/nation_name_labels.h"
#include "worldmap/world_map_manager.h"
#include "worldmap/zone_object.h"

namespace scenes {
namespace {

namespace v = values;
using quillmap::WorldMapManager;
using Places = WorldMapScreenPlaces;
using Json = nlohmann::json;

// ---- Decoding pictures ahead, on worker threads ----

// The continents, and the nations whose pictures are mostly empty boxes (far islands), are
// drawn in tiles of this side, those over the sea left out: most of their boxes is sea.
constexpr int kTileSide = 32;

class PictureDecoder {
 public:
  // Meant for three phases: Want for each path, DecodeAll once, then Take. The resources and the
  // codec are held by reference and must outlive the decoder.
  PictureDecoder(engine::Resources& resources, engine::ImageCodec& codec, int threads)
      : resources_(resources), codec_(codec), threads_(threads) {}

  // What the workers make of a picture besides (or instead of) its pixels.
  enum class Keep {
    Whole,          // the picture
    Tiles,          // only the tiles that show anything (a continent); the picture goes
    Parts,          // the picture, in parts when it is mostly empty boxes (a nation's outline)
    PartsWithMask,  // the same, and its shape mask (a nation's shape)
  };

  void Want(const std::string& path, Keep keep = Keep::Whole) {
    if (path.empty() || index_.count(path) != 0) return;
    index_[path] = paths_.size();
    paths_.push_back(path);
    keeps_.push_back(keep);
  }

  // Forgets every picture asked for (and what is left of them).
  void Clear() {
    index_.clear();
    paths_.clear();
    keeps_.clear();
    images_.clear();
    masks_.clear();
    tiles_.clear();
    gathered_.clear();
  }

  // Reads the files here (the resource paths are checked on this thread), decodes them on
  // the workers.
  void DecodeAll() {
    const size_t count = paths_.size();
    bytes_.assign(count, {});
    images_.assign(count, {});
    masks_.assign(count, {});
    tiles_.assign(count, {});
    gathered_.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
      if (resources_.Exists(paths_[i])) bytes_[i] = resources_.LoadBytes(paths_[i]);
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i = next++; i < count; i = next++) {
        if (bytes_[i].empty()) continue;
        std::string error;
        engine::PixelImage image;
        if (codec_.Decode(bytes_[i], image, error) && !image.Empty()) KeepWhatIsNeeded(i, std::move(image));
        std::vector<std::uint8_t>().swap(bytes_[i]);
      }
    };
    const int workers = std::clamp(threads_, 1, static_cast<int>(std::max<size_t>(count, 1)));
    std::vector<std::thread> pool;
    for (int i = 1; i < workers; ++i) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
  }

  // The decoded texture, or nullptr (logged) when the file is missing or broken.
  std::shared_ptr<engine::Texture2D> Take(const std::string& path) {
    const auto found = index_.find(path);
    if (found == index_.end()) return nullptr;
    engine::PixelImage& image = images_[found->second];
    Gathered& gathered = gathered_[found->second];
    std::shared_ptr<engine::Texture2D> texture;
    if (!gathered.parts.parts.empty()) {
      texture = engine::Texture2D::FromParts(gathered.width, gathered.height, std::move(gathered.parts));
      gathered = {};
    } else if (!image.Empty()) {
      texture = engine::Texture2D::FromImage(std::move(image));
      image = {};
    }
    if (!texture || texture->width() == 0) {
      engine::Log::Warning("WorldMap: no picture '{}'", path);
      return nullptr;
    }
    texture->name = path.substr(path.find_last_of('/') + 1);
    return texture;
  }

  // The tiles of a picture asked for in tiles; none (logged) when it is missing or broken.
  engine::PictureTiles TakeTiles(const std::string& path) {
    const auto found = index_.find(path);
    if (found == index_.end()) return {};
    if (tiles_[found->second].width == 0) engine::Log::Warning("WorldMap: no picture '{}'", path);
    return std::exchange(tiles_[found->second], {});
  }

  // The mask made with a picture asked for with one; empty otherwise.
  quillmap::ShapeMask TakeMask(const std::string& path) {
    const auto found = index_.find(path);
    if (found == index_.end()) return {};
    return std::exchange(masks_[found->second], {});
  }

 private:
  struct Gathered {
    int width = 0, height = 0;
    engine::PictureParts parts;
  };

  // On a worker: what is kept of picture i.
  void KeepWhatIsNeeded(size_t i, engine::PixelImage image) {
    const Keep keep = keeps_[i];
    if (keep == Keep::Tiles) {
      tiles_[i] = engine::CutIntoTiles(image, kTileSide);
      return;
    }
    if (keep == Keep::PartsWithMask) masks_[i] = quillmap::ShapeMask::FromImage(image);
    if (keep == Keep::Parts || keep == Keep::PartsWithMask) {
      engine::PictureTiles tiles = engine::CutIntoTiles(image, kTileSide);
      size_t kept = 0;
      for (const engine::PictureTile& tile : tiles.tiles) {
        kept += static_cast<size_t>(tile.place.width) * static_cast<size_t>(tile.place.height);
      }
      // In parts only when that saves something: every part costs a quad and a frame.
      const size_t whole = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
      if (!tiles.tiles.empty() && kept * 10 <= whole * 9) {
        gathered_[i] = {image.width, image.height, engine::GatherTiles(std::move(tiles))};
        return;
      }
    }
    images_[i] = std::move(image);
  }

  engine::Resources& resources_;
  engine::ImageCodec& codec_;
  int threads_;
  std::map<std::string, size_t> index_;
  std::vector<std::string> paths_;
  std::vector<std::vector<std::uint8_t>> bytes_;
  std::vector<engine::PixelImage> images_;
  std::vector<Keep> keeps_;
  std::vector<quillmap::ShapeMask> masks_;
  std::vector<engine::PictureTiles> tiles_;
  std::vector<Gathered> gathered_;
};

// The side of the pages the map's small pictures are packed into: the largest texture the
// game decodes (a renderer that allows less is asked).
constexpr int kPageSide = 4096;

// Pictures of the map that are only ever drawn: their pixels go once the renderer has its copy.
// (A nation's shape is picked by its mask, made from its pixels before they go.)
std::shared_ptr<engine::Texture2D> DrawnOnly(std::shared_ptr<engine::Texture2D> picture) {
  // Null passes through, so the result of Take can go straight to a widget even when the picture
  // failed to load.
  if (picture) picture->MarkNoLongerReadable();
  return picture;
}

// The same, handed to the renderer at once: no frame stops to upload it on its first draw.
std::shared_ptr<engine::Texture2D> Uploaded(engine::Renderer& renderer, std::shared_ptr<engine::Texture2D> picture) {
  if (picture) DrawnOnly(picture)->GetHandle(renderer);
  return picture;
}

// The pictures decoded on the workers were let go on this thread, in pieces too small to go
// back to the system by themselves (engine.cpp): they would stay in the workers' heaps.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

int DecodeThreads(int asked) {
  // A positive request is used as it is, even above 8. Otherwise the core count is held between 1
  // and 8; hardware_concurrency may return 0 when it cannot tell, and that becomes 1.
  if (asked > 0) return asked;
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(cores), 1, 8);
}

// ---- Look ----

const engine::Color kContinentLand = engine::Color::FromHex("E8DCC0");
const engine::Color kContinentLine = engine::Color::FromHex("6B5238");
const engine::Color kIntroBackTint = engine::Color::FromHex("F4EAD2");
const engine::Color kZoneLabel{1, 1, 1, 0.6f};
const engine::Color kWater{1, 1, 1, 0.10f};
const engine::Color kInk = engine::Color::FromHex("4A3826");
const engine::Color kPaper = engine::Color::FromHex("FBF4E4");
const engine::Color kDim{0, 0, 0, 0.2f};
const engine::Color kPlainOcean = engine::Color::FromHex("4A7FA8");

// A small opaque white picture, so that a widget drawing it shows as a flat area of the widget's
// own colour.
std::shared_ptr<engine::Texture2D> WhiteTexture() {
  auto texture = engine::Texture2D::Create(2, 2);
  texture->SetPixels32(std::vector<engine::Color32>(4, engine::Color32{255, 255, 255, 255}));
  return texture;
}

// Depths inside the map's panel: ocean, water, continents, intro backdrop, nations,
// outlines, labels.
constexpr int kOceanDepth = 0;
constexpr int kWaterDepth = 1;
constexpr int kContinentAreaDepth = 2;
constexpr int kContinentEdgeDepth = 3;
constexpr int kIntroBackDepth = 4;
constexpr int kNationDepth = 5;
constexpr int kZoneLabelDepth = 12;
constexpr int kZoneFontSize = 34;
// The ocean picture keeps a dark frame this many map units tall above and below the sea.
constexpr int kOceanFrame = 24;

// Shared by the map's panel and the logo's, whose depths of 0 and 1 then order the two. The other
// panels take the UI queue by default.
constexpr int kMapPanelQueue = 2000;
constexpr int kLogoPanelDepth = 1;
// Depths of the panels on the UI layer: the nation panel lies over the controls, and the touch
// effects lie over both.
constexpr int kControlsDepth = 50;
constexpr int kInfoDepth = 60;
constexpr int kTouchEffectDepth = 70;
// The logo over the map, in map units (it rises with the map's speed).
constexpr int kLogoWidth = 2200;
constexpr int kLogoHeight = 688;

// Patches of light drifting over the ocean: (x, y, width, height) in map units.
struct WaterPatch {
  float x, y;
  int width, height;
};
constexpr WaterPatch kWaterPatches[] = {
    {-1700, -250, 900, 420}, {-1450, 650, 700, 320}, {-250, -700, 800, 360}, {-600, 150, 500, 260},
    {1400, -600, 900, 400},  {1900, 150, 600, 300},  {600, -900, 700, 300},  {-1900, -800, 700, 320},
};

class WorldMapBuilder {
 public:
  // Reads the layer numbers once and sets up the decoder, but makes no scene objects; that begins
  // in Build. The object serves a single Build, since result_, the decoder and the picture lists
  // are used up by it.
  WorldMapBuilder(engine::Scene& scene, const WorldMapBuildInputs& in)
      : scene_(scene),
        in_(in),
        uiLayer_(engine::LayerMask::NameToLayer(v::kUiLayerName)),
        worldLayer_(engine::LayerMask::NameToLayer(v::kWorldLayerName)),
        decoder_(scene.engine().resources(), scene.engine().platform().images(), DecodeThreads(in.decodeThreads)) {}

  WorldMapBuildResult Build() {
    LoadLayout();
    PrepareManager();
    // Every picture is decoded in one pass over the workers (two passes left them idle while
    // the largest ground picture finished); then the ground (ocean, intro backdrop,
    // continents) is packed and handed to the renderer, then the nations, whose pictures
    // wait meanwhile in their compact parts.
    WantGround();
    WantNations();
    decoder_.DecodeAll();
    BuildMapPanel();
    BuildOcean();
    BuildContinents();
    PackPictures({{"Continent areas", &paged_.continentAreas, 0}, {"Continent lines", &paged_.continentEdges, 0}});
    BuildNations();
    PackPictures({{"Nation shapes", &paged_.shapes, 2}, {"Nation outlines", &paged_.outlines, 2}});
    BuildZoneLabels();
    BuildNationNames();
    BuildLogo();
    BuildControls();
    BuildNationInfo();
    BuildTouchEffects();
    FinishManager();
    return result_;
  }

 private:
  // ---- Reading ----

  void LoadLayout() {
    // On failure the build goes on with an empty layout at the default size, so the sea, the
    // controls and the panels still appear. The caller can tell from layoutLoaded staying unset.
    const std::optional<std::string> text = scene_.engine().resources().TryLoadText(in_.layoutPath);
    if (!text || !ParseLayout(*text, world_)) {
      engine::Log::Error("WorldMap: the world layout '{}' could not be read; the map is empty", in_.layoutPath);
      return;
    }
    result_.layoutLoaded = true;
  }

  // A table passed in wins over the game manager's. With neither, this is null and every nation of
  // the layout is skipped.
  const std::map<std::string, quillmap::NationInfoData>* Table() const {
    if (in_.nationTable != nullptr) return in_.nationTable;
    const quillmap::GameManager* game = quillmap::GameManager::Instance();
    return game != nullptr ? &game->nationInfoDataDic : nullptr;
  }

  // Kind "Cover" and key K in folder F give Texture/F/Cover/K. DecodePictures and BuildNation must
  // both build the path here, because the exact string is the decoder's lookup key.
  std::string NationPath(const char* kind, const std::string& key) const {
    return "Texture/" + in_.dataSetFolder + "/" + kind + "/" + key;
  }

  void WantGround() {
    decoder_.Clear();
    decoder_.Want(world_.ocean.texture);
    // The land behind the intro, blurred: mostly empty over the oceans.
    decoder_.Want(world_.introBack.texture, PictureDecoder::Keep::Parts);
    for (const ContinentEntry& continent : world_.continents) {
      decoder_.Want(continent.area.texture, PictureDecoder::Keep::Tiles);
      decoder_.Want(continent.edge.texture, PictureDecoder::Keep::Tiles);
    }
  }

  void WantNations() {
    const auto* table = Table();
    for (const ZoneEntry& zone : world_.zones) {
      for (const NationEntry& nation : zone.nations) {
        if (table == nullptr || table->count(nation.name) == 0) continue;
        decoder_.Want(NationPath("Cover", nation.name), PictureDecoder::Keep::PartsWithMask);
        decoder_.Want(NationPath("Edge", nation.name), PictureDecoder::Keep::Parts);
      }
    }
  }

  // ---- Small makers ----

  engine::GameObject* Object(engine::GameObject* parent, const std::string& name, int layer, engine::Vector3 at = {}) {
    return MakeObject(scene_, parent, name, layer, at);
  }

  ui::UIPanel* Panel(engine::GameObject* object, int depth, int queue = v::kUiQueue) {
    return AddPanel(object, depth, queue);
  }

  // The new object takes its parent's layer, so a picture is on the map's layer or the UI's
  // according to what it hangs from. The image may be null: the nation panel's two pictures begin
  // that way, and the ocean does when its file is missing.
  ui::UITexture* Texture(engine::GameObject* parent, const std::string& name, std::shared_ptr<engine::Texture2D> image,
                         engine::Vector3 at, int width, int height, int depth) {
    auto* texture = Object(parent, name, parent->layer(), at)->AddComponent<ui::UITexture>();
    texture->SetMainTexture(std::move(image));
    texture->SetDimensions(width, height);
    texture->SetDepth(depth);
    return texture;
  }

  ui::UISprite* Sprite(engine::GameObject* parent, const std::string& name, const std::string& spriteName, int depth,
                       bool sliced = false) {
    return MakeSprite(scene_, in_.uiAtlas, parent, name, spriteName, depth, sliced);
  }

  ui::UILabel* Label(engine::GameObject* parent, const std::string& name, int fontSize, const engine::Color& colour,
                     int depth, bool bold = false) {
    return MakeLabel(scene_, parent, name, fontSize, colour, depth, bold);
  }

  // Makes a sprite clickable. Given a normal name, the button also gets a pressed sprite:
  // "ui_button_green" pairs with "ui_button_green_pressed". Without one, as for the sound and
  // vibration buttons, no sprite names are set on the button.
  void Clickable(ui::UISprite* face, std::function<void()> onClick, const std::string& normal = "") {
    face->gameObject()->AddComponent<engine::BoxCollider>();
    auto* button = face->gameObject()->AddComponent<ui::UIButton>();
    button->hover = v::kButtonHover;
    button->pressed = v::kButtonPressed;
    if (!normal.empty()) {
      button->normalSprite = normal;
      button->pressedSprite = normal + "_pressed";
    }
    button->onClick.push_back(ui::EventDelegate(std::move(onClick)));
  }

  // Puts the face at depth 2 and the icon at 3 within the parent's panel. Over a higher backdrop
  // the caller has to raise both, as the nation panel's close button does. An empty icon name
  // leaves a bare face.
  ui::UISprite* RoundButton(engine::GameObject* parent, const std::string& name, const std::string& colour,
                            const std::string& icon, std::function<void()> onClick, WidgetPlace Places::*place) {
    ui::UISprite* face = Sprite(parent, name, "ui_button_round_" + colour, 2);
    Clickable(face, std::move(onClick), "ui_button_round_" + colour);
    layout_->Place(face, place);
    if (!icon.empty()) {
      ui::UISprite* glyph = Sprite(face->gameObject(), "Icon", icon, 3);
      glyph->SetDimensions(48, 48);
      icons_.push_back(glyph);
    }
    return face;
  }

  // Opens the list of every nation under the map's popups.
  std::function<void()> OpenNationFinder() {
    return [map = engine::Ref<WorldMapManager>(manager_)] {
      WorldMapManager* target = map.get();
      if (target == nullptr || target->bPlayAni || !target->popupParent) return;
      if (auto* sounds = quillmap::GameSceneSound::Instance()) sounds->PlaySound(quillmap::EGameSceneSound::ButtonClick);
      ui::NGUITools::AddChildFromTemplate(target->popupParent.get(), quillmap::NationFinderPopup::TEMPLATE_NAME);
    };
  }

  std::function<void()> OpenStatistics() {
    return [map = engine::Ref<WorldMapManager>(manager_)] {
      WorldMapManager* target = map.get();
      if (target == nullptr || target->bPlayAni || !target->popupParent) return;
      if (auto* sounds = quillmap::GameSceneSound::Instance()) sounds->PlaySound(quillmap::EGameSceneSound::ButtonClick);
      ui::NGUITools::AddChildFromTemplate(target->popupParent.get(), quillmap::PlayerStatisticsPopup::TEMPLATE_NAME);
    };
  }

  // A click that reaches the world map controller while it lives.
  std::function<void()> OnMap(void (WorldMapManager::*handler)()) {
    // A button may outlive the manager, so the click goes through a Ref and does nothing once the
    // manager is gone. manager_ is read when the closure is made, which is why PrepareManager has
    // to run before any button is built.
    return [map = engine::Ref<WorldMapManager>(manager_), handler] {
      if (WorldMapManager* target = map.get()) (target->*handler)();
    };
  }

  // ---- The manager ----

  void PrepareManager() {
    manager_ = in_.manager;
    if (manager_ == nullptr) {
      engine::GameObject* object = scene_.CreateGameObject("WorldMap");
      // Switched off before the component is added, so the manager stays idle until FinishManager
      // has filled its fields and activates it.
      object->SetActive(false);
      manager_ = object->AddComponent<WorldMapManager>();
    }
    result_.manager = manager_;
    // The world map's controls are laid out with the window.
    layout_ = Object(in_.worldMapUI, "World Map Layout", uiLayer_)->AddComponent<WorldMapScreenLayout>();
    // Filled in before BuildMapPanel, which asks this layout for the visible area to size the
    // map's clipping.
    layout_->uiRoot = in_.uiRootComponent;
    layout_->cameraEffectController = in_.cameraEffects;
    layout_->worldMap = manager_;
    result_.layout = layout_;
  }

  // ---- The map on the main camera ----

  void BuildMapPanel() {
    // The main camera also hands drags on the map to its scroll view; its hits do not count
    // as the UI's.
    if (in_.mainCamera != nullptr && in_.mainCamera->GetComponent<ui::UICamera>() == nullptr) {
      auto* events = in_.mainCamera->gameObject()->AddComponent<ui::UICamera>();
      events->eventReceiverMask = 1 << worldLayer_;
      events->consumesPointer = false;
    }
    engine::GameObject* scroll = Object(in_.worldMapUI, "World Map Scroll View", worldLayer_);
    scrollPanel_ = Panel(scroll, 0, kMapPanelQueue);
    scrollPanel_->SetClipping(ui::UIPanel::Clipping::SoftClip);
    const float height = layout_->VisibleArea().y;
    const float width = layout_->VisibleArea().x;
    scrollPanel_->SetBaseClipRegion({0, 0, width, height});
    scrollView_ = scroll->AddComponent<ui::UIScrollView>();
    scrollView_->movement = ui::UIScrollView::Movement::Unrestricted;
    scrollView_->dragEffect = ui::UIScrollView::DragEffect::MomentumAndSpring;
    scrollView_->restrictWithinPanel = true;

    worldmapWidget_ = Object(scroll, "World Map", worldLayer_)->AddComponent<ui::UIWidget>();
    worldmapWidget_->SetDimensions(world_.mapWidth, world_.mapHeight);
    // The map scrolls as far as its sea reaches: the drifting water and the labels near its
    // edges do not widen it, and the ocean picture's dark frame above and below stays out.
    auto* sea = Object(scroll, "Scroll Bounds", worldLayer_)->AddComponent<ui::UIWidget>();
    sea->SetDimensions(world_.mapWidth, std::max(1, world_.mapHeight - 2 * kOceanFrame));
    scrollView_->boundsWidget = sea;

    const Picture& back = world_.introBack;
    worldBackWidget_ = Texture(scroll, "World Back", Uploaded(scene_.engine().renderer(), decoder_.Take(back.texture)), {back.x, back.y, 0},
                               back.width > 0 ? back.width : world_.mapWidth,
                               back.height > 0 ? back.height : world_.mapHeight, kIntroBackDepth);
    worldBackWidget_->SetColor(kIntroBackTint);
    worldBackWidget_->gameObject()->SetActive(false);

    engine::GameObject* parent = Object(scroll, "worldMapParent", worldLayer_);
    parent->AddComponent<ui::UIWidget>()->SetDimensions(world_.mapWidth, world_.mapHeight);
    worldMapParent_ = parent;
    result_.worldMapParent = parent;
    // Outlines of every nation go under this one widget (found by name by the nations).
    worldEdge_ = Object(parent, "WorldEdge", worldLayer_)->AddComponent<ui::UIWidget>();
    worldEdge_->SetDimensions(0, 0);
  }

  void BuildOcean() {
    const Picture& ocean = world_.ocean;
    const int width = ocean.width > 0 ? ocean.width : world_.mapWidth;
    const int height = ocean.height > 0 ? ocean.height : world_.mapHeight;
    ui::UITexture* sea = Texture(worldmapWidget_->gameObject(), "Ocean", Uploaded(scene_.engine().renderer(), decoder_.Take(ocean.texture)),
                                 {ocean.x, ocean.y, 0}, width, height, kOceanDepth);
    if (!sea->mainTexture()) {
      // Without its picture the ocean is a plain sea of the picture's middle tone.
      sea->SetMainTexture(WhiteTexture());
      sea->SetColor(kPlainOcean);
    }
    // A tap anywhere on the map meets the ocean first; drags on it scroll the map.
    sea->gameObject()->AddComponent<engine::BoxCollider>()->size = {static_cast<float>(width),
                                                                      static_cast<float>(height), 0};
    engine::GameObject* water = Object(worldmapWidget_->gameObject(), "Water", worldLayer_);
    int index = 0;
    for (const WaterPatch& patch : kWaterPatches) {
      engine::GameObject* anchor = Object(water, "Water Anchor " + std::to_string(index), worldLayer_, {patch.x, patch.y, 0});
      ui::UISprite* glow = Sprite(anchor, "Water " + std::to_string(index++), "ui_glow", kWaterDepth);
      glow->SetDimensions(patch.width, patch.height);
      glow->SetColor(kWater);
      glow->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
      glow->gameObject()->AddComponent<quillmap::MapWaterSufaceEffect>();
    }
  }

  void BuildContinents() {
    engine::GameObject* parent = Object(worldmapWidget_->gameObject(), "continentParent", worldLayer_);
    result_.continentParent = parent;
    continentParent_ = parent;
    for (const ContinentEntry& entry : world_.continents) {
      // The pictures rest at (0, 40) once filled, so the object sits 40 below their place.
      engine::GameObject* object = Object(parent, entry.name, worldLayer_, {entry.x, entry.y - 40, 0});
      object->SetActive(false);
      auto* continent = object->AddComponent<quillmap::ContinentObject>();
      continent->continentName = entry.name;
      ui::UIWidget* area = TiledPicture(object, "Area", decoder_.TakeTiles(entry.area.texture), entry.area,
                                        kContinentAreaDepth, kContinentLand, paged_.continentAreas);
      ui::UIWidget* edge = TiledPicture(object, "Edge", decoder_.TakeTiles(entry.edge.texture), entry.edge,
                                        kContinentEdgeDepth, kContinentLine, paged_.continentEdges);
      continent->areaWidget = area;
      continent->areaEdgeWidget = edge;
      object->SetActive(true);
    }
  }

  // A widget at (0, 40) holding the picture's tiles; the tiles take the colour, the widget
  // carries the alpha and the place. The tiles are added to `drawn`, in the order drawn.
  ui::UIWidget* TiledPicture(engine::GameObject* parent, const std::string& name, engine::PictureTiles picture,
                             const Picture& place, int depth, const engine::Color& colour,
                             std::vector<std::shared_ptr<engine::Texture2D>>& drawn) {
    auto* holder = Object(parent, name, parent->layer(), {0, 40, 0})->AddComponent<ui::UIWidget>();
    holder->SetDimensions(place.width, place.height);
    if (picture.width <= 0 || picture.height <= 0) return holder;
    // A picture may be stored smaller than it is drawn (the largest at half size).
    const float scaleX = static_cast<float>(place.width) / static_cast<float>(picture.width);
    const float scaleY = static_cast<float>(place.height) / static_cast<float>(picture.height);
    const float halfWidth = static_cast<float>(picture.width) / 2;
    const float halfHeight = static_cast<float>(picture.height) / 2;
    for (engine::PictureTile& cut : picture.tiles) {
      const engine::IntRect& at = cut.place;
      const engine::Vector3 centre{(static_cast<float>(at.x) + static_cast<float>(at.width) / 2 - halfWidth) * scaleX,
                                   (halfHeight - static_cast<float>(at.y) - static_cast<float>(at.height) / 2) * scaleY, 0};
      const engine::Rect inner = cut.innerUv();
      drawn.push_back(DrawnOnly(engine::Texture2D::FromImage(std::move(cut.pixels))));
      ui::UITexture* tile = Texture(holder->gameObject(), "Tile", drawn.back(), centre,
                                    static_cast<int>(std::lround(static_cast<float>(at.width) * scaleX)),
                                    static_cast<int>(std::lround(static_cast<float>(at.height) * scaleY)), depth);
      tile->SetUVRect(inner);
      tile->SetColor(colour);
    }
    return holder;
  }

  void BuildNations() {
    const auto* table = Table();
    for (const ZoneEntry& zone : world_.zones) {
      // Groups sit at the map's origin, so a nation's local position is its place on the map
      // (its outline is put at the same local position under "WorldEdge").
      engine::GameObject* group = Object(worldMapParent_, zone.zone.empty() ? "Zone" : zone.zone, worldLayer_);
      for (const NationEntry& entry : zone.nations) BuildNation(group, entry, table);
    }
  }

  void BuildNation(engine::GameObject* group, const NationEntry& entry,
                   const std::map<std::string, quillmap::NationInfoData>* table) {
    if (table == nullptr || table->count(entry.name) == 0) {
      Skip(entry.name, "it has no row in the nation table");
      return;
    }
    std::shared_ptr<engine::Texture2D> cover = decoder_.Take(NationPath("Cover", entry.name));
    if (!cover) {
      Skip(entry.name, "its shape picture is missing");
      return;
    }
    quillmap::ShapeMask mask = decoder_.TakeMask(NationPath("Cover", entry.name));
    // The pick reads the mask: the shape's own pixels are needed only until the renderer has them.
    if (!mask.empty()) DrawnOnly(cover);
    std::shared_ptr<engine::Texture2D> edge = DrawnOnly(decoder_.Take(NationPath("Edge", entry.name)));
    engine::GameObject* object = Object(group, entry.name, worldLayer_, {entry.x, entry.y, 0});
    object->SetActive(false);
    // The pick reads the shape's pixels at the widget's size: the picture's own.
    auto* shape = object->AddComponent<ui::UITexture>();
    shape->SetDimensions(cover->width(), cover->height());
    shape->SetDepth(kNationDepth);
    shape->SetColor(quillmap::Nation::noClearColor);
    object->AddComponent<engine::BoxCollider>()->size = {static_cast<float>(cover->width()),
                                                         static_cast<float>(cover->height()), 0};
    auto* nation = object->AddComponent<quillmap::Nation>();
    paged_.shapes.push_back(cover);
    if (edge) paged_.outlines.push_back(edge);
    nation->preloadedCover = std::move(cover);
    nation->preloadedEdge = std::move(edge);
    nation->preloadedMask = std::move(mask);
    object->SetActive(true);
    ++result_.nationCount;
  }

  // A kind of picture drawn at one depth of the map, packed into pages of its own.
  struct PagedKind {
    const char* name;
    std::vector<std::shared_ptr<engine::Texture2D>>* pictures;
    int border;  // continent tiles bring a frame of their real neighbours and need none
  };

  // Each kind of picture drawn at one depth of the map (continent areas, continent lines,
  // nation shapes, outlines) shares pages, in the order drawn: the map then takes a draw or
  // two per kind instead of one per picture.
  void PackPictures(std::initializer_list<PagedKind> kinds) {
    const int limit = scene_.engine().renderer().MaxTextureSide();
    const int side = limit > 0 ? std::min(kPageSide, limit) : kPageSide;
    engine::Renderer& renderer = scene_.engine().renderer();
    // One kind at a time, its pages made on the renderer picture by picture: each picture's
    // pixels go as soon as the renderer has them, no page is ever whole here, and no frame
    // of the intro stops to upload a page on its first draw.
    for (const PagedKind& kind : kinds) {
      engine::TexturePacker packer({.pageSide = side, .border = kind.border, .name = kind.name});
      for (const std::shared_ptr<engine::Texture2D>& picture : *kind.pictures) packer.Add(picture);
      kind.pictures->clear();
      packer.FinishOnRenderer(renderer);  // the pictures hold their pages
    }
    ReturnFreedMemory();
  }

  // A nation left out does not fail the build: the log gives the reason and skippedNations gives
  // the caller the name.
  void Skip(const std::string& name, const char* why) {
    engine::Log::Warning("WorldMap: {} is left off the map: {}", name, why);
    result_.skippedNations.push_back(name);
  }

  void BuildZoneLabels() {
    engine::GameObject* labels = Object(worldMapParent_, "Zone Labels", worldLayer_);
    for (const ZoneEntry& zone : world_.zones) {
      if (zone.zone.empty()) continue;
      engine::GameObject* object = Object(labels, zone.zone, worldLayer_, {zone.labelX, zone.labelY, 0});
      ui::UILabel* label = Label(object, "Label", kZoneFontSize, kZoneLabel, kZoneLabelDepth, true);
      label->SetOverflowMethod(ui::UILabel::Overflow::ResizeFreely);
      // The zone's key names it in the data; the player reads its localised name.
      label->SetLocalizationKey("zone_" + zone.zone);
      // Keeps the data key next to the translated label, so the zone can still be identified
      // whatever language is shown.
      auto* marker = object->AddComponent<quillmap::ZoneObject>();
      marker->zoneName = zone.zone;
      marker->nameLabel = label;
    }
  }

  // The nations' names (zoomed in) and the zones' (from afar), placed by the zoom.
  void BuildNationNames() {
    engine::GameObject* object = Object(worldMapParent_, "Nation Names", worldLayer_);
    auto* names = object->AddComponent<quillmap::NationNameLabels>();
    names->worldMap = manager_;
    names->labelParent = object;
    names->atlas = in_.uiAtlas;
  }

  void BuildLogo() {
    // Its own panel, outside the scroll view: the logo leaves through the top in the intro
    // and must not widen the map's scroll bounds.
    engine::GameObject* panel = Object(in_.worldMapUI, "Logo Panel", worldLayer_);
    Panel(panel, kLogoPanelDepth, kMapPanelQueue);
    // Loaded here directly, without the decoder, and not added to any packed kind, so the logo
    // stays a texture of its own.
    std::shared_ptr<engine::Texture2D> logo = scene_.engine().resources().LoadTexture("Texture/UI/Logo");
    ui::UITexture* picture = Texture(panel, "Logo", std::move(logo), {0, 0, 0}, kLogoWidth, kLogoHeight, 0);
    logoObject_ = picture->gameObject();
  }

  // ---- The map's controls (UI camera) ----

  void BuildControls() {
    engine::GameObject* root = Object(in_.worldMapUI, "worldMapUi", uiLayer_);
    controls_ = Panel(root, kControlsDepth);

    RoundButton(root, "Option Button", "paper", "icon_option", OnMap(&WorldMapManager::OnOptionButtonClicked),
                &Places::optionButton);
    ui::UISprite* menuBack = Sprite(root, "Option Quick Menu", "ui_panel_inset", 0, true);
    layout_->Place(menuBack, &Places::quickMenuBack);
    menuBack_ = menuBack->gameObject();
    sfxSprite_ = Sprite(root, "Sfx Button", "bt_main_soundon", 2);
    Clickable(sfxSprite_, OnMap(&WorldMapManager::OnSfxButtonClicked));
    layout_->Place(sfxSprite_, &Places::sfxButton);
    vibrateSprite_ = Sprite(root, "Vibrate Button", "bt_main_viveon", 2);
    Clickable(vibrateSprite_, OnMap(&WorldMapManager::OnVibrateButtonClicked));
    layout_->Place(vibrateSprite_, &Places::vibrateButton);
    fullscreen_ = RoundButton(root, "Full Screen Button", "paper", "icon_fullscreen",
                              OnMap(&WorldMapManager::OnFullScreenButtonClicked), &Places::fullscreenButton)
                      ->gameObject();
    language_ = RoundButton(root, "Language Button", "paper", "icon_language",
                            OnMap(&WorldMapManager::OnLanguageButtonClicked), &Places::languageButton)
                    ->gameObject();

    engine::GameObject* ready = Object(root, "gameReadyUIObject", uiLayer_);
    gameReady_ = ready;
    ui::UISprite* level = RoundButton(ready, "Level Select Button", "yellow", "icon_level",
                                      OnMap(&WorldMapManager::OnLevelSelectButtonClicked), &Places::levelButton);
    ui::UISprite* mark = Sprite(root, "New Mark", "ui_new_badge", 5);
    layout_->Place(mark, &Places::newMark);
    newMark_ = mark->gameObject();
    newMark_->SetActive(false);
    (void)level;
    RoundButton(ready, "How To Play Button", "paper", "icon_help", OnMap(&WorldMapManager::OnHowToPlayButtonClicked),
                &Places::howToPlayButton);
    share_ = RoundButton(root, "Share Button", "blue", "icon_share", OnMap(&WorldMapManager::OnShareButtonClicked),
                         &Places::shareButton)
                 ->gameObject();

    RoundButton(ready, "Find Nation Button", "paper", "icon_magnifier", OpenNationFinder(),
                &Places::findNationButton);
    RoundButton(ready, "Statistics Button", "paper", "icon_trophy", OpenStatistics(), &Places::statisticsButton);

    zoomIn_ = RoundButton(root, "Zoom In Button", "paper", "icon_zoom_in",
                          OnMap(&WorldMapManager::OnMagnifyButtonClicked), &Places::zoomInButton)
                  ->gameObject();
    zoomOut_ = RoundButton(root, "Zoom Out Button", "paper", "icon_zoom_out",
                           OnMap(&WorldMapManager::OnReduceButtonClicked), &Places::zoomOutButton)
                   ->gameObject();

    ui::UISprite* progressBack = Sprite(root, "Progress Back", "ui_text_back", 0, true);
    progressBack->gameObject()->AddComponent<engine::BoxCollider>();
    layout_->Place(progressBack, &Places::progressBack);
    progress_ = Label(root, "Progress", v::kCounterFontSize, kPaper, 3, true);
    progress_->SetSupportEncoding(true);
    progress_->SetText("0 / [FFF441]0[-]");
    layout_->Place(progress_, &Places::progressLabel);

    engine::GameObject* invite = Object(root, "nationSelectUIObject", uiLayer_);
    nationSelect_ = invite;
    ui::UISprite* inviteBack = Sprite(invite, "Back", "ui_text_back", 0, true);
    layout_->Place(inviteBack, &Places::nationSelectBack);
    ui::UILabel* inviteText = Label(invite, "Label", v::kCounterFontSize, kPaper, 3);
    inviteText->SetLocalizationKey("ui_howto_title_0");
    layout_->Place(inviteText, &Places::nationSelectLabel);
  }

  // ---- The nation panel ----

  void BuildNationInfo() {
    engine::GameObject* root = Object(in_.worldMapUI, "NationInfoUI", uiLayer_);
    Panel(root, kInfoDepth);
    root->SetActive(false);
    auto* info = root->AddComponent<quillmap::NationInfoUI>();
    info->clearColor = quillmap::Nation::clearColor;
    info->noClearColor = quillmap::Nation::noClearColor;
    info->lineColor = quillmap::Nation::lineColor;

    auto* shown = Object(root, "mapInfoObject", uiLayer_)->AddComponent<ui::UIWidget>();
    shown->SetDimensions(2, 2);
    engine::GameObject* panel = shown->gameObject();
    info->mapInfoObject = shown;

    // Holds every touch while the panel is shown, so the map under it takes none.
    ui::UISprite* dim = Sprite(panel, "Background", "ui_white", 0);
    dim->SetColor(kDim);
    auto* bg = dim->gameObject()->AddComponent<engine::BoxCollider>();
    layout_->Place(dim, &Places::screen);
    info->bgCollider = bg;

    ui::UITexture* shape = Texture(panel, "Nation Shape", nullptr, {}, 2, 2, 1);
    ui::UITexture* outline = Texture(panel, "Nation Outline", nullptr, {}, 2, 2, 2);
    info->nationTexture = shape;
    info->nationCoverTexture = outline;

    layout_->Place(Sprite(panel, "Frame", "ui_popup_frame", 3, true), &Places::infoFrame);
    ui::UILabel* name = Label(panel, "Name", v::kTitleFontSize + 4, kInk, 5, true);
    layout_->Place(name, &Places::infoName);
    info->labelName = name;
    info->labelTiles = CountRow(panel, "Tiles", "ui_cells", &Places::infoTiles);
    info->labelMines = CountRow(panel, "Mines", "ui_mines", &Places::infoMines);

    engine::GameObject* rank = Object(panel, "rankUIObject", uiLayer_);
    info->rankUIObject = rank;
    for (int level = 0; level < 3; ++level) {
      info->labelBestTimeList.push_back(RankRow(rank, level));
      info->labelLogicBestTimeList.push_back(LogicRankLabel(info->labelBestTimeList.back()));
    }
    LogicBoardSwitch(panel, info);

    ui::UISprite* start = Sprite(panel, "Start Button", "ui_button_green", 6, true);
    Clickable(start, OnMap(&WorldMapManager::OnStartButtonClicked), "ui_button_green");
    layout_->Place(start, &Places::infoStartButton);
    ui::UILabel* startText = Label(start->gameObject(), "Label", v::kTitleFontSize, kPaper, 7, true);
    startText->SetLocalizationKey("ui_start");
    startText->SetDimensions(200, 38);
    startText->transform()->SetLocalPosition({0, 12, 0});
    // Under "Start", the level it plays.
    ui::UILabel* startLevel = Label(start->gameObject(), "Level", 20, kPaper, 7);
    startLevel->SetDimensions(210, 26);
    startLevel->transform()->SetLocalPosition({0, -18, 0});
    info->labelStartLevel = startLevel;
    info->btnStartCollider = start->GetComponent<engine::BoxCollider>();

    ui::UISprite* close = RoundButton(panel, "Close Button", "red", "icon_close", CloseInfo(info), &Places::infoCloseButton);
    close->SetDepth(6);
    // Over the panel's paper, and its glyph over it.
    for (engine::GameObject* child : close->gameObject()->children()) {
      if (auto* glyph = child->GetComponent<ui::UISprite>()) glyph->SetDepth(7);
    }
    info->btnCloseCollider = close->GetComponent<engine::BoxCollider>();

    root->SetActive(true);
    info_ = info;
    result_.nationInfoUI = info;
  }

  static std::function<void()> CloseInfo(quillmap::NationInfoUI* panel) {
    // Both targets are looked up at the moment of the click. The sound is skipped when no
    // GameSceneSound exists, and the panel is closed only if it is still there.
    return [info = engine::Ref<quillmap::NationInfoUI>(panel)] {
      if (auto* sounds = quillmap::GameSceneSound::Instance()) sounds->PlaySound(quillmap::EGameSceneSound::ButtonClick);
      if (quillmap::NationInfoUI* target = info.get()) target->CloseUI();
    };
  }

  // A caption on the left of a row and its value on the right.
  ui::UILabel* CountRow(engine::GameObject* panel, const std::string& name, const std::string& captionKey,
                        WidgetPlace Places::*place) {
    // The layout places the row's box, and both labels hang from the row at fixed offsets, so they
    // move together. Only the value label is returned, as the caption does not change with the
    // nation.
    engine::GameObject* row = Object(panel, name + " Row", uiLayer_);
    auto* box = row->AddComponent<ui::UIWidget>();
    layout_->Place(box, place);
    ui::UILabel* caption = Label(row, "Caption", v::kCounterFontSize, kInk, 5);
    caption->SetLocalizationKey(captionKey);
    caption->SetAlignment(ui::UILabel::Alignment::Left);
    caption->SetPivot(ui::UIWidget::Pivot::Left);
    caption->SetDimensions(160, 36);
    // Caption and value meet without overlapping: the caption starts at -170 and is 160 wide, so
    // it ends at -10, and the value ends at 170 and is 180 wide, so it begins at -10.
    caption->transform()->SetLocalPosition({-170, 0, 0});
    ui::UILabel* value = Label(row, name, v::kCounterFontSize, kInk, 5, true);
    value->SetAlignment(ui::UILabel::Alignment::Right);
    value->SetPivot(ui::UIWidget::Pivot::Right);
    value->SetDimensions(180, 36);
    value->transform()->SetLocalPosition({170, 0, 0});
    return value;
  }

  ui::UILabel* RankRow(engine::GameObject* rank, int level) {
    engine::GameObject* row = Object(rank, "Best Time " + std::to_string(level), uiLayer_);
    ui::UISprite* back = Sprite(row, "Back", "ui_row_back", 4, true);
    // The backing is what the layout moves, so the labels are its children and not the row's. They
    // share it at -10 as well: -160 + 150 on the left, 160 - 170 on the right.
    layout_->PlaceRank(back, level);
    ui::UILabel* caption = Label(back->gameObject(), "Level", v::kCounterFontSize, kInk, 5, true);
    caption->SetLocalizationKey("LevelSelect_" + std::to_string(level));
    caption->SetAlignment(ui::UILabel::Alignment::Left);
    caption->SetPivot(ui::UIWidget::Pivot::Left);
    caption->SetDimensions(150, 34);
    caption->transform()->SetLocalPosition({-160, 0, 0});
    ui::UILabel* time = Label(back->gameObject(), "Time", v::kCounterFontSize, kInk, 5);
    time->SetAlignment(ui::UILabel::Alignment::Right);
    time->SetPivot(ui::UIWidget::Pivot::Right);
    time->SetDimensions(170, 34);
    time->transform()->SetLocalPosition({160, 0, 0});
    // Stands in the row until a best time is written over it.
    time->SetText("--:--:--");
    return time;
  }

  // The logic board switch: its caption, and a round button that shows a check when on.
  void LogicBoardSwitch(engine::GameObject* panel, quillmap::NationInfoUI* info) {
    engine::GameObject* row = Object(panel, "Logic Board", uiLayer_);
    ui::UISprite* back = Sprite(row, "Back", "ui_row_back", 4, true);
    layout_->Place(back, &Places::infoLogicBoard);
    ui::UILabel* caption = Label(back->gameObject(), "Caption", v::kCounterFontSize, kInk, 5, true);
    caption->SetLocalizationKey("ui_logic_board");
    caption->SetAlignment(ui::UILabel::Alignment::Left);
    caption->SetPivot(ui::UIWidget::Pivot::Left);
    caption->SetDimensions(250, 34);
    caption->transform()->SetLocalPosition({-160, 0, 0});
    ui::UISprite* toggle = Sprite(back->gameObject(), "Switch", "ui_button_round_paper", 5);
    toggle->SetDimensions(40, 40);
    toggle->transform()->SetLocalPosition({140, 0, 0});
    Clickable(toggle, [info] { info->OnLogicBoardSwitchClicked(); }, "ui_button_round_paper");
    ui::UISprite* check = Sprite(toggle->gameObject(), "Check", "icon_check", 6);
    check->SetDimensions(28, 28);
    check->SetColor(kInk);
    info->logicBoardCheck = check;
  }

  // The logic board's best time, a small line under the row's time; hidden until there is one.
  ui::UILabel* LogicRankLabel(ui::UILabel* time) {
    ui::UILabel* logic = Label(time->gameObject()->parent(), "Logic Time", 16, kInk, 5);
    logic->SetAlignment(ui::UILabel::Alignment::Right);
    logic->SetPivot(ui::UIWidget::Pivot::Right);
    logic->SetDimensions(300, 20);
    logic->transform()->SetLocalPosition({160, -14, 0});
    logic->gameObject()->SetActive(false);
    return logic;
  }

  void BuildTouchEffects() {
    engine::GameObject* panel = Object(in_.worldMapUI, "World Map Effect Panel", uiLayer_);
    Panel(panel, kTouchEffectDepth);
    // The panel is left empty here; the manager gets it together with the name of the touch
    // effect's template.
    effectPanel_ = panel;
  }

  void FinishManager() {
    WorldMapManager* map = manager_;
    // Adds a blur only if the camera has none, so a second build does not stack another one, and
    // leaves a new one switched off.
    if (in_.mainCamera != nullptr && in_.mainCamera->GetComponent<engine::BlurEffect>() == nullptr) {
      auto* blur = in_.mainCamera->gameObject()->AddComponent<engine::BlurEffect>();
      blur->SetEnabled(false);
    }
    map->uiCamera = in_.uiCamera;
    map->mainCamera = in_.mainCamera;
    map->scrollView = scrollView_;
    map->scrollviewPanel = scrollPanel_;
    map->popupParent = in_.popupParent;
    map->worldMapParent = worldMapParent_;
    map->continentParent = continentParent_;
    map->logoObject = logoObject_;
    map->worldmapWidget = worldmapWidget_;
    map->worldBackWidget = worldBackWidget_;
    map->worldMapUi = controls_;
    map->nationInfoUI = info_;
    map->cameraEffectController = in_.cameraEffects;
    map->sfxSprite = sfxSprite_;
    map->vibrateSprite = vibrateSprite_;
    map->progressLabel = progress_;
    map->touchEffectTemplate = animation::EffectTemplateNames::Touch;
    map->effectPanel = effectPanel_;
    map->sfxButton = sfxSprite_->gameObject();
    map->vibrateButton = vibrateSprite_->gameObject();
    map->fullscreenButton = fullscreen_;
    map->languageButton = language_;
    map->optionQuickMenuBg = menuBack_;
    // The M field takes the button that calls OnMagnifyButtonClicked and the G field the one that
    // calls OnReduceButtonClicked; swapping them would make the manager switch the wrong button.
    map->zoomUIObject_M = zoomIn_;
    map->zoomUIObject_G = zoomOut_;
    map->shareButton = share_;
    map->nationSelectUIObject = nationSelect_;
    map->gameReadyUIObject = gameReady_;
    map->newMarkObject = newMark_;
    map->zoomValue = v::kWorldMapZoomStep;
    map->maxZoomOutSize = v::kWorldMapMaxZoomOut;
    map->minZoomInSize = v::kWorldMapMinZoomIn;
    // Read from the same source as the clip height in BuildMapPanel, so the two agree as long as
    // the window has not changed in between.
    map->orignalScrollviewHeight = layout_->VisibleArea().y;
    // Has to stay last: a manager made by PrepareManager has been inactive until now and must not
    // run with its fields unset.
    map->gameObject()->SetActive(true);
  }

  engine::Scene& scene_;
  // Held by reference, so the caller's inputs must stay alive until Build returns.
  const WorldMapBuildInputs& in_;
  int uiLayer_;
  int worldLayer_;
  // Built from the scene's engine and the inputs in the constructor. It keeps pictures nobody has
  // taken until the builder goes away.
  PictureDecoder decoder_;
  WorldLayout world_;
  WorldMapBuildResult result_;
  WorldMapScreenLayout* layout_ = nullptr;

  WorldMapManager* manager_ = nullptr;
  ui::UIPanel* scrollPanel_ = nullptr;
  ui::UIScrollView* scrollView_ = nullptr;
  ui::UIWidget* worldmapWidget_ = nullptr;
  ui::UITexture* worldBackWidget_ = nullptr;
  engine::GameObject* worldMapParent_ = nullptr;
  ui::UIWidget* worldEdge_ = nullptr;
  engine::GameObject* continentParent_ = nullptr;
  engine::GameObject* logoObject_ = nullptr;
  ui::UIPanel* controls_ = nullptr;
  ui::UISprite* sfxSprite_ = nullptr;
  ui::UISprite* vibrateSprite_ = nullptr;
  engine::GameObject* menuBack_ = nullptr;
  engine::GameObject* fullscreen_ = nullptr;
  engine::GameObject* language_ = nullptr;
  engine::GameObject* gameReady_ = nullptr;
  engine::GameObject* newMark_ = nullptr;
  engine::GameObject* share_ = nullptr;
  engine::GameObject* zoomIn_ = nullptr;
  engine::GameObject* zoomOut_ = nullptr;
  ui::UILabel* progress_ = nullptr;
  engine::GameObject* nationSelect_ = nullptr;
  quillmap::NationInfoUI* info_ = nullptr;
  engine::GameObject* effectPanel_ = nullptr;
  std::vector<ui::UISprite*> icons_;
  // Textures waiting to be packed, one list for each kind. BuildContinents and BuildNations fill
  // them in drawing order and PackPictures empties them.
  struct PagedPictures {
    std::vector<std::shared_ptr<engine::Texture2D>> continentAreas, continentEdges, shapes, outlines;
  } paged_;
};

}  // namespace

// Runs the builder as a temporary, so nothing of it remains afterwards; the button callbacks hold
// references to components and not to the builder. When either root is missing, the result is a
// default one and nothing is built.
WorldMapBuildResult BuildWorldMap(engine::Scene& scene, const WorldMapBuildInputs& inputs) {
  if (inputs.worldMapUI == nullptr || inputs.uiRoot == nullptr) {
    engine::Log::Error("WorldMap: no UI root to build the map under");
    return {};
  }
  return WorldMapBuilder(scene, inputs).Build();
}

}  // namespace scenes
