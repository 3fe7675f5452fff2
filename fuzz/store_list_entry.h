#pragma once
// One stored list, read as each element type the game stores, through the store's load path.
// A list that reads must save and read back as the same list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/log.h"
#include "fuzz_check.h"
#include "memory_store_file_system.h"
#include "storage/utility.h"

namespace quillmap::fuzz {

template <SavedValue T>
void CheckListRoundTrip(const std::string& key) {
  const std::vector<T> list = Utility::loadList<T>(key);  // unreadable pieces are skipped
  QUILLMAP_FUZZ_CHECK(Utility::saveList("copy", list));
  QUILLMAP_FUZZ_CHECK(Utility::loadList<T>("copy") == list);
}

inline int StoreListEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  MemoryStore store;
  store.Put("list", data, size);
  CheckListRoundTrip<bool>("list");
  CheckListRoundTrip<std::int32_t>("list");
  CheckListRoundTrip<std::string>("list");
  return 0;
}

}  // namespace quillmap::fuzz
