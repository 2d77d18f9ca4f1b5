#include "calendar/Text.h"

#include "calendar/internal/Utf8.h"

namespace calendar {

std::string ToUtf8(std::u16string_view Text) {
  std::string out;
  out.reserve(Text.size() * 3);
  EncodeUtf8(Text, [&out](char Byte) { out += Byte; });
  return out;
}

}  // namespace calendar
