#pragma once
// One input script through the reader, then the events of every frame on which one of its
// commands starts or ends, as a scripted run asks for them.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "app/input_script.h"
#include "fuzz_check.h"

namespace quillmap::fuzz {

inline int InputScriptEntry(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ScriptReadResult read = app::ReadInputScript(text);
  if (!read.ok()) {
    QUILLMAP_FUZZ_CHECK(read.script.empty());
    return 0;
  }
  std::set<int> frames;
  for (const app::ScriptCommand& command : read.script.commands()) {
    QUILLMAP_FUZZ_CHECK(command.frame >= 1 && command.frame <= app::InputScript::kMaxFrame);
    QUILLMAP_FUZZ_CHECK(command.duration >= 0 &&
                        command.duration <= app::InputScript::kMaxDuration);
    QUILLMAP_FUZZ_CHECK(command.LastFrame() <= read.script.lastFrame());
    frames.insert({command.frame, command.frame + 1, command.LastFrame(), command.LastFrame() + 1});
  }
  for (const int frame : frames) {
    read.script.EventsForFrame(frame, 800);
  }
  return 0;
}

}  // namespace quillmap::fuzz
