#pragma once
// The three-nation world of tests/fixtures/worldmap3 (Avalon, Brigadoon, Cockaigne: small
// boards with fixed mines) as a whole asset tree the game runs with. The fixture holds only
// the world's own files (tables, boards, shapes, outlines, continent, ocean, layout); the
// atlases, sounds, texts, settings and logo are the game's own, copied in from assets/ (the
// game refuses links that lead out of its assets folder) so the fixture stays small in the
// repository.
//
//   const std::filesystem::path assets = AssembleWorldMap3Assets(tempFolder / "assets");

#include <filesystem>
#include <string>
#include <system_error>

namespace quillmap_test {

inline std::filesystem::path WorldMap3FixtureDir() {
  return std::filesystem::path(QUILLMAP_SOURCE_DIR) / "tests" / "fixtures" / "worldmap3";
}

// Builds the tree under `into` (which is replaced) and returns it; empty when it could not.
inline std::filesystem::path AssembleWorldMap3Assets(const std::filesystem::path& into) {
  namespace fs = std::filesystem;
  std::error_code failure;
  fs::remove_all(into, failure);
  fs::create_directories(into / "Texture" / "UI", failure);
  if (failure) return {};
  const fs::path shared = QUILLMAP_ASSETS_DIR;
  for (const char* entry : {"Atlas", "Sound", "Localization.csv", "settings.json", "Texture/UI"}) {
    const fs::path from = shared / entry;
    const fs::path to = into / entry;
    fs::copy(from, to, fs::copy_options::recursive, failure);
    if (failure) return {};
  }
  const fs::path fixture = WorldMap3FixtureDir();
  for (const char* entry : {"CSV", "Json", "Layout", "Texture/World"}) {
    fs::copy(fixture / entry, into / entry, fs::copy_options::recursive, failure);
    if (failure) return {};
  }
  return into;
}

}  // namespace quillmap_test
