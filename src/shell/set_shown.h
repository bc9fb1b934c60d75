#pragma once

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/widgets/widget.h"

namespace shell {

// Prompts are wired in the editor and may be left unset; an unset one is skipped.
inline void setShown(const qv::Ref<qv::GameObject>& object, bool shown) {
  if (qv::GameObject* p = object.get()) shown ? qv::Widget::show(*p) : qv::Widget::hide(*p);
}

}  // namespace shell
