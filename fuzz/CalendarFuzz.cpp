// Fuzz entry point for the calendar queries: IsHoliday, IsNationalHoliday,
// DecodeDate and DayOfWeek on arbitrary doubles, under each source of the
// equinox days.
//
// The input is a run of 9-byte records: a mode byte and 8 payload bytes. The
// mode picks how the payload becomes a day: the raw bits of a double (NaN,
// infinities, subnormals, anything), a day anywhere in the calendar's range,
// a day of the years the holiday rules cover, or a day near either end of the
// range. Modes other than the raw one add a time of day, sometimes negative.
//
// The same days go to the chrono interface, HolidayOn and a business
// calendar (one of a few, chosen by the mode byte), which must agree with
// IsHoliday and with themselves.
//
// EConvertError, EBusinessDayError and std::invalid_argument are outcomes the
// queries document; any other exception, a crash, a sanitizer report or a
// broken invariant below is a finding.
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>

#include "calendar/HolidayCalendar.h"
#include "calendar/Text.h"
#include "fuzz/FuzzCheck.h"

namespace {

using calendar::TDateTime;

constexpr TDateTime kRuledFirst = 17000.0;  // 1946-07-17, before the holiday law
constexpr TDateTime kRuledLast = 92000.0;   // 2151-11-19, past the listing

TDateTime ValueOf(std::uint8_t Mode, std::uint64_t Payload) {
  const double fraction = ((Mode >> 2) & 31) / 32.0 * ((Mode & 0x80) ? -1.0 : 1.0);
  switch (Mode & 3) {
    case 0:
      return std::bit_cast<double>(Payload);
    case 1: {
      const auto span =
          static_cast<std::uint64_t>(calendar::kMaxDateTime - calendar::kMinDateTime) + 801;
      return calendar::kMinDateTime - 400 + static_cast<double>(Payload % span) + fraction;
    }
    case 2: {
      const auto span = static_cast<std::uint64_t>(kRuledLast - kRuledFirst) + 1;
      return kRuledFirst + static_cast<double>(Payload % span) + fraction;
    }
    default: {
      const double end = (Payload & 1) ? calendar::kMaxDateTime : calendar::kMinDateTime;
      const auto step = static_cast<std::int8_t>(Payload >> 8);  // [-128, 127]
      return end + step + fraction;
    }
  }
}

// Whether the day Value falls in is one the calendar can encode.
bool InRange(TDateTime Value) {
  if (!std::isfinite(Value)) return false;
  const double day = std::trunc(Value);
  return day >= calendar::kMinDateTime && day <= calendar::kMaxDateTime;
}

void CheckDecode(TDateTime Value) {
  std::uint16_t year = 1, month = 1, day = 1;
  calendar::DecodeDate(Value, year, month, day);
  if (!InRange(Value)) {
    FUZZ_CHECK(year == 0 && month == 0 && day == 0);
    return;
  }
  FUZZ_CHECK(year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31);
  // EncodeDate throws for a day past the month's end, so the round trip also
  // proves the date exists.
  TDateTime encoded = 0;
  try {
    encoded = calendar::EncodeDate(year, month, day);
  } catch (const calendar::EConvertError&) {
    fuzz::Fail("DecodeDate gave a date that does not exist", __FILE__, __LINE__);
  }
  FUZZ_CHECK(encoded == std::trunc(Value));
}

void CheckDayOfWeek(TDateTime Value) {
  // Day 0, 1899-12-30, is a Saturday (7), and so counts every value that is
  // not finite. The weeks run on past the calendar's range, and fmod of a
  // whole number is exact however large.
  const double rest = std::isfinite(Value) ? std::fmod(std::trunc(Value), 7.0) : 0.0;  // (-7, 7)
  const int expected = (static_cast<int>(rest) + 13) % 7 + 1;                          // [1, 7]
  FUZZ_CHECK(calendar::DayOfWeek(Value) == expected);
}

bool IsSecondLayerName(const std::u16string& Name) {
  return Name == calendar::names::SubstituteHoliday || Name == calendar::names::CitizensHoliday;
}

// One query's outcome: thrown, or the result with its name.
struct TAnswer {
  bool Threw = false;
  bool Result = false;
  std::u16string Name;
};

// A query by TDateTime; the type picks IsHoliday's overload of that form.
using TQuery = bool (*)(calendar::TEquinoxFormula, TDateTime, std::u16string&);

TAnswer Ask(TQuery Q, calendar::TEquinoxFormula Formula, TDateTime Value) {
  TAnswer answer;
  answer.Name = u"(not emptied)";
  try {
    answer.Result = Q(Formula, Value, answer.Name);
  } catch (const calendar::EConvertError& e) {
    FUZZ_CHECK(e.what()[0] != '\0');
    FUZZ_CHECK(answer.Name.empty());
    answer.Threw = true;
    return answer;
  } catch (const std::exception& e) {
    fuzz::Fail(e.what(), __FILE__, __LINE__);
  }
  FUZZ_CHECK(answer.Result == !answer.Name.empty());
  if (answer.Result) FUZZ_CHECK(!calendar::names::EnglishName(answer.Name).empty());
  return answer;
}

bool SameAnswer(const TAnswer& A, const TAnswer& B) {
  return A.Threw == B.Threw && A.Result == B.Result && A.Name == B.Name;
}

void CheckHolidays(calendar::TEquinoxFormula Formula, TDateTime Value) {
  const TAnswer national = Ask(calendar::IsNationalHoliday, Formula, Value);
  const TAnswer any = Ask(calendar::IsHoliday, Formula, Value);

  if (!InRange(Value)) {
    FUZZ_CHECK(!national.Threw && !national.Result && !any.Threw && !any.Result);
    return;
  }
  if (national.Result) FUZZ_CHECK(!IsSecondLayerName(national.Name));
  // The ephemeris table covers every year up to its last that has an equinox rule.
  std::uint16_t year = 0, month = 0, dayOfMonth = 0;
  calendar::DecodeDate(Value, year, month, dayOfMonth);
  if (Formula == calendar::efEphemeris && year <= calendar::kLastEphemerisYear) {
    FUZZ_CHECK(!national.Threw && !any.Threw);
  }
  if (!national.Threw && !any.Threw) {
    if (national.Result) FUZZ_CHECK(any.Result && any.Name == national.Name);
    if (any.Result && !IsSecondLayerName(any.Name)) FUZZ_CHECK(national.Result);
  }

  // A time of day does not change the answer.
  const TDateTime day = std::trunc(Value);
  if (day != Value) {
    FUZZ_CHECK(SameAnswer(national, Ask(calendar::IsNationalHoliday, Formula, day)));
    FUZZ_CHECK(SameAnswer(any, Ask(calendar::IsHoliday, Formula, day)));
  }
}

// HolidayOn agrees with IsHoliday: the same days, names and exceptions.
void CheckHolidayOn(calendar::TEquinoxFormula Formula, TDateTime Value) {
  if (!InRange(Value)) return;
  namespace chr = std::chrono;
  const chr::year_month_day date{calendar::kDateTimeEpoch +
                                 chr::days{static_cast<int>(std::trunc(Value))}};
  const TAnswer any = Ask(calendar::IsHoliday, Formula, Value);
  try {
    const auto holiday = calendar::HolidayOn(date, Formula);
    FUZZ_CHECK(!any.Threw);
    FUZZ_CHECK(holiday.has_value() == any.Result);
    if (holiday) {
      FUZZ_CHECK(holiday->Date == date);
      FUZZ_CHECK(holiday->Name == calendar::ToUtf8(any.Name));
      FUZZ_CHECK((holiday->Kind == calendar::THolidayKind::Substitute) ==
                 holiday->SubstituteFor.has_value());
      // Only a March or September day after the last announced year can be a prediction.
      if (holiday->Provisional) {
        const unsigned month = static_cast<unsigned>(date.month());
        FUZZ_CHECK(static_cast<int>(date.year()) > calendar::kLastAnnouncedYear &&
                   (month == 3 || month == 9));
      }
    }
  } catch (const calendar::EConvertError&) {
    FUZZ_CHECK(any.Threw);
  } catch (const std::exception& e) {
    fuzz::Fail(e.what(), __FILE__, __LINE__);
  }
}

// One of a few business calendars.
const calendar::TBusinessCalendar& CalendarOf(std::uint8_t Mode) {
  namespace chr = std::chrono;
  static const auto kCalendars = [] {
    std::array<calendar::TBusinessCalendar, 6> calendars{
        calendar::TBusinessCalendar(),  // the ephemeris
        calendar::TBusinessCalendar(calendar::efPrevious),
        calendar::TBusinessCalendar(calendar::efNew),
        calendar::TBusinessCalendar(calendar::efPrevious),
        calendar::TBusinessCalendar(calendar::efPrevious),
        calendar::TBusinessCalendar(calendar::efNew)};
    calendars[1].SetBankHolidays(true);
    calendars[2].SetWeekend({}).AddClosed(chr::year{2020} / 1 / 1, chr::year{2030} / 12 / 31);
    calendars[2].AddOpen(chr::year{2025} / 5 / 5);
    const std::array everyDay{chr::Sunday,   chr::Monday, chr::Tuesday, chr::Wednesday,
                              chr::Thursday, chr::Friday, chr::Saturday};
    calendars[3].SetWeekend(everyDay).AddOpen(chr::year{1900} / 3 / 3, chr::year{1900} / 3 / 9);
    calendars[4].SetInstitution(calendar::TInstitution::Exchange);
    calendars[5].SetInstitution(calendar::TInstitution::Government).SetWeekend({});
    return calendars;
  }();
  return kCalendars[Mode % kCalendars.size()];
}

// Advance lands on a business day exactly Count business days from the
// rolled day, as BusinessDaysBetween counts them.
void CheckBusinessDays(std::uint8_t Mode, std::uint64_t Payload, TDateTime Value) {
  if (!InRange(Value)) return;
  namespace chr = std::chrono;
  const chr::sys_days day =
      calendar::kDateTimeEpoch + chr::days{static_cast<int>(std::trunc(Value))};
  const calendar::TBusinessCalendar& business =
      CalendarOf(static_cast<std::uint8_t>(Payload >> 40));
  // Mostly counts of up to two years; rarely up to 90 years, one far beyond
  // the calendar's range, or any int64. Beyond 2150 each day asks the rules,
  // so long counts there are slow under the fuzzer's instrumentation.
  std::int64_t count = static_cast<std::int16_t>(Payload >> 16) / 64;  // [-512, 511]
  if ((Mode & 0x40) != 0 && (Payload >> 56) == 0xA5) count *= 64;
  if ((Payload >> 60) == 0xF) count += count < 0 ? -1'000'000'000 : 1'000'000'000;
  // Rarely any int64 at all (an odd multiplier reaches every value), or one
  // of its ends: the sums of a count and a day or rank must not overflow.
  if ((Mode & 0x30) == 0x30) {
    count = static_cast<std::int64_t>(Payload * 0x9E3779B97F4A7C15u);
    if ((Payload & 3) == 0)
      count = (Payload & 4) != 0 ? std::numeric_limits<std::int64_t>::max()
                                 : std::numeric_limits<std::int64_t>::min();
  }
  const auto roll = static_cast<calendar::TRoll>((Payload >> 32) % 4);
  try {
    const chr::year_month_day rolled = business.Adjust(chr::year_month_day{day}, roll);
    FUZZ_CHECK(business.IsBusinessDay(rolled));
    const chr::year_month_day moved = business.Advance(chr::year_month_day{day}, count, roll);
    FUZZ_CHECK(business.IsBusinessDay(moved));
    FUZZ_CHECK(business.BusinessDaysBetween(rolled, moved) == count);
    FUZZ_CHECK(business.BusinessDaysBetween(moved, rolled) == -count);
  } catch (const calendar::EConvertError&) {
  } catch (const calendar::EBusinessDayError&) {
  } catch (const std::invalid_argument&) {
  } catch (const std::exception& e) {
    fuzz::Fail(e.what(), __FILE__, __LINE__);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TReader input(Data, Size);
  while (!input.Empty()) {
    const auto mode = input.Take<std::uint8_t>();
    const auto payload = input.Take<std::uint64_t>();
    const auto value = ValueOf(mode, payload);
    CheckDecode(value);
    CheckDayOfWeek(value);
    CheckHolidays(calendar::efPrevious, value);
    CheckHolidays(calendar::efNew, value);
    CheckHolidays(calendar::efEphemeris, value);
    CheckHolidayOn(calendar::efPrevious, value);
    CheckHolidayOn(calendar::efNew, value);
    CheckHolidayOn(calendar::efEphemeris, value);
    CheckBusinessDays(mode, payload, value);
  }
  return 0;
}
