// The dump's view of the game. Statics are read at dump time, never copied, so
// a dump shows exactly what the next frame will see.
#include "app/game_inspection.h"

#include <string>
#include <variant>

#include "ads/ad_engine.h"
#include "menus/car_selection.h"
#include "platform/core/game_object.h"
#include "platform/core/inspect.h"
#include "platform/physics/collider.h"
#include "platform/render/text_mesh.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/widgets/label.h"
#include "platform/widgets/widget.h"
#include "run/coin_control.h"
#include "run/game_play_controller.h"
#include "run/just_one_heavy_vechile_on_scene.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"
#include "run/ui_control.h"
#include "shell/ad_co_video_ad_calling.h"
#include "shell/ad_loading.h"
#include "shell/orvelta_engine.h"

namespace qv {
namespace {

// Texts and marks are registered under this key and removed by it in the destructor, so both
// places must use the same one.
constexpr const char* kOwner = "runner";

// Turns one argument of a host call into a dump value. An empty variant and a null object both
// come out as an empty InspectValue, while a live object shows only as a placeholder.
InspectValue javaJson(const JavaValue& v) {
  return std::visit(
      [](const auto& x) -> InspectValue {
        using T = std::decay_t<decltype(x)>;
        // The constexpr branches are resolved per alternative, so the final plain return is
        // compiled only for types that convert to InspectValue. A new alternative without such a
        // conversion needs its own branch here.
        if constexpr (std::is_same_v<T, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<T, JavaObjectPtr>)
          return x ? InspectValue("<object>") : InspectValue();
        else
          return x;
      },
      v);
}

}  // namespace

GameInspection::GameInspection(std::shared_ptr<DesktopHostActivity> host) : host_(std::move(host)) {
  // A value its owner already shows is left to the owner.
  auto state = [this](const char* name, Inspect::StateFn read) {
    // The name is recorded only after this check. If "carIndex" is already registered, it is
    // neither replaced nor added to states_, so the destructor leaves the other owner's entry in
    // place.
    if (Inspect::states().count(name)) return;
    Inspect::state(name, std::move(read));
    states_.emplace_back(name);
  };
  state("collectedCoinsCounts", [] { return GamePlayController::collectedCoinsCounts; });
  state("distanceTravelled", [] { return GamePlayController::distanceTravelled; });
  state("isGameEnded", [] { return GamePlayController::isGameEnded; });
  state("carIndex", [] { return carSelection::carIndex; });
  state("NitrousCount", [] { return NitrousIndicator::NitrousCount; });
  state("isDoubleSpeed", [] { return playerCarControl::isDoubleSpeed; });
  state("isBrakesOn", [] { return UIControl::isBrakesOn; });
  state("isONMagetPower", [] { return coinControl::isONMagetPower; });
  state("isHeavyVechileOnScene", [] { return JustOneHeavyVechileOnScene::isHeavyVechileOnScene; });
  state("startappReward", [] { return AdEngine::startappReward; });
  state("is_show_prompt", [] { return orvelta_engine::is_show_prompt; });
  state("is_reward_btn", [] { return AdCoVideoAdCalling::is_reward_btn; });
  state("is_active_menu", [] { return orvelta_engine::is_active_menu; });
  state("AppID", [] { return orvelta_engine::AppID; });
  // An instance field of the live prompt component: null while there is none.
  state("loadingpromtenable", [] {
    // Looked up on every read instead of captured, because the component can come and go between
    // two dumps.
    const AdLoading* l = AdLoading::instance.get();
    return l ? InspectValue(l->loadingpromtenable) : InspectValue();
  });
  state("thisPosition", [] {
    const Vec3 p = playerCarControl::thisPosition;
    return InspectValue(std::vector<float>{p.x, p.y, p.z});
  });

  // An enabled TextMesh wins over an enabled Label on the same object. Disabled ones are passed
  // over, and with neither the object reports no text at all, which differs from an empty string.
  Inspect::texts(kOwner, [](const GameObject& o) -> std::optional<std::string> {
    if (const TextMesh* t = o.findComponent<TextMesh>([](const TextMesh& m) { return m.enabled(); })) return t->text;
    if (const Label* l = o.findComponent<Label>([](const Label& m) { return m.enabled(); })) return l->text;
    return std::nullopt;
  });
  // What a script can press: colliders (3D buttons, hit by rays) and widgets.
  Inspect::marks(kOwner, [](const GameObject& o) {
    return o.findComponent<Collider>([](const Collider& c) { return c.enabled(); }) ||
           o.findComponent<Widget>([](const Widget& w) { return w.enabled(); });
  });

  if (host_ && !Inspect::lists().count("host")) {
    hostListed_ = true;
    // The lambda holds a bare pointer. It stays valid because host_ shares ownership and is
    // released only after the destructor body has removed this list.
    Inspect::list("host", [h = host_.get()] {
      std::vector<InspectValue> calls;
      // The list is rebuilt from the host's calls on each read, in the order the host gives them.
      for (const HostCall& c : h->calls()) {
        InspectValue::List args;
        for (const JavaValue& a : c.args) args.push_back(javaJson(a));
        calls.push_back(record({{"method", c.method}, {"args", std::move(args)}}));
      }
      return calls;
    });
  }
}

// Undoes the registrations before the members go away.
GameInspection::~GameInspection() {
  for (const auto& s : states_) Inspect::removeState(s);
  Inspect::removeTexts(kOwner);
  Inspect::removeMarks(kOwner);
  // The flag is false both without a host and when "host" was already listed, so a list registered
  // elsewhere survives.
  if (hostListed_) Inspect::removeList("host");
}

}  // namespace qv
