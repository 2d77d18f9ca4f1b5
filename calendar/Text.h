// UTF-16 to UTF-8, for printing the calendar's names.
#pragma once

#include <string>
#include <string_view>

#include "calendar/Export.h"

namespace calendar {

// The UTF-8 form of Text. An unpaired surrogate becomes U+FFFD.
SHUNSHU_CALENDAR_EXPORT std::string ToUtf8(std::u16string_view Text);

}  // namespace calendar
