// The script player: which actions reach the target, and at which frame.
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Writes every action as one short line; knows where two objects are.
class Recorder final : public qv::ScriptTarget {
 public:
  // One entry per call, with the frame in front, so a comparison checks the order and the timing
  // together.
  std::vector<std::string> log;
  // An unknown name is logged as well as refused, which lets a test see that the lookup took place
  // and that no press followed.
  std::optional<qv::Vec2> screenPointOf(std::string_view name) override {
    if (name == "PlayAgain") return qv::Vec2{400, 60};
    if (name == "Brake") return qv::Vec2{700, 50};
    add("no " + std::string(name));
    return std::nullopt;
  }
  void pointerDown(qv::Vec2 p) override { add("down " + pt(p)); }
  void pointerUp(qv::Vec2 p) override { add("up " + pt(p)); }
  void keyDown(std::string_view k) override { add("key-down " + std::string(k)); }
  void keyUp(std::string_view k) override { add("key-up " + std::string(k)); }
  void tilt(float x, std::optional<float> y, std::optional<float> z) override {
    std::ostringstream s;
    s << "tilt " << x;
    // z is read whenever y is set, so the two must come together: a tilt has either one value or
    // three.
    if (y) s << " " << *y << " " << *z;
    add(s.str());
  }
  void guiClick(qv::Vec2 p) override { add("gui " + pt(p)); }
  void uiClick(std::string_view n) override { add("ui " + std::string(n)); }
  // Whole seconds are enough here: 2026-01-01T00:00:00Z is logged as 1767225600.
  void setClock(qv::DateTime t) override { add("clock " + std::to_string(t.unixMicros / 1000000)); }
  void setNetwork(bool on) override { add(on ? "network on" : "network off"); }
  void scriptAds(std::string_view n, std::string_view f, std::string_view r) override {
    add("ads " + std::string(n) + " " + std::string(f) + " " + std::string(r));
  }
  void dump() override { add("dump"); }
  void quit() override { add("quit"); }
  void pointerMove(qv::Vec2 p) override { add("move " + pt(p)); }
  // Only the key is logged, so a test on this line says nothing about the value.
  void setSetting(const qv::SettingAssignment& a) override { add("set " + a.key); }
  void unsetSetting(std::string_view k) override { add("unset " + std::string(k)); }
  void watch(const std::vector<std::string>& names) override { add("watch " + std::to_string(names.size())); }
  void setHostFault(std::string_view m, bool failing) override {
    add(std::string("host ") + (failing ? "fail " : "ok ") + std::string(m));
  }
  void queueAds(std::string_view n, std::string_view f, const std::vector<std::string>& load,
                const std::vector<std::string>& show, std::optional<double> after) override {
    // Logs the lengths of the two lists and whether a delay was given, not their contents: two
    // loads and one show with a delay end in "2/1 after".
    add("queue " + std::string(n) + " " + std::string(f) + " " + std::to_string(load.size()) + "/" +
        std::to_string(show.size()) + (after ? " after" : ""));
  }
  void setAdReply(std::string_view f, std::string_view body) override {
    add("ad-reply " + std::string(f) + " " + std::string(body));
  }
  void holdHttp(bool hold) override { add(hold ? "http hold" : "http release"); }
  void setTimeScale(float s, std::optional<double> seconds) override {
    std::ostringstream o;
    o << "timescale " << s;
    if (seconds) o << " for " << *seconds;
    add(o.str());
  }

  // Public because play() uses it as its loop counter, which keeps the log's frame numbers in step
  // with the player's time.
  int frame = 0;

 private:
  static std::string pt(qv::Vec2 p) {
    std::ostringstream s;
    s << p.x << "," << p.y;
    return s.str();
  }
  void add(const std::string& s) { log.push_back(std::to_string(frame) + ": " + s); }
};

// Plays `text` at frames of 0.1 s until the player is done (at most 100 frames).
std::vector<std::string> play(const std::string& text, int* framesRun = nullptr) {
  auto parse = qv::parseScenarioScript(text, "p.qvs");
  EXPECT_TRUE(parse.ok());
  qv::ScriptPlayer player(std::move(parse.script));
  Recorder r;
  for (r.frame = 0; r.frame < 100; ++r.frame) {
    // The order matters: due actions first, then the test for the end, then frameRan(). Leaving
    // before frameRan() means r.frame counts the frames that were completed.
    player.applyDue(r.frame * 0.1, r);
    if (player.quitApplied() || player.done()) break;
    player.frameRan();
  }
  // A value of 100 means the player was still not done when the limit was reached.
  if (framesRun) *framesRun = r.frame;
  return r.log;
}

// A tap or a key is one command but two actions, with the release one frame after the press. The
// separate down and up commands act at their own times, even within one frame.
TEST(ScriptPlayer, ComposesCommandsIntoActions) {
  struct Case {
    const char* script;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"0 tap PlayAgain", {"0: down 400,60", "1: up 400,60"}},
      {"0 down Brake\n0.2 up Brake", {"0: down 700,50", "2: up 700,50"}},
      {"0 tap Ghost", {"0: no Ghost"}},  // nothing pressed, nothing released
      {"0 down-at 1 2\n0 up-at 3 4", {"0: down 1,2", "0: up 3,4"}},
      {"0 key Space", {"0: key-down Space", "1: key-up Space"}},
      {"0 back", {"0: key-down Escape", "1: key-up Escape"}},
      {"0 key-down Up\n0.3 key-up Up", {"0: key-down Up", "3: key-up Up"}},
      {"0 tilt 0.5\n0 tilt 0 0.25 -1", {"0: tilt 0.5", "0: tilt 0 0.25 -1"}},
      {"0 gui-click 10 20\n0 ui-click okBtn", {"0: gui 10,20", "0: ui okBtn"}},
      {"0 clock 2026-01-01T00:00:00Z\n0 network off\n0 ads vantor rewarded complete",
       {"0: clock 1767225600", "0: network off", "0: ads vantor rewarded complete"}},
  };
  // The script text is added to the failure message because the cases share this one line.
  for (const Case& c : cases) EXPECT_EQ(play(c.script), c.log) << c.script;
}

// The tilt asks for 0.1 but stands behind a line for 0.5, so it goes out at frame 5. The key's
// release at frame 6 does not hold up the lines after it, which still run at frame 5.
TEST(ScriptPlayer, AppliesInFileOrderAtTheFirstFrameThatReachedTheTime) {
  // 0.25 is reached at 0.3; a time earlier than the line before waits for it.
  EXPECT_EQ(play("0.25 dump\n0.5 key Q\n0.1 tilt 1\n0.5 dump"),
            (std::vector<std::string>{"3: dump", "5: key-down Q", "5: tilt 1", "5: dump", "6: key-up Q"}));
}

// The tap's release and the quit both fall on frame 3, and the release goes first. The dump on the
// line after quit has the same time and is still dropped.
TEST(ScriptPlayer, QuitStopsEverythingAfterIt) {
  int frames = 0;
  EXPECT_EQ(play("0.2 tap PlayAgain\n0.3 quit\n0.3 dump\n1 dump", &frames),
            (std::vector<std::string>{"2: down 400,60", "3: up 400,60", "3: quit"}));
  EXPECT_EQ(frames, 3);
}

// An action that can change the picture needs one more frame before the player is done. So
// `network on` at frame 2 ends at 3, while a dump at frame 2 ends at 2.
TEST(ScriptPlayer, IsDoneOnceTheLastCommandHasHadItsFrame) {
  int frames = 0;
  play("0.2 dump", &frames);
  EXPECT_EQ(frames, 2);  // a dump changes nothing a frame would show
  play("0.2 network on", &frames);
  EXPECT_EQ(frames, 3);
  play("0.2 tap PlayAgain", &frames);
  EXPECT_EQ(frames, 4);  // down at 2, up at 3, and frame 3 shows the release
}

TEST(ScriptPlayer, ContextNamesTheFileLineAndCommandOfTheRelease) {
  auto parse = qv::parseScenarioScript("# c\n0 key Space\n0 dump\n", "p.qvs");
  qv::ScriptPlayer player(std::move(parse.script));
  Recorder r;
  player.applyDue(0, r);
  EXPECT_EQ(player.context(), "p.qvs:3: dump");
  // Marks the frame as run; the key's release belongs to the frame after its press.
  player.frameRan();
  player.applyDue(0.1, r);
  EXPECT_EQ(player.context(), "p.qvs:2: key");
}

}  // namespace
