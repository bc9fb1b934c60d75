// Every change is a read of the stored value, one 32-bit step and a write, in one
// transaction of the store; the copy and the display follow the store, which stays the truth.
#include "core/total_coins.h"

#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/settings.h"

namespace {
// Two's-complement wrap without signed overflow.
int wrapAdd(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)); }
int wrapSub(int a, int b) { return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)); }
}  // namespace

void TotalCoins::start() {
  staticInstance = this;
  UpdateCoins();
}

void TotalCoins::UpdateCoins() {
  totalCoins = qv::service<qv::SettingsStore>().getInt(kKey, 0);
  if (auto* t = coinsTxt.get()) t->text = std::to_string(totalCoins);
}

// One transaction each: a change stored by anyone else between the read and the write would
// otherwise be written over.
void TotalCoins::AddCoins(int coins) {
  auto& s = qv::service<qv::SettingsStore>();
  s.transact([&] { s.setInt(kKey, wrapAdd(s.getInt(kKey, 0), coins)); });
  UpdateCoins();
}

void TotalCoins::deductCoins(int coins) {
  auto& s = qv::service<qv::SettingsStore>();
  s.transact([&] { s.setInt(kKey, wrapSub(s.getInt(kKey, 0), coins)); });
  UpdateCoins();
}

void TotalCoins::ClearCoins() {
  qv::service<qv::SettingsStore>().deleteAll();
  UpdateCoins();
}
