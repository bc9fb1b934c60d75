// The start-up component that lives for the whole process: sign-in, the host's
// splash view, the bottom banner, the privacy consent and the exit prompt.
#pragma once

#include <string>

#include "ads/sdk/ad_settings.h"
#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/widgets/gui_types.h"

class orvelta_engine : public qv::Behaviour<orvelta_engine> {
 public:
  static inline qv::GuiSkinPtr ads_skin;
  // Known before any frame: the menu's share text needs it even when a run starts there.
  static inline std::string AppID{qv::kAdServerAppId};
  static inline bool is_active_menu = false;
  static inline bool is_show_prompt = false;

  // Prompt rectangles are laid out on this screen and scaled to the real one.
  static constexpr float kReferenceWidth = 800;
  static constexpr float kReferenceHeight = 480;

  bool is_login = false;
  qv::Ref<qv::GameObject> PrivacyPolicyPrompt;
  std::string txt_bg;
  std::string txt_back;
  std::string txt_exit;
  std::string _txt_rateus;
  std::string txt_exit_text;
  std::string more_games;
  std::string download_games;
  std::string games_bg;
  int temp = 0;
  // The game's own store page and the maker's developer page: settings of the
  // build, filled in by the start-up scene.
  std::string rateUsUrl;
  std::string developerPageUrl;

  static void declareOps(qv::OpBuilder<orvelta_engine>& b) { b.add("privacy_ok", &orvelta_engine::privacy_ok); }

  void awake() override;
  void start() override;
  void onGUI() override;
  void remapRefs(const qv::CloneMap& m) override;

  void privacy_ok();
  void prompt_cp();
  qv::Routine HideSplashView();

 private:
  static inline qv::ProcessReset reset_{[] {
    ads_skin.reset();
    AppID = qv::kAdServerAppId;
    is_active_menu = false;
    is_show_prompt = false;
  }};
};
