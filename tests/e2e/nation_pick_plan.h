#pragma once
// Works out, from the game's own data (the world layout and every nation's shape picture),
// where a player taps to pick each nation, and how the map's view moves when the wheel zooms
// toward a point, so that one scripted run of the real binary can tap nation after nation.
//
// A nation is picked where its shape is opaque and no smaller shape is opaque at the same
// point; the point chosen keeps a margin of two map units around it, so a tap rounded to a
// whole pixel still lands there.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/run_quillmap.h"

namespace e2e {

struct PlacedShape {
  std::string name;
  float left = 0, bottom = 0;  // map units of pixel (0, 0)'s corner
  int width = 0, height = 0;
  std::vector<bool> opaque;  // y from the bottom row
  long area = 0;

  bool OpaqueAt(float x, float y) const {
    const int px = static_cast<int>(std::floor(x - left));
    const int py = static_cast<int>(std::floor(y - bottom));
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    return opaque[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
  }
};

// Every nation of the layout that has a shape picture, placed as the game places it (centre at
// its layout position, integer halves).
inline std::vector<PlacedShape> LoadShapes(const std::filesystem::path& assets) {
  std::ifstream file(assets / "Layout/World.json");
  std::stringstream text;
  text << file.rdbuf();
  const nlohmann::json layout = nlohmann::json::parse(text.str());
  std::vector<PlacedShape> shapes;
  for (const nlohmann::json& zone : layout["zones"]) {
    const float zoneX = zone.value("x", 0.0f);
    const float zoneY = zone.value("y", 0.0f);
    for (const nlohmann::json& nation : zone["nations"]) {
      const std::filesystem::path picture = assets / "Texture/World/Cover" / (nation["name"].get<std::string>() + ".png");
      if (!std::filesystem::exists(picture)) continue;
      const engine::PixelImage image = LoadPng(picture);
      PlacedShape shape;
      shape.name = nation["name"];
      shape.width = image.width;
      shape.height = image.height;
      shape.left = zoneX + nation.value("x", 0.0f) - static_cast<float>(image.width / 2);
      shape.bottom = zoneY + nation.value("y", 0.0f) - static_cast<float>(image.height / 2);
      shape.opaque.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
      for (int row = 0; row < image.height; ++row) {
        for (int x = 0; x < image.width; ++x) {
          const bool opaque = image.rgba[(static_cast<size_t>(row) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3] > 0;
          shape.opaque[static_cast<size_t>(image.height - 1 - row) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] = opaque;
          shape.area += opaque ? 1 : 0;
        }
      }
      shapes.push_back(std::move(shape));
    }
  }
  return shapes;
}

struct MapPoint {
  float x = 0, y = 0;
};

// A point where the named shape is the smallest opaque one, with a margin, and that `usable`
// accepts; none if it has none.
template <typename Usable>
std::optional<MapPoint> WinningPoint(const std::vector<PlacedShape>& shapes, const PlacedShape& target, Usable usable) {
  const auto wins = [&](float x, float y) {
    if (!target.OpaqueAt(x, y)) return false;
    for (const PlacedShape& other : shapes) {
      if (&other == &target || other.area > target.area) continue;
      if (other.OpaqueAt(x, y)) return false;
    }
    return true;
  };
  const float cx = target.left + static_cast<float>(target.width) / 2;
  const float cy = target.bottom + static_cast<float>(target.height) / 2;
  const int stride = std::max(1, std::min(target.width, target.height) / 40);
  std::optional<MapPoint> best;
  float bestDistance = 0;
  for (int py = 0; py < target.height; py += stride) {
    for (int px = 0; px < target.width; px += stride) {
      const float x = target.left + static_cast<float>(px) + 0.5f;
      const float y = target.bottom + static_cast<float>(py) + 0.5f;
      const float distance = std::hypot(x - cx, y - cy);
      if (best && distance >= bestDistance) continue;
      if (!usable(MapPoint{x, y})) continue;
      bool all = true;
      for (int dy = -1; dy <= 1 && all; ++dy) {
        for (int dx = -1; dx <= 1 && all; ++dx) all = wins(x + static_cast<float>(dx), y + static_cast<float>(dy));
      }
      if (!all) continue;
      best = MapPoint{x, y};
      bestDistance = distance;
    }
  }
  return best;
}

// Points of the sea at least `clearance` map units from every nation's pixels.
inline std::vector<MapPoint> OpenSea(const std::vector<PlacedShape>& shapes, MapPoint min, MapPoint max, float clearance,
                                     float step) {
  constexpr float kCell = 20;
  const int columns = static_cast<int>((max.x - min.x) / kCell) + 1;
  const int rows = static_cast<int>((max.y - min.y) / kCell) + 1;
  std::vector<bool> land(static_cast<size_t>(columns) * static_cast<size_t>(rows));
  for (const PlacedShape& shape : shapes) {
    for (int py = 0; py < shape.height; ++py) {
      for (int px = 0; px < shape.width; ++px) {
        if (!shape.opaque[static_cast<size_t>(py) * static_cast<size_t>(shape.width) + static_cast<size_t>(px)]) continue;
        const int column = static_cast<int>((shape.left + static_cast<float>(px) - min.x) / kCell);
        const int row = static_cast<int>((shape.bottom + static_cast<float>(py) - min.y) / kCell);
        if (column >= 0 && row >= 0 && column < columns && row < rows) land[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] = true;
      }
    }
  }
  const int reach = static_cast<int>(std::ceil(clearance / kCell)) + 1;
  std::vector<MapPoint> sea;
  for (float y = min.y + clearance; y <= max.y - clearance; y += step) {
    for (float x = min.x + clearance; x <= max.x - clearance; x += step) {
      const int column = static_cast<int>((x - min.x) / kCell);
      const int row = static_cast<int>((y - min.y) / kCell);
      bool clear = true;
      for (int r = std::max(0, row - reach); r <= std::min(rows - 1, row + reach) && clear; ++r) {
        for (int c = std::max(0, column - reach); c <= std::min(columns - 1, column + reach) && clear; ++c) {
          clear = !land[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)];
        }
      }
      if (clear) sea.push_back({x, y});
    }
  }
  return sea;
}

// The map's view as the state dump gives it: its centre, the scroll bounds, the map units a
// screen pixel spans, the window in pixels.
struct MapView {
  MapPoint centre;
  MapPoint boundsMin, boundsMax;
  float unitsPerPixel = 1;
  float cameraSize = 1;
  int windowWidth = 0, windowHeight = 0;

  static MapView FromDump(const nlohmann::json& worldMap, int windowWidth, int windowHeight) {
    const nlohmann::json& view = worldMap["view"];
    MapView v;
    v.centre = {view["centre"][0], view["centre"][1]};
    v.boundsMin = {view["boundsMin"][0], view["boundsMin"][1]};
    v.boundsMax = {view["boundsMax"][0], view["boundsMax"][1]};
    v.unitsPerPixel = view["unitsPerPixel"];
    v.cameraSize = worldMap["cameraSize"];
    v.windowWidth = windowWidth;
    v.windowHeight = windowHeight;
    return v;
  }

  // Window pixels from the top-left (continuous: the top-left corner of the window is (0, 0)),
  // as the state dump and screenshots count them.
  MapPoint ScreenOf(MapPoint p) const {
    return {static_cast<float>(windowWidth) / 2 + (p.x - centre.x) / unitsPerPixel,
            static_cast<float>(windowHeight) / 2 - (p.y - centre.y) / unitsPerPixel};
  }
  MapPoint MapOf(MapPoint screen) const {
    return {centre.x + (screen.x - static_cast<float>(windowWidth) / 2) * unitsPerPixel,
            centre.y - (screen.y - static_cast<float>(windowHeight) / 2) * unitsPerPixel};
  }

  // The view after a zoom to `size` that keeps the map's point under the game pointer `screen`
  // there (see GamePointer), then
  // rests inside the bounds (centred where the map is smaller than the view).
  MapView ZoomedToward(MapPoint screen, float size) const {
    const MapPoint anchor = MapOf(screen);
    MapView next = *this;
    next.cameraSize = size;
    next.unitsPerPixel = unitsPerPixel * size / cameraSize;
    next.centre = {anchor.x - (screen.x - static_cast<float>(windowWidth) / 2) * next.unitsPerPixel,
                   anchor.y + (screen.y - static_cast<float>(windowHeight) / 2) * next.unitsPerPixel};
    const auto clamp = [](float at, float half, float low, float high) {
      if (high - low <= 2 * half) return (low + high) / 2;
      return std::clamp(at, low + half, high - half);
    };
    next.centre.x = clamp(next.centre.x, static_cast<float>(windowWidth) * next.unitsPerPixel / 2, boundsMin.x, boundsMax.x);
    next.centre.y = clamp(next.centre.y, static_cast<float>(windowHeight) * next.unitsPerPixel / 2, boundsMin.y, boundsMax.y);
    return next;
  }
};

// A script names a pixel by its index from the top-left, and the game receives it on that
// pixel's lower edge (row y from the top is engine row height - 1 - y, counted from the
// bottom), so a script point reaches the game one pixel lower in continuous window
// coordinates; ScriptPointFor inverts that and rounds to a whole pixel.
inline MapPoint GamePointer(MapPoint script) { return {script.x, script.y + 1}; }
inline MapPoint ScriptPointFor(MapPoint screen) { return {std::round(screen.x), std::round(screen.y - 1)}; }

inline std::string ScriptAt(MapPoint script) {
  return std::to_string(std::lround(script.x)) + " " + std::to_string(std::lround(script.y));
}

// The names the game logged as picked, in order.
inline std::vector<std::string> PickedNames(const std::string& output) {
  std::vector<std::string> names;
  const std::string mark = "Clicked Country Name -> ";
  for (size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
    const size_t start = at + mark.size();
    names.push_back(output.substr(start, output.find('\n', start) - start));
  }
  return names;
}

// A scripted run that taps nation after nation from the widest view of the map, as a player
// reaches a small one: two turns of the wheel toward it (four steps, then two, the zoom
// buttons' step), a tap on a point where it alone wins, the back key to close its panel, and
// the wheel back out to the widest view.
struct PickPlan {
  std::vector<std::string> script;
  std::vector<std::string> expected;     // names, in the order of their taps
  std::vector<std::string> unreachable;  // nations without a usable winning point
  int lastFrame = 0;
  bool viewAtRest = true;  // no tap yet: the map shows the view of the state dump at rest
};

inline constexpr int kFramesPerNationPick = 29;

struct PickPlanner {
  MapView widest;
  std::vector<PlacedShape> shapes;
  // Window boxes (left, top, right, bottom) where the map's controls take taps and wheels.
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> controls;
  float zoomStep = 0.5f;
  float minZoomIn = 0.5f;

  // From the state dump of the map at rest at its widest; controls are the dump's buttons plus
  // the corner of the zoom buttons.
  PickPlanner(const nlohmann::json& dump, int windowWidth, int windowHeight, std::vector<PlacedShape> placed, float step,
              float minimum)
      : shapes(std::move(placed)), zoomStep(step), minZoomIn(minimum) {
    widest = MapView::FromDump(dump["worldMap"], windowWidth, windowHeight);
    const auto w = static_cast<float>(widest.windowWidth);
    const auto h = static_cast<float>(widest.windowHeight);
    controls.push_back({w - 150, h - 45, w, h});
    for (const nlohmann::json& control : dump["controls"]) {
      const float x = control["screen"][0];
      const float y = control["screen"][1];
      controls.push_back({x - 32, y - 32, x + 32, y + 32});
    }
  }

  bool Free(MapPoint screen) const {
    if (screen.x < 2 || screen.y < 2 || screen.x > static_cast<float>(widest.windowWidth) - 3 ||
        screen.y > static_cast<float>(widest.windowHeight) - 3) {
      return false;
    }
    for (const Box& box : controls) {
      if (screen.x >= box.x0 && screen.x <= box.x1 && screen.y >= box.y0 && screen.y <= box.y1) return false;
    }
    return true;
  }

  MapView CloseView(const MapView& from, MapPoint anchorScript) const {
    const float first = std::max(from.cameraSize - 4 * zoomStep, minZoomIn);
    const float close = std::max(first - 2 * zoomStep, minZoomIn);
    const MapPoint pointer = GamePointer(anchorScript);
    return from.ZoomedToward(pointer, first).ZoomedToward(pointer, close);
  }

  const PlacedShape* Shape(const std::string& name) const {
    for (const PlacedShape& shape : shapes) {
      if (shape.name == name) return &shape;
    }
    return nullptr;
  }

  // Taps of open sea (each picks nothing) from `frame` on.
  void AddSeaTaps(PickPlan& plan, int& frame, int count) const {
    const std::vector<MapPoint> sea = OpenSea(shapes, widest.boundsMin, widest.boundsMax, 30 * widest.unitsPerPixel, 250);
    for (int i = 0; i < count && !sea.empty(); ++i) {
      const MapPoint tap = ScriptPointFor(widest.ScreenOf(sea[sea.size() * static_cast<size_t>(i) / static_cast<size_t>(count)]));
      if (!Free(tap)) continue;
      plan.script.push_back(std::to_string(frame) + " tap " + ScriptAt(tap));
      frame += 4;
    }
  }

  // Where the map scrolls sideways at its widest (upright screens), zooming out leaves the view
  // wherever the last pick was framed; drags then push it against the map's west or east end
  // first, so each nation is reached from one of those two known views.
  bool Scrolls() const {
    return widest.boundsMax.x - widest.boundsMin.x > static_cast<float>(widest.windowWidth) * widest.unitsPerPixel + 1;
  }
  MapView AgainstEnd(bool west) const {
    MapView view = widest;
    if (!Scrolls()) return view;
    const float half = static_cast<float>(widest.windowWidth) * widest.unitsPerPixel / 2;
    view.centre.x = west ? widest.boundsMin.x + half : widest.boundsMax.x - half;
    return view;
  }
  static constexpr int kPushDrags = 5;
  static constexpr int kPushFrames = 10 * kPushDrags + 60;  // the drags, then the view settles

  void AddPush(PickPlan& plan, int& frame, bool west) const {
    const int w = widest.windowWidth;
    const std::string y = std::to_string(widest.windowHeight / 2);
    const std::string from = std::to_string(west ? 20 : w - 20);
    const std::string to = std::to_string(west ? w - 20 : 20);
    for (int i = 0; i < kPushDrags; ++i) plan.script.push_back(std::to_string(frame + 10 * i) + " drag " + from + " " + y + " " + to + " " + y + " 8");
    frame += kPushFrames;
  }

  // The wheel turns toward the nation and the tap on it (the tap 2 frames after the returned
  // frame, which `frame` is moved to); false (and the nation noted unreachable) when it has no
  // usable winning point.
  bool AddTap(PickPlan& plan, int& frame, const std::string& name) const {
    const PlacedShape* shape = Shape(name);
    if (shape == nullptr) {
      plan.unreachable.push_back(name + " (no shape picture)");
      return false;
    }
    // The view at rest serves the first tap; later ones start from the map's west or east end.
    enum class From { Rest, West, East };
    for (const From start : {From::Rest, From::West, From::East}) {
      if (start == From::Rest && !plan.viewAtRest) continue;
      const MapView from = start == From::Rest ? widest : AgainstEnd(start == From::West);
      const auto usable = [&](MapPoint point) {
        const MapPoint anchor = ScriptPointFor(from.ScreenOf(point));
        return Free(anchor) && Free(ScriptPointFor(CloseView(from, anchor).ScreenOf(point)));
      };
      const std::optional<MapPoint> point = WinningPoint(shapes, *shape, usable);
      if (!point) continue;
      if (start != From::Rest && Scrolls()) AddPush(plan, frame, start == From::West);
      plan.viewAtRest = false;
      const MapPoint anchor = ScriptPointFor(from.ScreenOf(*point));
      const MapPoint tap = ScriptPointFor(CloseView(from, anchor).ScreenOf(*point));
      plan.script.push_back(std::to_string(frame) + " wheel " + ScriptAt(anchor) + " 4");
      plan.script.push_back(std::to_string(frame + 1) + " wheel " + ScriptAt(anchor) + " 2");
      plan.script.push_back(std::to_string(frame + 2) + " tap " + ScriptAt(tap));
      plan.expected.push_back(name);
      return true;
    }
    plan.unreachable.push_back(name);
    return false;
  }

  // A tap on the nation, then the back key closes its panel and the wheel goes back out.
  void AddNation(PickPlan& plan, int& frame, const std::string& name) const {
    if (!AddTap(plan, frame, name)) return;
    const std::string centre = std::to_string(widest.windowWidth / 2) + " " + std::to_string(widest.windowHeight / 2);
    plan.script.push_back(std::to_string(frame + 24) + " key Escape");  // closes the panel
    plan.script.push_back(std::to_string(frame + 26) + " wheel " + centre + " -8");
    plan.script.push_back(std::to_string(frame + 27) + " wheel " + centre + " -8");
    frame += kFramesPerNationPick;
  }
};

}  // namespace e2e
