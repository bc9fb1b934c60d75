// The whole widget toolkit in one include.
#pragma once

#include "platform/widgets/button.h"
#include "platform/widgets/label.h"
#include "platform/widgets/scroll_bar.h"
#include "platform/widgets/sprite.h"
#include "platform/widgets/widget.h"
#include "platform/widgets/widget_system.h"
