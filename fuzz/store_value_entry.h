#pragma once
// One stored single value, read as each type the game stores, through the store's load path.
// What reads must save and read back as the same value.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"
#include "fuzz_check.h"
#include "memory_store_file_system.h"
#include "storage/utility.h"

namespace quillmap::fuzz {

template <SavedValue T>
void CheckValueRoundTrip(const std::string& key) {
  T value;
  try {
    value = Utility::loadValue<T>(key);
  } catch (const SavedDataFormatError&) {
    return;  // refused with the store's own error: the load step fails, the game goes on
  }
  QUILLMAP_FUZZ_CHECK(Utility::saveValue("copy", value));
  QUILLMAP_FUZZ_CHECK(Utility::loadValue<T>("copy") == value);
}

inline int StoreValueEntry(const std::uint8_t* data, std::size_t size) {
  engine::Log::Capture quiet;
  MemoryStore store;
  store.Put("value", data, size);
  const Utility::Bytes bytes(data, data + size);
  std::string expected(bytes.begin(), bytes.end());
  if (expected.starts_with(Utility::kByteOrderMark)) expected.erase(0, Utility::kByteOrderMark.size());
  CheckValueRoundTrip<bool>("value");
  CheckValueRoundTrip<std::int32_t>("value");
  CheckValueRoundTrip<std::string>("value");
  // UTF-8 text comes back as it stands (an editor's byte-order mark dropped); anything else
  // is not the store's and reads as no value.
  QUILLMAP_FUZZ_CHECK(Utility::loadValue<std::string>("value") == (Utility::IsText(bytes) ? expected : std::string()));
  return 0;
}

}  // namespace quillmap::fuzz
