#pragma once
// One localisation table through the loader, then every key in every language it names, as
// the labels ask for them. The table is process-wide; each run leaves it cleared.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "fuzz_check.h"
#include "ui/localization.h"

namespace quillmap::fuzz {

inline int LocalizationEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ui::Localization::Clear();
  if (!ui::Localization::LoadCsv(text)) {
    QUILLMAP_FUZZ_CHECK(!ui::Localization::isLoaded());
    return 0;
  }
  std::vector<std::vector<std::string>> rows;
  std::string error;
  QUILLMAP_FUZZ_CHECK(ui::Localization::ParseCsv(text, rows, error));
  const std::vector<std::string> languages = ui::Localization::knownLanguages();
  for (const std::string& language : languages) {
    ui::Localization::SetLanguage(language);
    for (const std::vector<std::string>& row : rows) {
      if (row.empty()) continue;
      ui::Localization::Get(row[0]);
      ui::Localization::Exists(row[0]);
    }
  }
  ui::Localization::SetLanguage("NoSuchLanguage");
  ui::Localization::Clear();
  return 0;
}

}  // namespace quillmap::fuzz
