// Every holiday name with its number, its UTF-8 form and its English meaning.
// The UTF-8 form is encoded from the UTF-16 constants at compile time, so the
// two forms cannot drift apart.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/HolidayNames.h"

namespace calendar {

// The names in the order of their numbers; number 0 is New Year's Day.
inline constexpr names::TNameMeaning kNameMeanings[] = {
    {names::NewYearsDay, "New Year's Day"},
    {names::ComingOfAgeDay, "Coming of Age Day"},
    {names::NationalFoundationDay, "National Foundation Day"},
    {names::EmperorsBirthday, "The Emperor's Birthday"},
    {names::ShowaStateFuneral, "State funeral of the late Emperor"},
    {names::VernalEquinoxDay, "Vernal Equinox Day"},
    {names::GreeneryDay, "Greenery Day"},
    {names::ShowaDay, "Showa Day"},
    {names::AkihitoWedding, "Wedding of the Crown Prince"},
    {names::ConstitutionDay, "Constitution Memorial Day"},
    {names::ChildrensDay, "Children's Day"},
    {names::NaruhitoWedding, "Wedding of the Crown Prince"},
    {names::MarineDay, "Marine Day"},
    {names::SportsDay, "Sports Day"},
    {names::MountainDay, "Mountain Day"},
    {names::RespectForTheAgedDay, "Respect for the Aged Day"},
    {names::AutumnalEquinoxDay, "Autumnal Equinox Day"},
    {names::HealthAndSportsDay, "Health and Sports Day"},
    {names::CultureDay, "Culture Day"},
    {names::LabourThanksgivingDay, "Labour Thanksgiving Day"},
    {names::EnthronementCeremony, "Enthronement ceremony"},
    {names::EnthronementDay, "Enthronement Day"},
    {names::SubstituteHoliday, "Substitute Holiday"},
    {names::CitizensHoliday, "Citizens' Holiday"},
};

inline constexpr std::size_t kNameCount = std::size(kNameMeanings);

// The number of Name in kNameMeanings; kNameCount for other text.
constexpr std::size_t NameNumber(std::u16string_view Name) {
  for (std::size_t i = 0; i < kNameCount; ++i) {
    if (kNameMeanings[i].Name == Name) return i;
  }
  return kNameCount;
}

inline constexpr std::uint8_t kSubstituteNumber = NameNumber(names::SubstituteHoliday);
inline constexpr std::uint8_t kCitizensNumber = NameNumber(names::CitizensHoliday);

// UTF-8 text of at most 63 bytes, built at compile time.
struct TUtf8Text {
  char Data[64]{};
  std::uint8_t Size = 0;

  constexpr std::string_view View() const { return {Data, Size}; }
};

constexpr TUtf8Text EncodeUtf8(std::u16string_view Text) {
  TUtf8Text out;
  const auto put = [&out](char32_t Byte) {
    if (out.Size == sizeof out.Data - 1) throw "a holiday name is longer than 63 bytes";
    out.Data[out.Size++] = static_cast<char>(Byte);
  };
  for (std::size_t i = 0; i < Text.size(); ++i) {
    char32_t c = Text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 &&
        Text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (Text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      throw "a holiday name has an unpaired surrogate";
    }
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    } else {
      put(0xF0 | (c >> 18));
      put(0x80 | ((c >> 12) & 0x3F));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline constexpr auto kUtf8Names = [] {
  std::array<TUtf8Text, kNameCount> out{};
  for (std::size_t i = 0; i < kNameCount; ++i) out[i] = EncodeUtf8(kNameMeanings[i].Name);
  return out;
}();

static_assert(kUtf8Names[0].View() == "元日", "the source and execution character sets are UTF-8");

}  // namespace calendar
