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
  const double Fraction = ((Mode >> 2) & 31) / 32.0 * ((Mode & 0x80) ? -1.0 : 1.0);
  switch (Mode & 3) {
    case 0:
      return std::bit_cast<double>(Payload);
    case 1: {
      const auto Span =
          static_cast<std::uint64_t>(calendar::kMaxDateTime - calendar::kMinDateTime) + 801;
      return calendar::kMinDateTime - 400 + static_cast<double>(Payload % Span) + Fraction;
    }
    case 2: {
      const auto Span = static_cast<std::uint64_t>(kRuledLast - kRuledFirst) + 1;
      return kRuledFirst + static_cast<double>(Payload % Span) + Fraction;
    }
    default: {
      const double End = (Payload & 1) ? calendar::kMaxDateTime : calendar::kMinDateTime;
      const auto Step = static_cast<std::int8_t>(Payload >> 8);  // [-128, 127]
      return End + Step + Fraction;
    }
  }
}

// Whether the day Value falls in is one the calendar can encode.
bool InRange(TDateTime Value) {
  if (!std::isfinite(Value)) return false;
  const double Day = std::trunc(Value);
  return Day >= calendar::kMinDateTime && Day <= calendar::kMaxDateTime;
}

void CheckDecode(TDateTime Value) {
  std::uint16_t Year = 1, Month = 1, Day = 1;
  calendar::DecodeDate(Value, Year, Month, Day);
  if (!InRange(Value)) {
    FUZZ_CHECK(Year == 0 && Month == 0 && Day == 0);
    return;
  }
  FUZZ_CHECK(Year >= 1 && Year <= 9999 && Month >= 1 && Month <= 12 && Day >= 1 && Day <= 31);
  // EncodeDate throws for a day past the month's end, so the round trip also
  // proves the date exists.
  TDateTime Encoded = 0;
  try {
    Encoded = calendar::EncodeDate(Year, Month, Day);
  } catch (const calendar::EConvertError&) {
    fuzz::Fail("DecodeDate gave a date that does not exist", __FILE__, __LINE__);
  }
  FUZZ_CHECK(Encoded == std::trunc(Value));
}

void CheckDayOfWeek(TDateTime Value) {
  // Day 0, 1899-12-30, is a Saturday (7), and so counts every value that is
  // not finite. The weeks run on past the calendar's range, and fmod of a
  // whole number is exact however large.
  const double Rest = std::isfinite(Value) ? std::fmod(std::trunc(Value), 7.0) : 0.0;  // (-7, 7)
  const int Expected = (static_cast<int>(Rest) + 13) % 7 + 1;                          // [1, 7]
  FUZZ_CHECK(calendar::DayOfWeek(Value) == Expected);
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
  TAnswer A;
  A.Name = u"(not emptied)";
  try {
    A.Result = Q(Formula, Value, A.Name);
  } catch (const calendar::EConvertError& E) {
    FUZZ_CHECK(E.what()[0] != '\0');
    FUZZ_CHECK(A.Name.empty());
    A.Threw = true;
    return A;
  } catch (const std::exception& E) {
    fuzz::Fail(E.what(), __FILE__, __LINE__);
  }
  FUZZ_CHECK(A.Result == !A.Name.empty());
  if (A.Result) FUZZ_CHECK(!calendar::names::EnglishName(A.Name).empty());
  return A;
}

bool SameAnswer(const TAnswer& A, const TAnswer& B) {
  return A.Threw == B.Threw && A.Result == B.Result && A.Name == B.Name;
}

void CheckHolidays(calendar::TEquinoxFormula Formula, TDateTime Value) {
  const TAnswer National = Ask(calendar::IsNationalHoliday, Formula, Value);
  const TAnswer Any = Ask(calendar::IsHoliday, Formula, Value);

  if (!InRange(Value)) {
    FUZZ_CHECK(!National.Threw && !National.Result && !Any.Threw && !Any.Result);
    return;
  }
  if (National.Result) FUZZ_CHECK(!IsSecondLayerName(National.Name));
  // The ephemeris table covers every year up to its last that has an equinox rule.
  std::uint16_t Year = 0, Month = 0, DayOfMonth = 0;
  calendar::DecodeDate(Value, Year, Month, DayOfMonth);
  if (Formula == calendar::efEphemeris && Year <= calendar::kLastEphemerisYear) {
    FUZZ_CHECK(!National.Threw && !Any.Threw);
  }
  if (!National.Threw && !Any.Threw) {
    if (National.Result) FUZZ_CHECK(Any.Result && Any.Name == National.Name);
    if (Any.Result && !IsSecondLayerName(Any.Name)) FUZZ_CHECK(National.Result);
  }

  // A time of day does not change the answer.
  const TDateTime Day = std::trunc(Value);
  if (Day != Value) {
    FUZZ_CHECK(SameAnswer(National, Ask(calendar::IsNationalHoliday, Formula, Day)));
    FUZZ_CHECK(SameAnswer(Any, Ask(calendar::IsHoliday, Formula, Day)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  fuzz::TReader Input(Data, Size);
  while (!Input.Empty()) {
    const auto Mode = Input.Take<std::uint8_t>();
    const auto Value = ValueOf(Mode, Input.Take<std::uint64_t>());
    CheckDecode(Value);
    CheckDayOfWeek(Value);
    CheckHolidays(calendar::efPrevious, Value);
    CheckHolidays(calendar::efNew, Value);
    CheckHolidays(calendar::efEphemeris, Value);
  }
  return 0;
}
