#pragma once
// One stored map, read with the key and value types the game stores, through the store's load
// path. A map that reads must save and read back as the same map.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/log.h"
#include "fuzz_check.h"
#include "memory_store_file_system.h"
#include "storage/utility.h"

namespace quillmap::fuzz {

template <SavedValue K, SavedValue V>
void CheckMapRoundTrip(const std::string& key) {
  std::map<K, V> map;
  try {
    map = Utility::loadDictionary<K, V>(key);
  } catch (const SavedDataFormatError&) {
    return;
  }
  QUILLMAP_FUZZ_CHECK(Utility::saveDictionary("copy", map));
  QUILLMAP_FUZZ_CHECK((Utility::loadDictionary<K, V>("copy") == map));
}

inline int StoreMapEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  MemoryStore store;
  store.Put("map", data, size);
  CheckMapRoundTrip<std::string, std::string>("map");
  CheckMapRoundTrip<std::string, std::int32_t>("map");
  CheckMapRoundTrip<std::int32_t, bool>("map");
  return 0;
}

}  // namespace quillmap::fuzz
