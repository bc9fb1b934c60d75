// Input state of the frame: queued events become held state and edges here.
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "platform/core/log.h"

namespace qv {

namespace {

// Key names the game and the front ends use. Lookup ignores case.
constexpr std::array kKeyNames = {"Up",
                                  "Down",
                                  "Left",
                                  "Right",
                                  "Space",
                                  "Escape",
                                  "Return",
                                  "Backspace",
                                  "Tab",
                                  "Delete",
                                  "Insert",
                                  "Home",
                                  "End",
                                  "PageUp",
                                  "PageDown",
                                  "LeftShift",
                                  "RightShift",
                                  "LeftControl",
                                  "RightControl",
                                  "LeftAlt",
                                  "RightAlt",
                                  "A",
                                  "B",
                                  "C",
                                  "D",
                                  "E",
                                  "F",
                                  "G",
                                  "H",
                                  "I",
                                  "J",
                                  "K",
                                  "L",
                                  "M",
                                  "N",
                                  "O",
                                  "P",
                                  "Q",
                                  "R",
                                  "S",
                                  "T",
                                  "U",
                                  "V",
                                  "W",
                                  "X",
                                  "Y",
                                  "Z",
                                  "Alpha0",
                                  "Alpha1",
                                  "Alpha2",
                                  "Alpha3",
                                  "Alpha4",
                                  "Alpha5",
                                  "Alpha6",
                                  "Alpha7",
                                  "Alpha8",
                                  "Alpha9",
                                  "F1",
                                  "F2",
                                  "F3",
                                  "F4",
                                  "F5",
                                  "F6",
                                  "F7",
                                  "F8",
                                  "F9",
                                  "F10",
                                  "F11",
                                  "F12",
                                  "Menu"};

// `to` has to be a spelling found in kKeyNames, because indexOfCanonical looks it up again. An
// alias that led back to itself would recurse without end.
struct Alias {
  const char* from;
  const char* to;
};
// Other spellings front ends and scripts use for the same keys.
constexpr std::array kAliases = {Alias{"Back", "Escape"},
                                 Alias{"Enter", "Return"},
                                 Alias{"UpArrow", "Up"},
                                 Alias{"DownArrow", "Down"},
                                 Alias{"LeftArrow", "Left"},
                                 Alias{"RightArrow", "Right"},
                                 Alias{"Esc", "Escape"},
                                 Alias{"0", "Alpha0"},
                                 Alias{"1", "Alpha1"},
                                 Alias{"2", "Alpha2"},
                                 Alias{"3", "Alpha3"},
                                 Alias{"4", "Alpha4"},
                                 Alias{"5", "Alpha5"},
                                 Alias{"6", "Alpha6"},
                                 Alias{"7", "Alpha7"},
                                 Alias{"8", "Alpha8"},
                                 Alias{"9", "Alpha9"},
                                 Alias{"RightCtrl", "RightControl"},
                                 Alias{"LeftCtrl", "LeftControl"}};

bool equalsNoCase(std::string_view a, std::string_view b) {
  // The size test comes first because this form of std::equal reads as many characters from b as a
  // has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, which a plain char above 127
           // can be, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The result is a position in kKeyNames, and the same number indexes keys_, so the two must stay
// the same size and order. For example, "esc" matches no key name, is found as the alias of
// "Escape", and gives 5.
int indexOfCanonical(std::string_view name) {
  for (std::size_t i = 0; i < kKeyNames.size(); ++i)
    if (equalsNoCase(kKeyNames[i], name)) return static_cast<int>(i);
  for (const Alias& a : kAliases)
    if (equalsNoCase(a.from, name)) return indexOfCanonical(a.to);
  return -1;
}

// Enough for every name a game polls; the rest are looked up each time.
constexpr std::size_t kKnownNamesKept = 32;

}  // namespace

std::string_view Input::canonicalKey(std::string_view name) {
  // The view returned points at the literal in kKeyNames, not at the argument, so it stays valid
  // after the caller's string is gone. An unknown name gives an empty view.
  int i = indexOfCanonical(name);
  return i < 0 ? std::string_view{} : std::string_view{kKeyNames[static_cast<std::size_t>(i)]};
}

int Input::keyIndex(std::string_view name, bool logUnknown) const {
  // This short cut compares exactly, unlike the full lookup, so "Esc" and "esc" take an entry each
  // though both lead to the same index.
  for (const auto& [known, index] : knownNames_)
    if (known == name) return index;
  int i = indexOfCanonical(name);
  // Only names that were found are kept. Once 32 are held, further names still work but go through
  // the full lookup on every call.
  if (i >= 0 && knownNames_.size() < kKnownNamesKept) knownNames_.emplace_back(name, i);
  if (i < 0 && logUnknown) {
    std::string n(name);
    // Key names tend to be polled every frame, so each unknown spelling is logged once and then
    // remembered.
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), n) == reportedUnknown_.end()) {
      reportedUnknown_.push_back(n);
      logError("Input: unknown key name \"" + n + "\"");
    }
  }
  return i;
}

const Input::State* Input::keyState(std::string_view name) const {
  int i = keyIndex(name, true);
  // The size test matters before the first inputFrame, which is where an empty keys_ gets its
  // size. Until then a known key has no state, and the callers take nullptr as not pressed.
  if (i < 0 || static_cast<std::size_t>(i) >= keys_.size()) return nullptr;
  return &keys_[static_cast<std::size_t>(i)];
}

bool Input::getKey(std::string_view name) const {
  const State* s = keyState(name);
  // `down` is tested as well as `held` because a key pressed and released within one frame ends
  // with held false. Without it such a tap would show in getKeyDown but not here.
  return s && (s->held || s->down);
}
bool Input::getKeyDown(std::string_view name) const {
  const State* s = keyState(name);
  return s && s->down;
}
bool Input::getKeyUp(std::string_view name) const {
  const State* s = keyState(name);
  return s && s->up;
}
bool Input::anyKey() const {
  // Touches are not looked at here: a finger counts only if it is the primary one, which presses
  // button 0.
  return std::any_of(keys_.begin(), keys_.end(), [](const State& s) { return s.held || s.down; }) ||
         std::any_of(buttons_.begin(), buttons_.end(), [](const State& s) { return s.held || s.down; });
}
bool Input::anyKeyDown() const {
  return std::any_of(keys_.begin(), keys_.end(), [](const State& s) { return s.down; }) ||
         std::any_of(buttons_.begin(), buttons_.end(), [](const State& s) { return s.down; });
}

bool Input::getMouseButton(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  const State& s = buttons_[static_cast<std::size_t>(button)];
  return s.held || s.down;
}
bool Input::getMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && buttons_[static_cast<std::size_t>(button)].down;
}
bool Input::getMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && buttons_[static_cast<std::size_t>(button)].up;
}

void Input::queueButton(Queued::Kind kind, int button, float x, float y) {
  // This is the range check that applyButton relies on: it indexes buttons_ with the queued number
  // as it stands.
  if (button < 0 || button >= kMouseButtons) {
    logError("Input: no mouse button " + std::to_string(button));
    return;
  }
  queue_.push_back({kind, button, -1, {x, y, 0}});
}

void Input::pointerDown(float x, float y) { queueButton(Queued::Down, 0, x, y); }
void Input::pointerUp(float x, float y) { queueButton(Queued::Up, 0, x, y); }
void Input::pointerMove(float x, float y) { queue_.push_back({Queued::Move, 0, -1, {x, y, 0}}); }
// For touch events the button field carries the finger's id. It is only compared with other ids
// and never used as an index, so it needs no range check.
void Input::touchDown(int id, float x, float y) { queue_.push_back({Queued::TouchDown, id, -1, {x, y, 0}}); }
void Input::touchUp(int id, float x, float y) { queue_.push_back({Queued::TouchUp, id, -1, {x, y, 0}}); }
void Input::touchMove(int id, float x, float y) { queue_.push_back({Queued::TouchMove, id, -1, {x, y, 0}}); }
void Input::mouseButtonDown(int button, float x, float y) { queueButton(Queued::Down, button, x, y); }
void Input::mouseButtonUp(int button, float x, float y) { queueButton(Queued::Up, button, x, y); }

void Input::keyDown(std::string_view name) {
  // The name is resolved when the event is queued, so an unknown key never enters the queue and
  // inputFrame can index keys_ without a test.
  int i = keyIndex(name, true);
  if (i >= 0) queue_.push_back({Queued::KeyDown, 0, i, {}});
}
void Input::keyUp(std::string_view name) {
  int i = keyIndex(name, true);
  if (i >= 0) queue_.push_back({Queued::KeyUp, 0, i, {}});
}
void Input::setAcceleration(Vec3 g) { queue_.push_back({Queued::Accel, 0, -1, g}); }
// Queued like the rest so that order is kept: events queued earlier are applied first, and a press
// queued afterwards counts as a new one.
void Input::releaseAll() { queue_.push_back({Queued::ReleaseAll, 0, -1, {}}); }

namespace {
// Edges come from changes of the held state, so a repeated down (key repeat)
// is no second press, and a down and an up in one frame both show.
template <class S>
void hold(S& s, bool press) {
  if (press && !s.held) s.down = true;
  // An up for something not held gives no edge, as when the real key is let go after a ReleaseAll
  // has already dropped it.
  if (!press && s.held) s.up = true;
  s.held = press;
}
}  // namespace

void Input::applyButton(bool press, int button, Vec2 at) {
  hold(buttons_[static_cast<std::size_t>(button)], press);
  // Only button 0 moves the shared pointer position; presses of the others carry their place in
  // the event alone.
  if (button == 0) pointer_ = at;
  // The event is recorded even when hold saw no change, so a repeated down gives a second Down
  // event but no second edge.
  frameEvents_.push_back({press ? PointerEventType::Down : PointerEventType::Up, button, at});
}

void Input::applyTouch(const Queued& q) {
  const Vec2 at{q.value.x, q.value.y};
  // Lifted entries are skipped because they stay in the list until the next frame. If finger 3
  // goes down, up and down again within one frame, the second down finds no live entry and adds a
  // new one, leaving two entries with id 3.
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == q.button && !t.up; });
  if (q.kind == Queued::TouchDown) {
    if (it != touches_.end()) return;  // already down: no second press
    // The first finger on an untouched screen is the primary pointer, as the
    // mouse is; the others are seen only as touches.
    const bool primary = !buttons_[0].held &&
                         std::none_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.primary && !t.up; });
    // Whether a finger is primary is settled here for as long as it stays down. If the primary one
    // lifts while a second rests on the screen, the second does not take over, but the next finger
    // to go down can.
    touches_.push_back({q.button, at, true, false, primary});
    // Pressing button 0 lets code that polls only the mouse follow the primary finger too.
    if (primary) applyButton(true, 0, at);
    return;
  }
  if (it == touches_.end()) return;  // a finger that never went down here
  it->position = at;
  // The entry is only marked, not erased, so that readers can see the lift and its last position
  // during this frame. The next inputFrame removes it.
  if (q.kind == Queued::TouchUp) it->up = true;
  if (!it->primary) return;
  if (q.kind == Queued::TouchUp) {
    applyButton(false, 0, at);
  } else {
    pointer_ = at;
    frameEvents_.push_back({PointerEventType::Move, 0, at});
  }
}

// Must run once per frame, before the state is read. It first clears the edges of the frame
// before, then replays the queue in order, so an edge stays visible until the next call.
void Input::inputFrame() {
  if (keys_.empty()) keys_.resize(kKeyNames.size());
  for (State& s : buttons_) s.down = s.up = false;
  for (State& s : keys_) s.down = s.up = false;
  frameEvents_.clear();
  // Lifted fingers go before the replay, so a touch that ends in this frame is still listed until
  // the next one.
  std::erase_if(touches_, [](const Touch& t) { return t.up; });
  for (Touch& t : touches_) t.down = false;

  // Nothing called from this loop may add to queue_, since growing it would invalidate the
  // iteration.
  for (const Queued& q : queue_) {
    switch (q.kind) {
      case Queued::Down:
      case Queued::Up:
        applyButton(q.kind == Queued::Down, q.button, {q.value.x, q.value.y});
        break;
      case Queued::Move:
        pointer_ = {q.value.x, q.value.y};
        // Moves carry button 0 whether or not it is held.
        frameEvents_.push_back({PointerEventType::Move, 0, pointer_});
        break;
      case Queued::TouchDown:
      case Queued::TouchUp:
      case Queued::TouchMove:
        applyTouch(q);
        break;
      case Queued::KeyDown:
      case Queued::KeyUp: {
        hold(keys_[static_cast<std::size_t>(q.key)], q.kind == Queued::KeyDown);
        break;
      }
      case Queued::Accel:
        // Of several readings queued in one frame the last one stands.
        acceleration_ = q.value;
        break;
      case Queued::ReleaseAll:
        // held is cleared directly and not through hold, so no up edge appears and no Up event is
        // recorded. Down edges set earlier in the frame remain: after a key down and a ReleaseAll
        // in one frame, getKey is true for this frame and false in the next.
        for (State& s : buttons_) s.held = false;
        for (State& s : keys_) s.held = false;
        // Fingers are forgotten, without up edges.
        touches_.clear();
        break;
    }
  }
  // Events that arrive from here on wait for the next inputFrame, so the state does not change
  // while a frame is reading it.
  queue_.clear();
}

}  // namespace qv
