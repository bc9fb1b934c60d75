// The purchase confirmation: "YES" stores the purchase and charges the price,
// "NO" only closes it; both return to the vehicle selection.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"

class buyPopUP : public qv::Behaviour<buyPopUP> {
 public:
  // Price of the vehicle awaiting confirmation, set before the panel opens.
  static inline int carCost = 0;

  qv::Ref<qv::TextMesh> costText;
  qv::Ref<qv::GameObject> carSelectionMenu;
  qv::Ref<qv::Camera> uiCamera;

  void onEnable() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "buyPopUP"; }

 private:
  static inline qv::ProcessReset reset_{[] { carCost = 0; }};
};
