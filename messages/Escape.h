// Text for one-line messages, written alike by the window, by shunshu-cli
// and by the calendar's reader of the official list: the calendar's own
// escaper (calendar/Escape.cpp), under the name the faces use. Internal:
// not installed.
#pragma once

#include "calendar/internal/Escape.h"

namespace messages {

using calendar::EscapeForMessage;
using calendar::IsFormatCharacter;
using calendar::kWholeText;

}  // namespace messages
