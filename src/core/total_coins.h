// The coin wallet: the menu-side front of the stored balance "TotalCoins".
#pragma once

#include "platform/core/component.h"
#include "platform/core/process_state.h"
#include "platform/core/ref.h"
#include "platform/render/text_mesh.h"

class TotalCoins : public qv::Behaviour<TotalCoins> {
 public:
  static constexpr const char* kKey = "TotalCoins";
  // The wallet that reached its first frame last; stale once its scene is gone.
  static inline qv::Ref<TotalCoins> staticInstance;

  int totalCoins = 0;  // the stored balance as of the last refresh
  qv::Ref<qv::TextMesh> coinsTxt;

  void UpdateCoins();
  // No bounds: the balance may go negative, and the sum wraps in 32 bits.
  void AddCoins(int coins);
  void deductCoins(int coins);
  // Deletes every stored setting of the game, not only the balance.
  void ClearCoins();

  void start() override;
  void remapRefs(const qv::CloneMap& m) override { m(coinsTxt); }
  [[nodiscard]] std::string_view typeName() const override { return "TotalCoins"; }

 private:
  static inline qv::ProcessReset reset_{[] { staticInstance.reset(); }};
};
