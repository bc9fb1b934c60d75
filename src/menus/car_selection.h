// Vehicle selection: browse the six vehicles, buy the locked ones, go on to the
// level choice with the one shown. The selection lives only in memory.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/shared_state.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"

struct CarInfo {
  const char* heading;
  const char* speed;
  const char* priceText;
  int price;  // coins charged; 0 for the free vehicle
};

class carSelection : public qv::Behaviour<carSelection> {
 public:
  static constexpr int kCars = 6;
  // The texts as shown; vehicle 5's price text says 7000 while 6000 is charged.
  static constexpr std::array<CarInfo, kCars> kCarTable{{
      {"MODEL : Hunter ", "Top speed : 180 kmh", "PRice  :    FREE ", 0},
      {"MODEL : Eagle", "Top speed : 220 kmh", "PRice  :     1000 ", 1000},
      {"MODEL : Racer ", "Top speed : 230 kmh", "PRice  :     3000 ", 3000},
      {"MODEL : Racer-X", "Top speed : 240 kmh", "PRice  :     4000 ", 4000},
      {"MODEL : F1-Car", "Top speed : 260 kmh", "PRice  :     5000 ", 5000},
      {"MODEL : Truck", "Top speed : 280 kmh", "PRice  :     7000 ", 6000},
  }};

  static inline int& carIndex = SharedState::carIndex;

  // "iscar" + i + "Purchased"; vehicle 0 has none.
  static std::string purchaseKey(int index);
  // Vehicle 0 always; another once its key holds 1.
  static bool isAvailable(int index);

  qv::Ref<qv::Camera> uiCamera;
  // Faces at fixed places: 0 "next", 1 "previous", 2 "play", 3 "buycar", 4 "wwq".
  std::vector<qv::Ref<qv::Renderer>> buttonRenders;
  std::vector<std::string> buttonTexture;  // 0 normal, 1 pressed
  qv::Ref<qv::GameObject> buyButton;
  qv::Ref<qv::GameObject> playButton;
  qv::Ref<qv::GameObject> buyPopUp;
  qv::Ref<qv::GameObject> InAPPMenu;
  qv::Ref<qv::GameObject> loadingLevelObj;
  qv::Ref<qv::GameObject> CrossPromo;
  qv::Ref<qv::GameObject> menuObj;
  std::vector<qv::Ref<qv::GameObject>> carMeshObjs;
  qv::Ref<qv::TextMesh> carSpeedDisplayText;
  qv::Ref<qv::TextMesh> carPriceDisplayText;
  qv::Ref<qv::TextMesh> headingText;

  void MouseDown(qv::Vec3 a);
  void MouseUp(qv::Vec3 a);
  void showNextcar();
  void showPreviouscar();
  void showcarINFO();
  void purchasecars();

  void onEnable() override;
  void update() override;
  void remapRefs(const qv::CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "carSelection"; }

 private:
  void showModel();
  void showBuyOrPlay(bool available);
};
