/*
 * Reads the shipped settings and applies the player's fill rate on top. Load fetches the text,
 * Parse checks it and fills the struct through the field helpers, and the override comes last, so
 * it also counts when the file is missing or damaged. Unusable fields are passed over one by one;
 * only text that is not a JSON object fails as a whole.
 */
#include "services/game_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"

namespace quillmap {
namespace {

using Json = nlohmann::json;

std::string StringField(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Whole numbers count too, so 1 reads as 1.0, but a quoted "1" gives the fallback.
float NumberField(const Json& object, const char* key, float fallback) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<float>() : fallback;
}

// Works entry by entry: a device id or ad unit that is not a string is skipped and its neighbours
// are kept.
void ReadAdmob(const Json& admob, GameSettings& out) {
  out.admobApplicationId = StringField(admob, "application_id");
  if (const auto devices = admob.find("test_device_ids"); devices != admob.end() && devices->is_array()) {
    for (const Json& device : *devices) {
      if (device.is_string()) out.testDeviceIds.push_back(device.get<std::string>());
    }
  }
  if (const auto units = admob.find("ad_unit_ids"); units != admob.end() && units->is_object()) {
    for (const auto& [zone, unit] : units->items()) {
      if (unit.is_string()) out.adUnitIds[zone] = unit.get<std::string>();
    }
  }
}

}  // namespace

std::string GameSettings::AdUnitId(const std::string& zoneName) const {
  const auto found = adUnitIds.find(zoneName);
  return found != adUnitIds.end() ? found->second : std::string();
}

float GameSettings::ClampFillRate(float rate) {
  // NaN compares false with everything and would pass through both tests below, so it is caught
  // first.
  if (std::isnan(rate)) return 0.0f;
  // -0.2 becomes 0, 1.7 becomes 1 and 0.4 stays as it is.
  return rate < 0.0f ? 0.0f : (rate > 1.0f ? 1.0f : rate);
}

bool GameSettings::Parse(const std::string& json, GameSettings& out, std::string& error) {
  // The last argument turns exceptions off; malformed text then comes back as a discarded value,
  // tested next.
  const Json root = Json::parse(json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  if (const auto admob = root.find("admob"); admob != root.end() && admob->is_object()) {
    ReadAdmob(*admob, out);
  }
  out.adFillRate = ClampFillRate(NumberField(root, "ad_fill_rate", out.adFillRate));
  const float delay = NumberField(root, "ad_load_delay_seconds", out.adLoadDelaySeconds);
  // A delay of -1 is refused, not clamped, and leaves the previous value, 0.5 by default.
  out.adLoadDelaySeconds = std::isfinite(delay) && delay >= 0.0f ? delay : out.adLoadDelaySeconds;
  out.storePageUrl = StringField(root, "store_page_url");
  return true;
}

GameSettings GameSettings::Load(engine::Engine& engine) {
  GameSettings settings;
  const std::optional<std::string> text = engine.resources().TryLoadText(kResourcePath);
  std::string error;
  if (!text) {
    engine::Log::Error("GameSettings: assets/settings.json is missing; no ads will load");
  } else if (!Parse(*text, settings, error)) {
    settings = GameSettings{};
    engine::Log::Error("GameSettings: assets/settings.json does not read ({}); no ads will load",
                       error);
  }
  if (engine.settings().HasKey(kFillRateOverrideKey)) {
    settings.adFillRate = ClampFillRate(engine.settings().GetFloat(kFillRateOverrideKey, 1.0f));
  }
  return settings;
}

}  // namespace quillmap
