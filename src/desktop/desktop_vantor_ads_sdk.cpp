// The desktop's test ads. Views open and close at once, as a person sees them;
// what the game hears about them goes through the deferred queue, so it comes
// in the next frame whether the view closed by a click between frames or by
// its own clock inside one.
#include "desktop/desktop_vantor_ads_sdk.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/sdk/ad_call_log.h"
#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace qv {

namespace {

// Float seconds summed frame by frame fall a hair short of a whole number.
constexpr double kEpsilon = 1e-6;

AdCallLog& callLog(Engine& e) { return e.get<AdCallLog>(); }

// The id alone decides the kind of ad: any letter case of "reward" anywhere in it counts, so
// "myRewardedAd" is rewarded and "video" is an interstitial. load() and show() both ask here,
// which keeps the two in agreement about one placement.
bool isRewardedPlacement(const std::string& placementId) {
  std::string p(placementId);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return std::tolower(c); });
  return p.find("reward") != std::string::npos;
}

OverlayPiece box(Rect r, Color fill) { return {r, fill, {}, 0, {}}; }
OverlayPiece line(Rect r, std::string text, float size, Color colour, Color fill = {0, 0, 0, 0}) {
  return {r, fill, std::move(text), size, colour};
}

}  // namespace

// ------------------------------------------------------------------ SDK calls

void DesktopVantorAdsSdk::initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                                     std::weak_ptr<VantorAdsInitializationListener> listener) {
  callLog(engine_).add("vantor", "initialize",
                       {gameId, testMode ? "test" : "live", enablePerPlacementLoad ? "per-placement" : "all"});
  // The flag flips when the queue is delivered, not in this call, and it does so even if the
  // listener is gone by then.
  deferred_.post([this, listener] {
    initialized_ = true;
    if (auto l = listener.lock()) l->OnInitializationComplete();
  });
}

void DesktopVantorAdsSdk::load(const std::string& placementId, std::weak_ptr<VantorAdsLoadListener> listener) {
  callLog(engine_).add("vantor", "load", {placementId});
  // Readiness is taken at the time of the call. A load issued right after initialize(), before the
  // queue has been delivered, is answered with InitializeFailed even though the SDK may be
  // initialised when that answer arrives.
  const bool ready = initialized_;
  auto answer = [this, ready, placementId, listener] {
    auto l = listener.lock();
    if (!ready) {
      if (l) l->OnVantorAdsFailedToLoad(placementId, VantorAdsLoadError::InitializeFailed, "not initialised");
      return;
    }
    // The placement becomes showable only here, on delivery, and also when nobody is left to hear
    // about it.
    loaded_.insert(placementId);
    if (l) l->OnVantorAdsAdLoaded(placementId);
  };
  // Only an interstitial load that will succeed waits for a time drawn from loadTimes_; rewarded
  // loads and failures are answered without that delay.
  if (ready && !isRewardedPlacement(placementId))
    deferred_.postAfter(loadTimes_.next(), std::move(answer));
  else
    deferred_.post(std::move(answer));
}

void DesktopVantorAdsSdk::show(const std::string& placementId, std::weak_ptr<VantorAdsShowListener> listener) {
  callLog(engine_).add("vantor", "show", {placementId});
  // The outer lambda may capture by reference because it runs only inside this call. The posted
  // one outlives the call, so it copies the id and the listener and owns the message.
  auto fail = [&](VantorAdsShowError error, std::string message) {
    deferred_.post([placementId, listener, error, message = std::move(message)] {
      if (auto l = listener.lock()) l->OnVantorAdsShowFailure(placementId, error, message);
    });
  };
  // This test must come before the erase below: a show refused because another ad is up keeps its
  // loaded ad for a later try.
  if (view_ != View::None) return fail(VantorAdsShowError::AlreadyShowing, "another ad is showing");
  // The erase is both the check and the consumption, so each successful show uses up the loaded ad
  // and the placement needs a new load() before the next one.
  if (loaded_.erase(placementId) == 0) return fail(VantorAdsShowError::NotReady, "nothing loaded for this placement");
  view_ = isRewardedPlacement(placementId) ? View::Rewarded : View::Interstitial;
  placement_ = placementId;
  showListener_ = listener;
  viewSeconds_ = 0;
  // Presses begun before the view opened are forgotten, so their release can neither close the
  // view nor count as a click on it.
  viewPressed_ = closePressed_ = escapePressed_ = bannerPressed_ = false;
  deferred_.post([placementId, listener] {
    if (auto l = listener.lock()) l->OnVantorAdsShowStart(placementId);
  });
}

void DesktopVantorAdsSdk::bannerSetPosition(VantorBannerPosition position) {
  callLog(engine_).add("vantor", "banner-position", {bannerPositionName(position)});
  bannerPosition_ = position;
}

// The placement id is only logged. There is a single loaded flag, so a banner loaded under one id
// can be shown under another.
void DesktopVantorAdsSdk::bannerLoad(const std::string& placementId, VantorBannerLoadOptions options) {
  callLog(engine_).add("vantor", "banner-load", {placementId});
  const bool ready = initialized_;
  deferred_.post([this, ready, options = std::move(options)] {
    if (!ready) {
      if (options.errorCallback) options.errorCallback("not initialised");
      return;
    }
    bannerLoaded_ = true;
    if (options.loadCallback) options.loadCallback();
  });
}

void DesktopVantorAdsSdk::bannerShow(const std::string& placementId, VantorBannerOptions options) {
  callLog(engine_).add("vantor", "banner-show", {placementId});
  // Without a loaded banner the call leaves only its log entry: no callback of the options is run.
  if (!bannerLoaded_) return;
  bannerVisible_ = true;
  // The options are kept because their click and hide callbacks are needed later; the show
  // callback is copied into the queue, so a later bannerShow() cannot change it.
  bannerOptions_ = std::move(options);
  deferred_.post([show = bannerOptions_.showCallback] {
    if (show) show();
  });
}

void DesktopVantorAdsSdk::bannerHide(bool destroy) {
  callLog(engine_).add("vantor", "banner-hide", {destroy ? "destroy" : "keep"});
  // The callback depends on the old visibility, so this comes before the flag is cleared; hiding a
  // hidden banner reports nothing.
  if (bannerVisible_)
    deferred_.post([hide = bannerOptions_.hideCallback] {
      if (hide) hide();
    });
  bannerVisible_ = false;
  bannerPressed_ = false;
  // A kept banner can be shown again directly, while a destroyed one needs bannerLoad() first.
  if (destroy) bannerLoaded_ = false;
}

// ------------------------------------------------------------------ the views

void DesktopVantorAdsSdk::inputFrame() {
  // Delivery comes first and happens with or without a view. A callback may call show() in here,
  // and the new view then already counts this frame's time below.
  deferred_.deliver();
  if (view_ == View::None) return;
  // Unscaled time keeps the ad running while the game has slowed or stopped its own time.
  viewSeconds_ += engine_.time().unscaledDeltaTime;
  if (view_ == View::Rewarded && viewSeconds_ + kEpsilon >= kRewardedLength)
    close(VantorAdsShowCompletionState::Completed);
}

// A rewarded view can be closed at any moment, at the price of a Skipped result; an interstitial
// only after its waiting time.
bool DesktopVantorAdsSdk::closeAvailable() const noexcept {
  if (view_ == View::Interstitial) return viewSeconds_ + kEpsilon >= kInterstitialCloseAfter;
  return view_ == View::Rewarded;
}

// Whole seconds left, rounded up: 2.3 s left gives 3. The epsilon keeps a rounding remainder such
// as 2.0000001 at 2 instead of 3, and the result never drops below 0.
int DesktopVantorAdsSdk::countdown() const noexcept {
  const double length = view_ == View::Interstitial ? kInterstitialCloseAfter
                        : view_ == View::Rewarded   ? kRewardedLength
                                                    : 0;
  return std::max(0, static_cast<int>(std::ceil(length - viewSeconds_ - kEpsilon)));
}

// The placement and listener are copied into the queued call before the fields are cleared. The
// view is already gone when the listener hears of it, so the listener can show another ad from
// that callback.
void DesktopVantorAdsSdk::close(VantorAdsShowCompletionState state) {
  deferred_.post([placement = placement_, listener = showListener_, state] {
    if (auto l = listener.lock()) l->OnVantorAdsShowComplete(placement, state);
  });
  view_ = View::None;
  placement_.clear();
  showListener_.reset();
  viewSeconds_ = 0;
  viewPressed_ = closePressed_ = escapePressed_ = false;
}

void DesktopVantorAdsSdk::click() {
  deferred_.post([placement = placement_, listener = showListener_] {
    if (auto l = listener.lock()) l->OnVantorAdsShowClick(placement);
  });
}

// Returns true when the overlay has taken the event, false when the point is not its concern.
bool DesktopVantorAdsSdk::overlayPointer(bool down, Vec2 point) {
  if (view_ != View::None) {
    // A full-screen view takes everything, a press begun on the game included.
    bannerPressed_ = false;
    const bool onClose = closeRect().contains(point);
    if (down) {
      closePressed_ = onClose;
      viewPressed_ = !onClose;
      return true;
    }
    // The flags are copied and cleared first, so every release ends its press whatever follows. A
    // press that slides from the close button onto the ad, or the other way, does nothing.
    const bool wasClose = closePressed_, wasView = viewPressed_;
    closePressed_ = viewPressed_ = false;
    if (wasClose && onClose) {
      // Before its time the close button is only a countdown.
      if (closeAvailable())
        close(view_ == View::Rewarded ? VantorAdsShowCompletionState::Skipped
                                      : VantorAdsShowCompletionState::Completed);
    } else if (wasView && !onClose) {
      // A click is only reported; the view stays open.
      click();
    }
    return true;
  }
  if (down) {
    if (!bannerVisible_ || !bannerRect().contains(point)) return false;
    bannerPressed_ = true;
    return true;
  }
  // A release belongs to whoever had the press.
  if (!bannerPressed_) return false;
  bannerPressed_ = false;
  // A release outside the banner, or after it was hidden, still ends the press and is taken, but
  // makes no click.
  if (bannerVisible_ && bannerRect().contains(point))
    deferred_.post([click = bannerOptions_.clickCallback] {
      if (click) click();
    });
  return true;
}

bool DesktopVantorAdsSdk::overlayKey(std::string_view name, bool down) {
  if (view_ == View::None) return false;
  // The back key closes the view as its close button would, but only a press
  // made while the view was up.
  if (name == "Escape") {
    if (down) {
      escapePressed_ = true;
    } else if (escapePressed_) {
      escapePressed_ = false;
      if (closeAvailable())
        close(view_ == View::Rewarded ? VantorAdsShowCompletionState::Skipped
                                      : VantorAdsShowCompletionState::Completed);
    }
  }
  // While a view is up, other keys are swallowed too.
  return true;
}

// ------------------------------------------------------------------ layout

Vec2 DesktopVantorAdsSdk::picture() const {
  const Screen& s = engine_.get<Screen>();
  return {static_cast<float>(s.width()), static_cast<float>(s.height())};
}

// Pixels per layout unit. It follows the picture's height alone: at twice kReferenceHeight every
// size doubles, whatever the width.
float DesktopVantorAdsSdk::unit() const { return picture().y / kReferenceHeight; }

Rect DesktopVantorAdsSdk::bannerRect() const {
  const Vec2 p = picture();
  const float u = unit();
  // On a narrow picture the scaled width could exceed the picture, so it is capped there.
  const float w = std::min(kBannerWidth * u, p.x), h = kBannerHeight * u;
  // The start values are bottom centre, with y growing downwards; the cases change only what
  // differs. A 320 by 50 banner on an 800 by 480 picture starts at x 240, y 430.
  float x = (p.x - w) * 0.5f, y = p.y - h;
  switch (bannerPosition_) {
    case VantorBannerPosition::TopLeft:
      x = 0, y = 0;
      break;
    case VantorBannerPosition::TopCenter:
      y = 0;
      break;
    case VantorBannerPosition::TopRight:
      x = p.x - w, y = 0;
      break;
    case VantorBannerPosition::BottomLeft:
      x = 0;
      break;
    case VantorBannerPosition::BottomCenter:
      break;
    case VantorBannerPosition::BottomRight:
      x = p.x - w;
      break;
    case VantorBannerPosition::Center:
      y = (p.y - h) * 0.5f;
      break;
  }
  return {x, y, w, h};
}

// Used for both hit testing and drawing, so the button reacts exactly where it is seen.
Rect DesktopVantorAdsSdk::closeRect() const {
  const float u = unit();
  return {picture().x - (kCloseMargin + kCloseSize) * u, kCloseMargin * u, kCloseSize * u, kCloseSize * u};
}

void DesktopVantorAdsSdk::addBanner(std::vector<OverlayPiece>& out) const {
  const Rect r = bannerRect();
  const float u = unit();
  out.push_back(box(r, {0.35f, 0.35f, 0.38f, 1}));
  // Two units in from each side, hence four off each dimension; the box behind remains visible as
  // a border.
  const Rect inner{r.x + 2 * u, r.y + 2 * u, r.width - 4 * u, r.height - 4 * u};
  out.push_back(line(inner, "Test banner", 20 * u, {0.12f, 0.12f, 0.14f, 1}, {0.96f, 0.96f, 0.93f, 1}));
  out.push_back(line({inner.x + 4 * u, inner.y + 4 * u, 26 * u, 16 * u}, "Ad", 12 * u, {0.12f, 0.12f, 0.14f, 1},
                     {1, 0.76f, 0.1f, 1}));
}

void DesktopVantorAdsSdk::addFullScreen(std::vector<OverlayPiece>& out) const {
  const Vec2 p = picture();
  const float u = unit();
  const bool rewarded = view_ == View::Rewarded;
  out.push_back(box({0, 0, p.x, p.y}, rewarded ? Color{0.05f, 0.09f, 0.2f, 1} : Color{0.07f, 0.08f, 0.11f, 1}));
  // The title is 60 units high and centred on this line, so it ends at +30 and the second line can
  // start at +34.
  const float mid = p.y * 0.42f;
  out.push_back(line({0, mid - 30 * u, p.x, 60 * u}, rewarded ? "Test rewarded video" : "Test interstitial", 40 * u,
                     Color::white()));
  out.push_back(line({0, mid + 34 * u, p.x, 30 * u},
                     rewarded ? "Watch to the end to earn the reward" : "Vantor Ads in test mode", 20 * u,
                     {0.72f, 0.76f, 0.85f, 1}));
  const std::string left = std::to_string(countdown());
  if (rewarded) {
    // The clamp keeps the filled part within the bar.
    const float fraction = static_cast<float>(std::clamp(viewSeconds_ / kRewardedLength, 0.0, 1.0));
    const Rect bar{40 * u, p.y - 44 * u, p.x - 80 * u, 10 * u};
    out.push_back(box(bar, {1, 1, 1, 0.25f}));
    out.push_back(box({bar.x, bar.y, bar.width * fraction, bar.height}, {0.98f, 0.68f, 0.12f, 1}));
    out.push_back(
        line({12 * u, 12 * u, 190 * u, 44 * u}, "Reward in " + left + " s", 20 * u, Color::white(), {0, 0, 0, 0.45f}));
  }
  // The close button: a greyed countdown until it may be used.
  const Rect c = closeRect();
  // For a rewarded view this is always true, so the countdown on the button belongs to
  // interstitials; rewarded views show theirs in the label above.
  if (closeAvailable())
    out.push_back(line(c, "\xC3\x97", 32 * u, {0.1f, 0.1f, 0.12f, 1}, {0.93f, 0.93f, 0.93f, 1}));
  else
    out.push_back(line(c, left, 22 * u, {0.7f, 0.7f, 0.72f, 1}, {0.28f, 0.28f, 0.3f, 1}));
}

std::vector<OverlayPiece> DesktopVantorAdsSdk::overlayPieces() const {
  std::vector<OverlayPiece> out;
  if (bannerVisible_) addBanner(out);
  // The full-screen pieces follow the banner's in the list, as each panel follows its own
  // background.
  if (view_ != View::None) addFullScreen(out);
  return out;
}

}  // namespace qv
