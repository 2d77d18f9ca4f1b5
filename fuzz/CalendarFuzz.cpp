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
// EConvertError is an outcome the queries document; any other exception, a
// crash, a sanitizer report or a broken invariant below is a finding.
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "calendar/HolidayCalendar.h"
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

template <typename Query>
TAnswer Ask(Query Q, calendar::TEquinoxFormula Formula, TDateTime Value) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TReader input(Data, Size);
  while (!input.Empty()) {
    const auto mode = input.Take<std::uint8_t>();
    const auto value = ValueOf(mode, input.Take<std::uint64_t>());
    CheckDecode(value);
    CheckDayOfWeek(value);
    CheckHolidays(calendar::efPrevious, value);
    CheckHolidays(calendar::efNew, value);
    CheckHolidays(calendar::efEphemeris, value);
  }
  return 0;
}
