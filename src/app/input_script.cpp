/*
 * Turns a text script into the platform events a player would cause, frame by frame.
 * ReadInputScript cuts the text into lines, and a LineReader checks each against the kShapes table
 * and yields a ScriptCommand or a problem. For playback, EventsForFrame picks the commands whose
 * span, from their frame to LastFrame, covers the frame asked for and gives Play the number of
 * steps since each began. Play writes through FrameEvents, which turns y over for the engine.
 * LastFrame and Play must agree on how long an action lasts, or its release is never sent.
 */
#include "app/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace app {
namespace {

using engine::Key;
using engine::PlatformEvent;
using engine::PlatformEventType;

// Finger ids the script uses: one for single-finger commands, two more for pinches, so a
// pinch and a touch tap on overlapping frames stay apart.
constexpr std::int64_t kTouchFinger = 1;
// The first finger is placed to the left of the pinch centre, the second to the right.
constexpr std::int64_t kPinchFingers[2] = {11, 12};
// The window's size is not known while a script is read, so this is the upper limit for positions;
// it caps pinch distances too.
constexpr float kLargestCoordinate = 100000.0f;

// ---------------------------------------------------------------------------------------
// Reading

struct CommandShape {
  std::string_view name;
  ScriptAction action;
  // Only these numbers are held to the range 0 to kLargestCoordinate. Pinch distances and wheel
  // steps come on top and are added in ReadPointer.
  int coordinates;     // x y pairs, counted as single numbers
  bool takesDuration;  // a last whole number of frames
  bool touchAllowed;   // may end with the word "touch"
};

// A new command needs a row here, a case in Play, and one in LastFrame if it spans more than one
// frame. Pinch takes no "touch" because it is played with fingers anyway.
constexpr std::array kShapes = {
    CommandShape{"tap", ScriptAction::Tap, 2, false, true},
    CommandShape{"press", ScriptAction::Press, 2, false, true},
    CommandShape{"move", ScriptAction::Move, 2, false, true},
    CommandShape{"release", ScriptAction::Release, 2, false, true},
    CommandShape{"drag", ScriptAction::Drag, 4, true, true},
    CommandShape{"longpress", ScriptAction::LongPress, 2, true, true},
    CommandShape{"pinch", ScriptAction::Pinch, 2, true, false},
    CommandShape{"wheel", ScriptAction::Wheel, 2, false, false},
    CommandShape{"rightclick", ScriptAction::RightClick, 2, false, false},
    CommandShape{"key", ScriptAction::Key, 0, false, false},
    CommandShape{"keydown", ScriptAction::KeyDown, 0, false, false},
    CommandShape{"keyup", ScriptAction::KeyUp, 0, false, false},
    CommandShape{"text", ScriptAction::Text, 0, false, false},
    CommandShape{"quit", ScriptAction::Quit, 0, false, false},
};

struct KeyName {
  std::string_view name;
  Key key;
};

// Only names that can't be computed are listed: ParseKeyName works out the letters, Num0 to Num9
// and F1 to F12. Two names may give one key, as Escape and Back do.
constexpr std::array kKeyNames = {
    KeyName{"Escape", Key::Escape},
    KeyName{"Back", Key::Escape},
    KeyName{"Enter", Key::Enter},
    KeyName{"Space", Key::Space},
    KeyName{"Backspace", Key::Backspace},
    KeyName{"Tab", Key::Tab},
    KeyName{"Delete", Key::Delete},
    KeyName{"Left", Key::Left},
    KeyName{"Right", Key::Right},
    KeyName{"Up", Key::Up},
    KeyName{"Down", Key::Down},
    KeyName{"PageUp", Key::PageUp},
    KeyName{"PageDown", Key::PageDown},
    KeyName{"Home", Key::Home},
    KeyName{"End", Key::End},
    KeyName{"Plus", Key::Plus},
    KeyName{"Minus", Key::Minus},
    KeyName{"LeftShift", Key::LeftShift},
    KeyName{"RightShift", Key::RightShift},
    KeyName{"LeftCtrl", Key::LeftCtrl},
    KeyName{"RightCtrl", Key::RightCtrl},
    KeyName{"LeftAlt", Key::LeftAlt},
    KeyName{"RightAlt", Key::RightAlt},
};

// Folds ASCII letters only and ignores the locale; other bytes, such as parts of UTF-8 characters,
// pass unchanged.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char l, char r) { return Lower(l) == Lower(r); });
}

// The carriage return counts as blank, so a file with Windows line ends leaves no stray character
// on the last word of a line.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The text is a view into the line, so a token is valid only as long as the script text is.
struct Token {
  std::string_view text;
  std::size_t end = 0;  // offset just past it in the line
};

// Words up to the end of the line or a word starting with '#'.
std::vector<Token> SplitWords(std::string_view line) {
  std::vector<Token> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    // A '#' begins a comment only at the start of a word: "a#b" stays one word, while "a #b" ends
    // after "a".
    if (at >= line.size() || line[at] == '#') break;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    words.push_back(Token{line.substr(start, at - start), at});
  }
  return words;
}

// The whole word must be used up, so "12a", "1.5", "+5" and an empty word give nothing. Negative
// numbers do parse; callers check the range.
std::optional<long long> WholeNumber(std::string_view text) {
  long long value = 0;
  const auto [stop, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (status != std::errc{} || stop != text.data() + text.size()) return std::nullopt;
  return value;
}

// from_chars ignores the locale, so the decimal sign is a point everywhere. It also accepts "inf"
// and "nan", which is why the value must be tested for being finite.
std::optional<float> Number(std::string_view text) {
  float value = 0;
  const auto [stop, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (status != std::errc{} || stop != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Why a word that is not a usable number was refused: a number too large (or too small) for
// the script, an infinity or NaN, or no number at all.
std::string NumberProblem(std::string_view text) {
  // Parsing again as double separates the cases: "1e39" is too large for a float but fits here, so
  // it is reported as out of range instead of as no number.
  double value = 0;
  const auto [stop, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  const bool whole = stop == text.data() + text.size();
  // Even when the value overflows, stop points past the digits, so "1e999" still counts as whole
  // and lands here.
  if (whole && status == std::errc::result_out_of_range) return "is a number out of range";
  if (whole && status == std::errc{} && !std::isfinite(value)) return "is not a number the script can use (infinite or NaN)";
  if (whole && status == std::errc{}) return "is a number out of range";  // beyond float
  return "is not a number";
}

// The result points into the static table and so stays valid; null means the word is no command.
const CommandShape* FindShape(std::string_view name) {
  for (const CommandShape& shape : kShapes) {
    if (SameWord(shape.name, name)) return &shape;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string Usage(const CommandShape& shape) {
  switch (shape.action) {
    case ScriptAction::Drag:
      return "FRAME drag X1 Y1 X2 Y2 FRAMES [touch]";
    case ScriptAction::LongPress:
      return "FRAME longpress X Y FRAMES [touch]";
    case ScriptAction::Pinch:
      return "FRAME pinch X Y FROM_DISTANCE TO_DISTANCE FRAMES";
    case ScriptAction::Wheel:
      return "FRAME wheel X Y STEPS";
    case ScriptAction::RightClick:
      return "FRAME rightclick X Y";
    case ScriptAction::Key:
    case ScriptAction::KeyDown:
    case ScriptAction::KeyUp:
      return "FRAME " + std::string(shape.name) + " KEYNAME";
    case ScriptAction::Text:
      return "FRAME text SOME TEXT";
    case ScriptAction::Quit:
      return "FRAME quit";
    // Covers tap, press, move and release, which share one form and differ only in name.
    default:
      return "FRAME " + std::string(shape.name) + " X Y [touch]";
  }
}

// Reads one line that holds a command; returns the problem, or nothing when it was fine.
class LineReader {
 public:
  // line_ and words_ look into the caller's text, which must outlive the reader. command_ owns its
  // text, so a copy of it can be kept.
  LineReader(int lineNumber, std::string_view line) : line_(line), words_(SplitWords(line)) {
    command_.line = lineNumber;
  }

  // Checks run from left to right and stop at the first problem, so a line yields one message at
  // most. Quit takes the pointer path, where its row asks for no numbers and surplus words are
  // refused.
  std::optional<std::string> Read() {
    if (words_.size() < 2) return "expected a frame number and a command";
    const std::optional<long long> frame = WholeNumber(words_[0].text);
    // The range is checked while the value is still a long long, before it is narrowed to int.
    if (!frame || *frame < 1 || *frame > InputScript::kMaxFrame) {
      return "the frame " + Quoted(words_[0].text) + " must be a whole number from 1 to " +
             std::to_string(InputScript::kMaxFrame);
    }
    command_.frame = static_cast<int>(*frame);
    shape_ = FindShape(words_[1].text);
    if (shape_ == nullptr) return "unknown command " + Quoted(words_[1].text);
    command_.action = shape_->action;
    if (shape_->action == ScriptAction::Text) return ReadText();
    if (shape_->action == ScriptAction::Key || shape_->action == ScriptAction::KeyDown ||
        shape_->action == ScriptAction::KeyUp) {
      return ReadKey();
    }
    return ReadPointer();
  }

  const ScriptCommand& command() const { return command_; }

 private:
  std::optional<std::string> ReadText() {
    // The text is the rest of the line as typed, '#' included.
    std::string_view rest = line_.substr(words_[1].end);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    if (rest.empty()) return "text needs something to type: " + Usage(*shape_);
    command_.text = std::string(rest);
    return std::nullopt;
  }

  std::optional<std::string> ReadKey() {
    if (words_.size() != 3) return "expected " + Usage(*shape_);
    if (!ParseKeyName(words_[2].text, command_.key)) {
      return "unknown key " + Quoted(words_[2].text) +
             " (names such as Escape, Enter, F11, A, Num1)";
    }
    return std::nullopt;
  }

  std::optional<std::string> ReadPointer() {
    std::vector<std::string_view> values;
    for (std::size_t i = 2; i < words_.size(); ++i) values.push_back(words_[i].text);
    // The word is taken off before counting, so the count below covers numbers alone. For commands
    // without touch it stays in the list and is refused as surplus or as no number.
    if (shape_->touchAllowed && !values.empty() && SameWord(values.back(), "touch")) {
      command_.pointer = PointerKind::Touch;
      values.pop_back();
    }
    // A pinch needs 2 + 2 + 1 = 5 values, a drag 4 + 1 = 5, a wheel 2 + 1 = 3 and quit none.
    // StoreNumbers relies on this check when it indexes numbers.
    const std::size_t expected = static_cast<std::size_t>(shape_->coordinates) +
                                 (shape_->action == ScriptAction::Pinch ? 2 : 0) +
                                 (shape_->action == ScriptAction::Wheel ? 1 : 0) +
                                 (shape_->takesDuration ? 1 : 0);
    if (values.size() != expected) return "expected " + Usage(*shape_);

    std::vector<float> numbers;
    // The duration stands last and is read separately as a whole number, so "30.5" frames is
    // refused while "30.5" pixels is fine.
    const std::size_t floats = expected - (shape_->takesDuration ? 1 : 0);
    for (std::size_t i = 0; i < floats; ++i) {
      const std::optional<float> number = Number(values[i]);
      if (!number) return Quoted(values[i]) + " " + NumberProblem(values[i]);
      numbers.push_back(*number);
    }
    for (int i = 0; i < shape_->coordinates; ++i) {
      if (numbers[i] < 0 || numbers[i] > kLargestCoordinate) {
        return "the position " + Quoted(values[i]) + " is outside the window";
      }
    }
    if (shape_->takesDuration) {
      const std::optional<long long> frames = WholeNumber(values.back());
      // At least 1, because PlayDrag and PlayPinch divide by the duration.
      if (!frames || *frames < 1 || *frames > InputScript::kMaxDuration) {
        return "the length " + Quoted(values.back()) +
               " must be a whole number of frames from 1 to " +
               std::to_string(InputScript::kMaxDuration);
      }
      command_.duration = static_cast<int>(*frames);
    }
    return StoreNumbers(numbers, values);
  }

  std::optional<std::string> StoreNumbers(const std::vector<float>& numbers,
                                          const std::vector<std::string_view>& values) {
    if (numbers.size() < 2) return std::nullopt;  // quit has no position
    command_.x = numbers[0];
    command_.y = numbers[1];
    switch (command_.action) {
      case ScriptAction::Drag:
        command_.x2 = numbers[2];
        command_.y2 = numbers[3];
        break;
      case ScriptAction::Pinch:
        // Indexes 2 and 3 are the two distances. Zero is refused for both, so the fingers start
        // and end apart.
        for (int i = 2; i <= 3; ++i) {
          if (numbers[i] <= 0) return "the pinch distance " + Quoted(values[i]) + " must be above 0";
          if (numbers[i] > kLargestCoordinate) {
            return "the pinch distance " + Quoted(values[i]) + " is larger than the largest window (" +
                   std::to_string(static_cast<int>(kLargestCoordinate)) + " pixels)";
          }
        }
        command_.from = numbers[2];
        command_.to = numbers[3];
        break;
      case ScriptAction::Wheel:
        // Negative steps are allowed and keep their sign on the way to the event.
        if (numbers[2] == 0) return "a wheel of 0 steps does nothing";
        command_.amount = numbers[2];
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  std::string_view line_;
  std::vector<Token> words_;
  const CommandShape* shape_ = nullptr;
  ScriptCommand command_;
};

// ---------------------------------------------------------------------------------------
// Playing

float Lerp(float a, float b, float t) {
  // t is not clamped; PlayDrag and PlayPinch keep it from 0 to 1.
  return a + (b - a) * t;
}

// Appends to the caller's vector in call order, and that order is what the engine receives. It
// holds only a reference, so it must not outlive the vector.
class FrameEvents {
 public:
  FrameEvents(std::vector<PlatformEvent>& out, int windowHeight)
      : out_(out), windowHeight_(windowHeight) {}

  void Mouse(PlatformEventType type, float x, float y, int button = 0) {
    PlatformEvent event = At(type, x, y);
    event.button = button;
    out_.push_back(std::move(event));
  }
  void Touch(PlatformEventType type, std::int64_t finger, float x, float y) {
    PlatformEvent event = At(type, x, y);
    event.fingerId = finger;
    out_.push_back(std::move(event));
  }
  void Wheel(float x, float y, float amount) {
    PlatformEvent event = At(PlatformEventType::MouseWheel, x, y);
    event.wheelY = amount;
    out_.push_back(std::move(event));
  }
  // Key, text and quit events have no position, so they don't go through At.
  void KeyEvent(PlatformEventType type, Key key) {
    PlatformEvent event;
    event.type = type;
    event.key = key;
    out_.push_back(std::move(event));
  }
  void Text(const std::string& text) {
    PlatformEvent event;
    event.type = PlatformEventType::TextInput;
    event.text = text;
    out_.push_back(std::move(event));
  }
  void Quit() {
    PlatformEvent event;
    event.type = PlatformEventType::Quit;
    out_.push_back(std::move(event));
  }

  // One pointer going down, moving or coming up, as a mouse (with the hover position first,
  // as a real mouse reports it) or as the script's finger.
  void Down(const ScriptCommand& c, float x, float y, int button = 0) {
    // A finger has no hover and no button, so it sends a single event and the button argument is
    // dropped.
    if (c.pointer == PointerKind::Touch)
      return Touch(PlatformEventType::TouchDown, kTouchFinger, x, y);
    Mouse(PlatformEventType::MouseMove, x, y);
    Mouse(PlatformEventType::MouseDown, x, y, button);
  }
  void MoveTo(const ScriptCommand& c, float x, float y) {
    if (c.pointer == PointerKind::Touch)
      return Touch(PlatformEventType::TouchMove, kTouchFinger, x, y);
    Mouse(PlatformEventType::MouseMove, x, y);
  }
  void Up(const ScriptCommand& c, float x, float y, int button = 0) {
    if (c.pointer == PointerKind::Touch)
      return Touch(PlatformEventType::TouchUp, kTouchFinger, x, y);
    // The move comes first here as well, so a release far from the press has the pointer at the
    // new place before the button comes up.
    Mouse(PlatformEventType::MouseMove, x, y);
    Mouse(PlatformEventType::MouseUp, x, y, button);
  }

 private:
  PlatformEvent At(PlatformEventType type, float x, float y) const {
    PlatformEvent event;
    event.type = type;
    // Scripts count rows from the top like the screenshots; the engine from the bottom.
    event.x = x;
    // Rows count from 0, hence the 1: in a window 720 high, row 0 becomes 719 and row 719 becomes
    // 0.
    event.y = static_cast<float>(windowHeight_ - 1) - y;
    return event;
  }

  std::vector<PlatformEvent>& out_;
  int windowHeight_;
};

// A drag from x 0 to 100 over 4 frames goes down at 0, moves to 25, 50, 75 and 100 on steps 1 to
// 4, and comes up at 100 on step 5. The release has a step of its own, after the pointer has
// reached the end.
void PlayDrag(const ScriptCommand& c, int step, FrameEvents& events) {
  if (step == 0) return events.Down(c, c.x, c.y);
  if (step <= c.duration) {
    const float t = static_cast<float>(step) / static_cast<float>(c.duration);
    return events.MoveTo(c, Lerp(c.x, c.x2, t), Lerp(c.y, c.y2, t));
  }
  events.Up(c, c.x2, c.y2);
}

// The distance is measured between the fingers, so each sits half of it from the centre. At x 400,
// from 100 to 200 over 2 frames, they stand at 350 and 450, then 325 and 475, then 300 and 500.
// Step 3 lifts them there, since t is capped at 1.
void PlayPinch(const ScriptCommand& c, int step, FrameEvents& events) {
  const float t = std::min(1.0f, static_cast<float>(step) / static_cast<float>(c.duration));
  const float half = Lerp(c.from, c.to, t) / 2;
  PlatformEventType type = PlatformEventType::TouchMove;
  if (step == 0) type = PlatformEventType::TouchDown;
  if (step > c.duration) type = PlatformEventType::TouchUp;
  events.Touch(type, kPinchFingers[0], c.x - half, c.y);
  events.Touch(type, kPinchFingers[1], c.x + half, c.y);
}

// Step 0 is the command's own frame, and EventsForFrame never passes a step beyond LastFrame.
// Two-step actions can therefore treat any other step as the release.
void Play(const ScriptCommand& c, int step, FrameEvents& events) {
  switch (c.action) {
    case ScriptAction::Tap:
      return step == 0 ? events.Down(c, c.x, c.y) : events.Up(c, c.x, c.y);
    case ScriptAction::Press:
      return events.Down(c, c.x, c.y);
    case ScriptAction::Move:
      return events.MoveTo(c, c.x, c.y);
    case ScriptAction::Release:
      return events.Up(c, c.x, c.y);
    case ScriptAction::Drag:
      return PlayDrag(c, step, events);
    case ScriptAction::LongPress:
      // With a duration of 30 the pointer goes down on step 0, nothing is sent on steps 1 to 29,
      // and it comes up on step 30.
      if (step == 0) return events.Down(c, c.x, c.y);
      if (step == c.duration) return events.Up(c, c.x, c.y);
      return;
    case ScriptAction::Pinch:
      return PlayPinch(c, step, events);
    case ScriptAction::Wheel:
      // The pointer is moved first, so the wheel turns over the position the script names.
      events.Mouse(PlatformEventType::MouseMove, c.x, c.y);
      return events.Wheel(c.x, c.y, c.amount);
    case ScriptAction::RightClick:
      return step == 0 ? events.Down(c, c.x, c.y, 1) : events.Up(c, c.x, c.y, 1);
    case ScriptAction::Key:
      return events.KeyEvent(step == 0 ? PlatformEventType::KeyDown : PlatformEventType::KeyUp,
                             c.key);
    case ScriptAction::KeyDown:
      return events.KeyEvent(PlatformEventType::KeyDown, c.key);
    case ScriptAction::KeyUp:
      return events.KeyEvent(PlatformEventType::KeyUp, c.key);
    case ScriptAction::Text:
      return events.Text(c.text);
    case ScriptAction::Quit:
      return events.Quit();
  }
}

}  // namespace

// The last frame on which Play still has something to send. Starting on frame 10, a tap ends on
// 11, a drag of 4 frames on 15 because its release takes an extra step, and a long press of 4
// frames on 14.
int ScriptCommand::LastFrame() const {
  switch (action) {
    case ScriptAction::Tap:
    case ScriptAction::RightClick:
    case ScriptAction::Key:
      return frame + 1;
    case ScriptAction::Drag:
    case ScriptAction::Pinch:
      return frame + duration + 1;
    case ScriptAction::LongPress:
      return frame + duration;
    default:
      return frame;
  }
}

InputScript::InputScript(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {
  // Commands may overlap and stand in any order, so the end is the largest last frame, not that of
  // the final line. A long drag can outlast a tap written after it.
  for (const ScriptCommand& command : commands_)
    lastFrame_ = std::max(lastFrame_, command.LastFrame());
}

// Keeps no state between calls, so frames can be asked for in any order or twice. Commands active
// on the same frame send their events in script order, and a frame without any gives an empty
// list.
std::vector<PlatformEvent> InputScript::EventsForFrame(int frame, int windowHeight) const {
  std::vector<PlatformEvent> out;
  FrameEvents events(out, windowHeight);
  for (const ScriptCommand& command : commands_) {
    if (frame < command.frame || frame > command.LastFrame()) continue;
    Play(command, frame - command.frame, events);
  }
  return out;
}

// Case doesn't matter, and key is left untouched when the name is unknown.
bool ParseKeyName(std::string_view name, Key& key) {
  for (const KeyName& entry : kKeyNames) {
    if (SameWord(entry.name, name)) {
      key = entry.key;
      return true;
    }
  }
  // Depends on the Key values for A to Z, Num0 to Num9 and F1 to F12 each running without gaps;
  // reordering that enum would break these names without an error.
  auto offset = [](Key first, int steps) {
    return static_cast<Key>(static_cast<int>(first) + steps);
  };
  if (name.size() == 1 && Lower(name[0]) >= 'a' && Lower(name[0]) <= 'z') {
    key = offset(Key::A, Lower(name[0]) - 'a');
    return true;
  }
  // "Num7" gives Num0 + 7. A bare digit is not a key name.
  if (name.size() == 4 && SameWord(name.substr(0, 3), "num") && name[3] >= '0' && name[3] <= '9') {
    key = offset(Key::Num0, name[3] - '0');
    return true;
  }
  // A lone "f" has already been taken as the letter, so at least one character follows here. "F12"
  // gives F1 + 11, while "F0", "F01" and "F13" are refused.
  if (name.size() >= 2 && Lower(name[0]) == 'f') {
    const std::optional<long long> number = WholeNumber(name.substr(1));
    if (number && *number >= 1 && *number <= 12 && name[1] != '0' && name[1] != '+') {
      key = offset(Key::F1, static_cast<int>(*number) - 1);
      return true;
    }
  }
  return false;
}

// A bad line doesn't stop the reading, so all lines with problems are reported together, each
// under its number in the file.
ScriptReadResult ReadInputScript(std::string_view text) {
  ScriptReadResult result;
  std::vector<ScriptCommand> commands;
  // Files saved by some editors start with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  std::size_t at = 0;
  // Reaching the exact end still reads one empty line, which is skipped as blank. The step past
  // the end then stops the loop, and a last line without a newline is read like the others.
  while (at <= text.size()) {
    const std::size_t newline = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, newline - at);
    at = newline + 1;
    ++lineNumber;
    if (SplitWords(line).empty()) continue;  // blank or a comment
    LineReader reader(lineNumber, line);
    if (std::optional<std::string> problem = reader.Read()) {
      result.errors.push_back(ScriptError{lineNumber, std::move(*problem)});
      continue;
    }
    commands.push_back(reader.command());
  }
  // One bad line withholds the whole script, so a partly understood one is never played.
  if (result.ok()) result.script = InputScript(std::move(commands));
  return result;
}

}  // namespace app
