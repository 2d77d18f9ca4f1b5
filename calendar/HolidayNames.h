// The holiday names the calendar returns, as UTF-16 text, each defined once.
#pragma once

#include <span>
#include <string_view>

#include "calendar/Export.h"

namespace calendar::names {

inline constexpr std::u16string_view NewYearsDay = u"元日";
inline constexpr std::u16string_view ComingOfAgeDay = u"成人の日";
inline constexpr std::u16string_view NationalFoundationDay = u"建国記念の日";
inline constexpr std::u16string_view EmperorsBirthday = u"天皇誕生日";
inline constexpr std::u16string_view ShowaStateFuneral = u"昭和天皇の大喪の礼";
inline constexpr std::u16string_view VernalEquinoxDay = u"春分の日";
inline constexpr std::u16string_view GreeneryDay = u"みどりの日";
inline constexpr std::u16string_view ShowaDay = u"昭和の日";
inline constexpr std::u16string_view AkihitoWedding = u"皇太子明仁親王の結婚の儀";
inline constexpr std::u16string_view ConstitutionDay = u"憲法記念日";
inline constexpr std::u16string_view ChildrensDay = u"こどもの日";
inline constexpr std::u16string_view NaruhitoWedding = u"皇太子徳仁親王の結婚の儀";
inline constexpr std::u16string_view MarineDay = u"海の日";
inline constexpr std::u16string_view SportsDay = u"スポーツの日";
inline constexpr std::u16string_view MountainDay = u"山の日";
inline constexpr std::u16string_view RespectForTheAgedDay = u"敬老の日";
inline constexpr std::u16string_view AutumnalEquinoxDay = u"秋分の日";
inline constexpr std::u16string_view HealthAndSportsDay = u"体育の日";
inline constexpr std::u16string_view CultureDay = u"文化の日";
inline constexpr std::u16string_view LabourThanksgivingDay = u"勤労感謝の日";
inline constexpr std::u16string_view EnthronementCeremony = u"即位礼正殿の儀";
inline constexpr std::u16string_view EnthronementDay = u"天皇の即位の日";
inline constexpr std::u16string_view SubstituteHoliday = u"振替休日";
inline constexpr std::u16string_view CitizensHoliday = u"国民の休日";

// A holiday name with its meaning in English.
struct TNameMeaning {
  std::u16string_view Name;
  std::string_view English;
};

// Every name above with its English meaning, e.g. {u"元日", "New Year's Day"}.
SHUNSHU_CALENDAR_EXPORT std::span<const TNameMeaning> AllNames() noexcept;

// The English meaning of a name the calendar returns; empty for other text.
SHUNSHU_CALENDAR_EXPORT std::string_view EnglishName(std::u16string_view Name) noexcept;

}  // namespace calendar::names
