// Vantor Ads in test mode on the desktop: test ads a person sees and uses. A
// banner strip at the requested position, a full-screen interstitial whose
// close button works after 3 s, and a rewarded video that completes after a
// 5 s countdown and is skipped when closed early. Every result reaches the
// game on the main thread in a later frame, never inside the call that asked.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "ads/sdk/vantor_ads_sdk.h"
#include "desktop/overlay_view.h"
#include "platform/time/deferred_calls.h"

namespace qv {

class Engine;

class DesktopVantorAdsSdk final : public VantorAdsSdk, public OverlayView {
 public:
  static constexpr double kInterstitialCloseAfter = 3;  // seconds of real time
  static constexpr double kRewardedLength = 5;
  // On the game's 800 x 480 reference picture; the views grow with the picture.
  static constexpr float kReferenceHeight = 480;
  static constexpr float kBannerWidth = 320, kBannerHeight = 50;
  static constexpr float kCloseSize = 44, kCloseMargin = 12;

  enum class View { None, Interstitial, Rewarded };

  // Interstitials take TestAdLoadTimes to load, drawn from `seed`.
  explicit DesktopVantorAdsSdk(Engine& engine, std::uint64_t seed = 0) : engine_(engine), loadTimes_(seed) {}

  // ---- VantorAdsSdk
  void initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                  std::weak_ptr<VantorAdsInitializationListener> listener) override;
  [[nodiscard]] bool isInitialized() const override { return initialized_; }
  void load(const std::string& placementId, std::weak_ptr<VantorAdsLoadListener> listener) override;
  void show(const std::string& placementId, std::weak_ptr<VantorAdsShowListener> listener) override;
  void bannerSetPosition(VantorBannerPosition position) override;
  void bannerLoad(const std::string& placementId, VantorBannerLoadOptions options) override;
  void bannerShow(const std::string& placementId, VantorBannerOptions options) override;
  void bannerHide(bool destroy) override;
  [[nodiscard]] bool bannerIsLoaded() const override { return bannerLoaded_; }

  // Callbacks due are delivered first; then the open view's clock runs on in
  // real time (a paused game does not stop an ad).
  void inputFrame() override;

  // ---- OverlayView
  [[nodiscard]] std::vector<OverlayPiece> overlayPieces() const override;
  bool overlayPointer(bool down, Vec2 point) override;
  bool overlayKey(std::string_view name, bool down) override;
  [[nodiscard]] bool overlayCoversAll() const override { return view_ != View::None; }

  // ---- what a person sees (picture pixels, origin top left)
  [[nodiscard]] bool bannerVisible() const noexcept { return bannerVisible_; }
  [[nodiscard]] VantorBannerPosition bannerPosition() const noexcept { return bannerPosition_; }
  [[nodiscard]] Rect bannerRect() const;
  [[nodiscard]] View view() const noexcept { return view_; }
  [[nodiscard]] double viewSeconds() const noexcept { return viewSeconds_; }
  [[nodiscard]] Rect closeRect() const;
  [[nodiscard]] bool closeAvailable() const noexcept;
  // Whole seconds left on the view's countdown (the close wait or the video).
  [[nodiscard]] int countdown() const noexcept;

 private:
  [[nodiscard]] float unit() const;
  [[nodiscard]] Vec2 picture() const;
  void close(VantorAdsShowCompletionState state);
  void click();
  void addBanner(std::vector<OverlayPiece>& out) const;
  void addFullScreen(std::vector<OverlayPiece>& out) const;

  Engine& engine_;
  DeferredCalls deferred_;
  TestAdLoadTimes loadTimes_;
  bool initialized_ = false;
  std::set<std::string> loaded_;

  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
  bool bannerPressed_ = false;
  VantorBannerPosition bannerPosition_ = VantorBannerPosition::BottomCenter;
  VantorBannerOptions bannerOptions_;

  View view_ = View::None;
  std::string placement_;
  std::weak_ptr<VantorAdsShowListener> showListener_;
  double viewSeconds_ = 0;
  bool viewPressed_ = false;
  bool closePressed_ = false;
  bool escapePressed_ = false;
};

}  // namespace qv
