// Turns script commands into ScriptTarget actions at the frames they are due.
#include "app/script_player.h"

#include <algorithm>

namespace qv {
namespace {

// "1.0" is reached at frame 60 of 1/60 s despite rounding.
constexpr double kTimeSlack = 1e-9;

}  // namespace

// The order is releases left by the previous call, then running drags, then newly due commands. A
// tap's press and release therefore fall in two separate calls.
void ScriptPlayer::applyDue(double now, ScriptTarget& target) {
  if (!releases_.empty()) {
    // Taken out and cleared first, so releases_ starts empty for the commands applied below, whose
    // releases wait for the next call.
    auto due = std::move(releases_);
    releases_.clear();
    for (const Release& r : due) {
      context_ = r.context;
      // An empty key marks a release of the pointer.
      if (r.key.empty())
        target.pointerUp(r.at);
      else
        target.keyUp(r.key);
    }
    effectPending_ = true;
  }
  now_ = now;
  // Runs before the commands, so a drag begun in this call first moves in the next one.
  advanceDrags(now, target);
  // Commands run in file order and only the one at the cursor is checked: a line with an earlier
  // time than the line above it waits for that line. After a quit, nothing more is applied, even
  // if due at the same time.
  while (!quit_ && cursor_ < script_.commands.size() && script_.commands[cursor_].time <= now + kTimeSlack) {
    const ScriptCommand& c = script_.commands[cursor_++];
    // Gives messages their origin, for example "run.txt:3: tap". Releases and drags keep a copy,
    // since they act in later calls.
    context_ = script_.file + ":" + std::to_string(c.line) + ": " + std::string(scriptOpName(c.op));
    apply(c, target);
  }
}

void ScriptPlayer::apply(const ScriptCommand& c, ScriptTarget& t) {
  if (c.op != ScriptOp::Dump && c.op != ScriptOp::Quit) effectPending_ = true;
  switch (c.op) {
    case ScriptOp::Tap:
      // The release lands where the press did, even if the object moved or hid.
      if (auto p = t.screenPointOf(c.name)) {
        t.pointerDown(*p);
        releases_.push_back({context_, {}, *p});
      }
      break;
    case ScriptOp::Down:
      if (auto p = t.screenPointOf(c.name)) t.pointerDown(*p);
      break;
    case ScriptOp::Up:
      if (auto p = t.screenPointOf(c.name)) t.pointerUp(*p);
      break;
    case ScriptOp::DownAt:
      t.pointerDown({c.x, c.y});
      break;
    case ScriptOp::UpAt:
      t.pointerUp({c.x, c.y});
      break;
    case ScriptOp::Key:
    // "back" is a press of Escape; like "key", it is released at the next applyDue.
    case ScriptOp::Back: {
      std::string key = c.op == ScriptOp::Back ? "Escape" : c.name;
      t.keyDown(key);
      releases_.push_back({context_, std::move(key), {}});
      break;
    }
    case ScriptOp::KeyDown:
      t.keyDown(c.name);
      break;
    case ScriptOp::KeyUp:
      t.keyUp(c.name);
      break;
    case ScriptOp::Tilt:
      if (c.hasYZ)
        t.tilt(c.x, c.y, c.z);
      else
        t.tilt(c.x, std::nullopt, std::nullopt);
      break;
    case ScriptOp::GuiClick:
      t.guiClick({c.x, c.y});
      break;
    case ScriptOp::UiClick:
      t.uiClick(c.name);
      break;
    case ScriptOp::Clock:
      t.setClock(c.when);
      break;
    case ScriptOp::Network:
      t.setNetwork(c.on);
      break;
    case ScriptOp::Ads:
      t.scriptAds(c.args.at(0), c.args.at(1), c.args.at(2));
      break;
    case ScriptOp::Dump:
      t.dump();
      break;
    case ScriptOp::Quit:
      quit_ = true;
      t.quit();
      break;
    case ScriptOp::Set:
    case ScriptOp::Unset:
    case ScriptOp::Watch:
    case ScriptOp::HostFail:
    case ScriptOp::HostOk:
    case ScriptOp::AdsQueue:
    case ScriptOp::AdReply:
    case ScriptOp::HttpHold:
    case ScriptOp::HttpRelease:
    case ScriptOp::Drag:
    case ScriptOp::TimeScale:
    case ScriptOp::Hold:
      applyTester(c, t);
      break;
  }
}

// Receives just the ops that apply() passes on. An absent duration becomes nullopt, which keeps it
// apart from a duration of 0.
void ScriptPlayer::applyTester(const ScriptCommand& c, ScriptTarget& t) {
  const std::optional<double> seconds = c.hasSeconds ? std::optional<double>(c.seconds) : std::nullopt;
  switch (c.op) {
    case ScriptOp::Set:
      t.setSetting({c.name, c.value});
      break;
    case ScriptOp::Unset:
      t.unsetSetting(c.name);
      break;
    case ScriptOp::Watch:
      t.watch(c.args);
      break;
    case ScriptOp::HostFail:
    case ScriptOp::HostOk:
      t.setHostFault(c.name, c.op == ScriptOp::HostFail);
      break;
    case ScriptOp::AdsQueue:
      t.queueAds(c.args.at(0), c.args.at(1), c.load, c.show, seconds);
      break;
    case ScriptOp::AdReply:
      t.setAdReply(c.name, c.args.at(0));
      break;
    case ScriptOp::HttpHold:
    case ScriptOp::HttpRelease:
      t.holdHttp(c.op == ScriptOp::HttpHold);
      break;
    case ScriptOp::Drag:
      // Down now; the moves and the release follow in the frames after.
      t.pointerDown({c.x, c.y});
      // Timed from now_, the time of this call, and not from the command's own time, so the drag
      // keeps its full length when the frame comes late.
      drags_.push_back({context_, {c.x, c.y}, {c.x2, c.y2}, now_, c.seconds});
      break;
    case ScriptOp::TimeScale:
    case ScriptOp::Hold:
      t.setTimeScale(c.x, seconds);
      break;
    default:
      break;
  }
}

void ScriptPlayer::advanceDrags(double now, ScriptTarget& t) {
  if (drags_.empty()) return;
  auto over = [now](const Drag& d) { return now + kTimeSlack >= d.start + d.seconds; };
  for (const Drag& d : drags_) {
    context_ = d.context;
    // The share of the way covered: a drag from x 100 to 300 begun at 2.0 for 0.5 seconds is at k
    // = 0.5 and x = 200 when now is 2.25. Testing over(d) first caps k at 1 and avoids dividing by
    // a duration of 0.
    const float k = over(d) ? 1.0f : static_cast<float>((now - d.start) / d.seconds);
    t.pointerMove({d.from.x + k * (d.to.x - d.from.x), d.from.y + k * (d.to.y - d.from.y)});
    if (over(d)) t.pointerUp(d.to);
  }
  // Erased after the loop with the same test and the same now, so exactly the drags released above
  // are dropped.
  std::erase_if(drags_, over);
  effectPending_ = true;
}

}  // namespace qv
