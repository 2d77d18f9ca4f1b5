#include "calendar/HolidayNames.h"

#include "calendar/internal/NameTable.h"

namespace calendar::names {

std::span<const TNameMeaning> AllNames() noexcept { return kNameMeanings; }

std::string_view EnglishName(std::u16string_view Name) noexcept {
  const std::size_t number = NameNumber(Name);
  return number < kNameCount ? kNameMeanings[number].English : std::string_view{};
}

}  // namespace calendar::names
