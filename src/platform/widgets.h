// The whole widget toolkit in one include.
#pragma once

#include "platform/button.h"
#include "platform/label.h"
#include "platform/scroll_bar.h"
#include "platform/sprite.h"
#include "platform/widget.h"
#include "platform/widget_system.h"
