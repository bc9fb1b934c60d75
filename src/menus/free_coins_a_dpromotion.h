// The free-coins offer, opened when a vehicle costs more than the balance.
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"

// A panel component whose given-already flag belongs to the class rather than to one panel. A copy
// made by a later scene load therefore sees the same value, until reset_ puts it back to false.
// The object and camera references belong to each instance.
class freeCoinsADpromotion : public qv::Behaviour<freeCoinsADpromotion> {
 public:
  static inline bool alreadyGiveFreeCoins = false;

  qv::Ref<qv::GameObject> carSelectionMenu;
  qv::Ref<qv::Camera> uiCamera;
  qv::Ref<qv::GameObject> showCointainer;
  qv::Ref<qv::GameObject> notAvailContainer;

  void MouseUp(qv::Vec3 a);

  void update() override;
  void remapRefs(const qv::CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "freeCoinsADpromotion"; }

 private:
  void backToSelection();
  static inline qv::ProcessReset reset_{[] { alreadyGiveFreeCoins = false; }};
};
