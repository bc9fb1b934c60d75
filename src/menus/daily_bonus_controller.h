// The daily bonus: a random 200 to 500 coins on the first main-menu visit of a
// calendar day, and on the very first launch.
#pragma once

#include <cstdint>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/widgets/label.h"

class Daily_Bonus_Controller : public qv::Behaviour<Daily_Bonus_Controller> {
 public:
  static constexpr const char* kKey = "CurDate3";

  qv::DateTime installationDate;  // the moment stored at the previous visit
  qv::DateTime currentDate;       // today at midnight, local time
  qv::Ref<qv::GameObject> dailyBonus;
  qv::Ref<qv::Label> labelBonus;
  int bonusCoin = 0;

  static void declareOps(qv::OpBuilder<Daily_Bonus_Controller>& b) {
    b.add("Clicked_Bonus_Button_Ok", &Daily_Bonus_Controller::Clicked_Bonus_Button_Ok)
        .add("CheckBonus", &Daily_Bonus_Controller::CheckBonus);
  }
  void CheckBonus();
  void Clicked_Bonus_Button_Ok();

  void start() override;
  void remapRefs(const qv::CloneMap& m) override;
  [[nodiscard]] std::string_view typeName() const override { return "Daily_Bonus_Controller"; }

 private:
  void offer();
  void storeNow();
};
