#include "calendar/HolidayNames.h"

#include "calendar/internal/NameTable.h"

namespace calendar::names {

std::span<const TNameMeaning> AllNames() noexcept { return kNameMeanings; }

std::string_view EnglishName(std::u16string_view Name) noexcept {
  for (const TNameMeaning& entry : kNameMeanings) {
    if (entry.Name == Name) return entry.English;
  }
  return {};
}

}  // namespace calendar::names
