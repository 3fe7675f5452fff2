#pragma once
// The game's own settings (assets/settings.json): the ad network's identifiers, its fill rate
// and load delay, and the store page address. They ship with the game; a player's
// "ad_fill_rate" in the engine's settings store overrides the shipped fill rate (0 turns every
// ad off: the game then offers its no-ad and direct-undo paths).
//
//   { "admob": { "application_id": "...", "test_device_ids": ["..."],
//                "ad_unit_ids": { "RewardVideo": "...", "RetryVideo": "...", ... } },
//     "ad_fill_rate": 1.0, "ad_load_delay_seconds": 0.5, "store_page_url": "https://..." }

#include <map>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace quillmap {

struct GameSettings {
  static constexpr const char* kResourcePath = "settings";
  static constexpr const char* kFillRateOverrideKey = "ad_fill_rate";

  std::string admobApplicationId;
  std::map<std::string, std::string> adUnitIds;  // zone name -> ad unit id
  std::vector<std::string> testDeviceIds;
  float adFillRate = 1.0f;
  float adLoadDelaySeconds = 0.5f;
  std::string storePageUrl;

  // The ad unit of a zone, or "" when the settings name none.
  std::string AdUnitId(const std::string& zoneName) const;

  // The shipped settings with the player's override applied. A missing or damaged file gives
  // the defaults above (no ids) and one error line; the game then simply gets no ads.
  static GameSettings Load(engine::Engine& engine);
  // false (and why) when the text is not a settings object; fields that are missing or of the
  // wrong type keep their defaults.
  static bool Parse(const std::string& json, GameSettings& out, std::string& error);
  // Fill rates outside 0..1 (or not a number) are taken to the nearest sensible value.
  static float ClampFillRate(float rate);
};

}  // namespace quillmap
