#pragma once
// Timed input for scripted runs: a small line format (docs/script-format.md) read into
// commands, each of which turns into platform events on the frames it covers. Reading is a
// pure function of the text, so any text gives either a script or a list of faulty lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform.h"

namespace app {

enum class ScriptAction {
  Tap,         // x y
  Press,       // x y
  Move,        // x y
  Release,     // x y
  Drag,        // x1 y1 x2 y2 frames
  LongPress,   // x y frames
  Pinch,       // x y fromDistance toDistance frames
  Wheel,       // x y amount
  RightClick,  // x y
  Key,         // name
  KeyDown,     // name
  KeyUp,       // name
  Text,        // the rest of the line
  Quit,
};

enum class PointerKind { Mouse, Touch };

struct ScriptCommand {
  int line = 0;
  int frame = 0;  // the frame it starts on, 1 being the first
  ScriptAction action = ScriptAction::Tap;
  PointerKind pointer = PointerKind::Mouse;
  // Positions in window pixels from the top-left corner, as written.
  float x = 0, y = 0, x2 = 0, y2 = 0;
  float from = 0, to = 0;  // pinch finger distances
  float amount = 0;        // wheel steps
  int duration = 0;        // frames of a drag, long press or pinch
  engine::Key key = engine::Key::Unknown;
  std::string text;

  int LastFrame() const;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

class InputScript {
 public:
  // Longest drag, long press or pinch, in frames (about an hour at 30 frames a second).
  static constexpr int kMaxDuration = 100000;
  static constexpr int kMaxFrame = 1000000000;

  InputScript() = default;
  explicit InputScript(std::vector<ScriptCommand> commands);

  const std::vector<ScriptCommand>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }
  // The last frame on which the script still does something; 0 when it is empty.
  int lastFrame() const { return lastFrame_; }

  // The events of one frame, in the engine's pixels (origin at the bottom-left of a drawable
  // area windowHeight pixels tall). Lines acting on the same frame keep their order.
  std::vector<engine::PlatformEvent> EventsForFrame(int frame, int windowHeight) const;

 private:
  std::vector<ScriptCommand> commands_;
  int lastFrame_ = 0;
};

struct ScriptReadResult {
  InputScript script;
  std::vector<ScriptError> errors;  // empty when every line was understood

  bool ok() const { return errors.empty(); }
};

ScriptReadResult ReadInputScript(std::string_view text);

// "Escape", "F11", "A", "Num1", ... as the engine names them, in any letter case.
bool ParseKeyName(std::string_view name, engine::Key& key);

}  // namespace app
