// The window's events as the game sees them: pointer through the letterbox,
// keyboard and gamepad tilt and buttons, the minimised pause, the
// leaderboard overlay, and the program without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/gl_overlay.h"
#include "desktop/sdl_input.h"
#include "desktop_fixture.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/sound/audio_source.h"
#include "platform/sound/audio_system.h"

namespace {

using qvtest::pixelAt;
using qvtest::pushEvent;
using qvtest::pushKey;
using qvtest::pushMouse;

// The scene the window tests share. The collider sits off the centre at (3, 2, 10), so a press
// aimed at it cannot be mistaken for one at the middle of the picture. The tests that look for
// that press repeat the same point, so move both together.
void buttonScene(qv::Engine& e) {
  qvtest::addMainCamera(e, {0.8f, 0.8f, 0.8f, 1});
  auto& pause = e.createObject("pauseIngame");
  pause.transform().setLocalPosition({3, 2, 10});
  pause.addComponent<qv::BoxCollider>();
}

// Only the type tells a press from a release here: the rest of the event is zeroed, including the
// button's state field and the controller's id.
void pushPad(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  pushEvent(e);
}

// Queues the event alone; SDL is not asked to minimise or restore the real window. The window id
// ties the event to the window passed in.
void pushWindow(SDL_Window* w, Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  e.window.windowID = SDL_GetWindowID(w);
  pushEvent(e);
}

class WindowInput : public qvtest::DesktopTest {
 protected:
  qv::Input& input() { return engine().get<qv::Input>(); }
};

TEST_F(WindowInput, PointerLandsInThePicturesPixelsThroughTheBars) {
  // A false return ends the test before the engine or window is used. The size is chosen to force
  // bars: 1280 wide at 800:480 gives a height of 768, and the 32 pixels left of 800 split into 16
  // above and 16 below.
  if (!open(buttonScene, 1280, 800)) return;
  frames(1);
  // Window (640, 400) is the picture's centre; the picture is 1280 x 768 with
  // 16-pixel bars above and below.
  pushMouse(SDL_MOUSEBUTTONDOWN, 640, 400);
  frames(1);
  EXPECT_TRUE(input().getMouseButtonDown(0));
  EXPECT_EQ(input().mousePosition().x, 640);
  // The centre reads 384 whether y is counted from the top or the bottom, so it checks only the
  // bar's offset: 400 - 16 = 384. The next click settles the direction: window y 4 is 12 pixels
  // above the picture, is held to its edge, and reads 768, so y grows upwards.
  EXPECT_EQ(input().mousePosition().y, 384);
  pushMouse(SDL_MOUSEBUTTONUP, 640, 400);
  frames(1);
  EXPECT_TRUE(input().getMouseButtonUp(0));
  // On the bar above the picture: its top edge.
  pushMouse(SDL_MOUSEBUTTONDOWN, 100, 4);
  frames(1);
  EXPECT_EQ(input().mousePosition().x, 100);
  EXPECT_EQ(input().mousePosition().y, 768);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 4);
  // Built by hand to name the right button, which the input numbers 1. Its y of 790 lies in the
  // lower bar, which starts at 784, so a press there still counts.
  SDL_Event right{};
  right.type = SDL_MOUSEBUTTONDOWN;
  right.button.button = SDL_BUTTON_RIGHT;
  right.button.x = 1270;
  right.button.y = 790;
  pushEvent(right);
  frames(1);
  EXPECT_TRUE(input().getMouseButtonDown(1));
  EXPECT_FALSE(input().getMouseButtonDown(0));
}

TEST_F(WindowInput, ArrowsAndLettersTiltSmoothlyAndKeysKeepTheirNames) {
  if (!open(buttonScene)) return;
  frames(1);
  EXPECT_FLOAT_EQ(input().acceleration().x, 0);
  pushKey(SDL_KEYDOWN, SDLK_RIGHT);
  frames(6);
  EXPECT_TRUE(input().getKey("Right"));
  // A quarter of the way after 6 frames is about 0.04 a frame. At that rate full tilt takes 24
  // frames and a swing from 1 to -1 takes 48, so the waits of 30 and 60 frames below leave a
  // margin. A slower ramp would need longer waits.
  EXPECT_NEAR(input().acceleration().x, 0.25f, 0.06f);  // ramping, not jumping
  frames(30);
  EXPECT_FLOAT_EQ(input().acceleration().x, 1);
  // Release and opposite press arrive in the same frame, so the tilt has to cross from one end to
  // the other.
  pushKey(SDL_KEYUP, SDLK_RIGHT);
  pushKey(SDL_KEYDOWN, SDLK_a);
  frames(60);
  EXPECT_FLOAT_EQ(input().acceleration().x, -1);
  EXPECT_TRUE(input().getKey("A"));
  pushKey(SDL_KEYUP, SDLK_a);
  frames(30);
  EXPECT_FLOAT_EQ(input().acceleration().x, 0);
  pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  frames(1);
  EXPECT_TRUE(input().backKeyDown());
}

TEST_F(WindowInput, GamepadDrivesTheRunsKeysTiltAndPauseButton) {
  if (!open(buttonScene)) return;
  frames(1);
  pushPad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
  pushPad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X);
  frames(1);
  EXPECT_TRUE(input().getKey(qv::SdlInput::kBrakeKey));
  EXPECT_TRUE(input().getKey(qv::SdlInput::kNitrousKey));
  pushPad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
  pushPad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_X);
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The lowest value a signed 16-bit axis can hold, one further from zero than the highest, 32767.
  // The tilt must still be exactly -1, and after a single frame: the stick does not ramp as the
  // keys do.
  axis.caxis.value = -32768;
  pushEvent(axis);
  frames(1);
  EXPECT_FALSE(input().getKey(qv::SdlInput::kBrakeKey));
  EXPECT_FLOAT_EQ(input().acceleration().x, -1);

  // Start presses the run's pause button where the camera draws it.
  pushPad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
  // Both halves of the tap are queued before one frame runs, and the press must still be seen in
  // that frame.
  pushPad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START);
  frames(1);
  const qv::Vec3 at = qv::Camera::main()->worldToScreenPoint({3, 2, 10});
  EXPECT_TRUE(input().getMouseButtonDown(0));
  EXPECT_NEAR(input().mousePosition().x, at.x, 0.5f);
  EXPECT_NEAR(input().mousePosition().y, at.y, 0.5f);
}

// On the keyboard, Escape (still the back key) and P do what Start does, and
// the window says it has keys so that the run can name them.
TEST_F(WindowInput, EscapeAndPPressTheRunsPauseButton) {
  if (!open(buttonScene)) return;
  frames(1);
  EXPECT_TRUE(input().hasKeyboard());
  const qv::Vec3 at = qv::Camera::main()->worldToScreenPoint({3, 2, 10});
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_p}) {
    SCOPED_TRACE(k);
    pushKey(SDL_KEYDOWN, k);
    frames(1);
    EXPECT_FALSE(input().getMouseButtonDown(0)) << "pressed on the way down";
    // The pause press comes from the key's release, not from its going down.
    pushKey(SDL_KEYUP, k);
    frames(1);
    EXPECT_TRUE(input().getMouseButtonDown(0));
    EXPECT_NEAR(input().mousePosition().x, at.x, 0.5f);
    // Lets the press pass before the next key, whose first check expects no button down.
    frames(1);
  }
}

TEST_F(WindowInput, MinimisedWindowStopsTheEngineAndResumesWhereItWas) {
  if (!open(buttonScene)) return;
  frames(3);
  const long long frame = engine().frame();
  const float t = engine().time().time;
  pushWindow(game->window().handle(), SDL_WINDOWEVENT_MINIMIZED);
  frames(5);
  EXPECT_TRUE(game->paused());
  // Five turns of the window's loop leave the engine's frame count untouched.
  EXPECT_EQ(engine().frame(), frame);
  pushWindow(game->window().handle(), SDL_WINDOWEVENT_RESTORED);
  frames(1);
  EXPECT_FALSE(game->paused());
  EXPECT_EQ(engine().frame(), frame + 1);
  // One step of 1/60 s, not six: the time spent minimised is not made up on return.
  EXPECT_NEAR(engine().time().time, t + 1.0f / 60, 1e-4);
}

TEST_F(WindowInput, LeaderboardOverlayShowsTheTableAndTakesTheClickThatClosesIt) {
  if (!open(buttonScene)) return;
  ASSERT_NE(game->host(), nullptr);
  game->host()->call("submitScoreOnGBoard", {qv::JavaValue{1234}, qv::JavaValue{std::string("Highway")}});
  frames(1);
  const qv::Picture plain = game->framePicture(1.0 / 60);
  game->host()->call("onShowLeaderboardsRequested", {});
  EXPECT_TRUE(game->overlay().leaderboardsShown());
  const qv::Picture shown = game->framePicture(1.0 / 60);
  // The scene is dimmed around the table.
  EXPECT_LT(pixelAt(shown, 10, 10).r, pixelAt(plain, 10, 10).r - 50);
  pushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
  pushMouse(SDL_MOUSEBUTTONUP, 400, 240);
  frames(1);
  // The overlay keeps the click that closes it, so the game beneath sees no press.
  EXPECT_FALSE(input().getMouseButtonDown(0));
  EXPECT_FALSE(game->overlay().leaderboardsShown());
}

TEST(QuorvaneWindow, WithoutADisplayTheProgramSaysHowToRunHeadless) {
  qvtest::TempDir dir;
  const auto err = dir.path() / "err.txt";
  // Clearing the video driver as well keeps a dummy driver set for the tests from providing a
  // window. The data home points into the temporary folder, and empty standard input means the
  // program cannot wait for typing.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME='" + dir.path().string() +
                          "' '" + QV_BINARY + "' >/dev/null 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(cmd.c_str());
  std::ostringstream s;
  s << std::ifstream(err).rdbuf();
  // The raw value is a wait status, not the exit code, which can be read only once a normal exit
  // is confirmed.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1) << s.str();
  EXPECT_NE(s.str().find("cannot open a window"), std::string::npos) << s.str();
  EXPECT_NE(s.str().find("--headless"), std::string::npos) << s.str();
}

}  // namespace

namespace {

// Without a window manager (Xvfb) nothing resizes a full-screen window, so
// only the switch itself is checked here.
TEST_F(WindowInput, F11TogglesFullScreenAndIsTheWindowsOwnKey) {
  if (!open(buttonScene)) return;
  frames(1);
  pushKey(SDL_KEYDOWN, SDLK_F11);
  // The release must not toggle again, or the window would be back where it began.
  pushKey(SDL_KEYUP, SDLK_F11);
  frames(2);
  EXPECT_TRUE(game->window().fullscreen());
  EXPECT_FALSE(input().getKey("F11"));
  pushKey(SDL_KEYDOWN, SDLK_F11);
  frames(2);
  EXPECT_FALSE(game->window().fullscreen());
}

}  // namespace

namespace {

// The window plays through the mixer (SDL's dummy output in tests), and a
// minimised window holds its sounds with the game.
TEST_F(WindowInput, SoundGoesToTheMixerAndHoldsWhileMinimised) {
  if (!open(buttonScene, 800, 480, true)) return;
  ASSERT_NE(game->mixer(), nullptr) << "no mixer: sound is off";
  EXPECT_EQ(engine().get<qv::AudioSystem>().silent(), nullptr);
  auto& source = engine().find("Main Camera")->addComponent<qv::AudioSource>();
  // 11025 samples at 44100 a second last a quarter of a second, less than either 400 ms delay.
  // Still playing after the first delay therefore shows the sound was held, and finished after the
  // second shows it went on. A clip longer than the delay would prove neither.
  std::vector<float> samples(44100 / 4, 0.2f);
  source.playOneShot(std::make_shared<qv::AudioClip>("beep", 44100, std::move(samples)));
  EXPECT_TRUE(source.isPlaying());
  pushWindow(game->window().handle(), SDL_WINDOWEVENT_MINIMIZED);
  frames(1);
  // Real time has to pass here, as the mixer plays by its own clock and not by the engine's
  // frames.
  SDL_Delay(400);
  EXPECT_TRUE(source.isPlaying());  // paused, not finished
  pushWindow(game->window().handle(), SDL_WINDOWEVENT_RESTORED);
  frames(1);
  SDL_Delay(400);
  frames(1);
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
