// The day table: each year's holidays worked out from the rules as data in
// one pass over the year's rules (not day by day), on the first query that
// needs the year.
#include "calendar/internal/DayTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "calendar/internal/HolidayRules.h"
#include "calendar/internal/NameTable.h"
#include "calendar/internal/RuleWalk.h"

namespace calendar {

constinit TDayCodes gDayCodes[kFormulaCount];

namespace {

namespace chr = std::chrono;
using rules::kOneOffDays;
using rules::kRules;
using rules::TRule;
using rules::TRuleKind;

constexpr THolidayCode CodeOf(std::u16string_view Name) {
  return Name.empty() ? 0 : static_cast<THolidayCode>(NameNumber(Name) + 1);
}

constexpr auto kRuleCodes = [] {
  std::array<THolidayCode, std::size(kRules)> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = CodeOf(kRules[i].Name);
  return codes;
}();
constexpr auto kOneOffCodes = [] {
  std::array<THolidayCode, std::size(kOneOffDays)> codes{};
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = CodeOf(kOneOffDays[i].Name);
  return codes;
}();
constexpr THolidayCode kSubstituteCode = kSubstituteNumber + 1;
constexpr THolidayCode kCitizensCode = kCitizensNumber + 1;

constexpr TDayNumber DayOf(int Year, unsigned Month, unsigned Day) {
  return DayNumber(chr::sys_days{chr::year{Year} / chr::month{Month} / chr::day{Day}});
}

// The layer over the national holidays (HolidayRules.h).
constexpr TDayNumber DayOf(rules::TLawDay Day) { return DayOf(Day.Year, Day.Month, Day.Day); }
constexpr TDayNumber kMondaySubstituteFrom = DayOf(rules::kMondaySubstituteFrom);
constexpr TDayNumber kCitizensHolidayFrom = DayOf(rules::kCitizensHolidayFrom);
constexpr TDayNumber kExtendedSubstituteFrom = DayOf(rules::kExtendedSubstituteFrom);

// From this year on no rule starts, ends or skips a year, no one-off day
// falls and the substitute rules stay as they are: a year's holidays depend
// only on its first weekday, its length and its two equinox days.
constexpr int kSteadyYear = [] {
  int year = static_cast<int>(chr::year_month_day{SysDay(kExtendedSubstituteFrom)}.year()) + 1;
  for (const TRule& r : kRules) {
    year = std::max<int>(year, r.First + 1);
    if (r.Last != rules::kForever) year = std::max<int>(year, r.Last + 1);
    for (const std::uint16_t e : r.Except) year = std::max<int>(year, e + 1);
  }
  for (const auto& d : kOneOffDays) year = std::max<int>(year, d.Year + 1);
  return year;
}();

constexpr std::array<std::array<std::uint16_t, 13>, 2> kMonthStarts = [] {
  std::array<std::array<std::uint16_t, 13>, 2> starts{};
  constexpr unsigned kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (unsigned leap = 0; leap < 2; ++leap) {
    unsigned at = 0;
    for (unsigned m = 1; m <= 12; ++m) {
      starts[leap][m] = static_cast<std::uint16_t>(at);
      at += kLengths[m - 1] + (leap && m == 2 ? 1 : 0);
    }
    starts[leap][0] = static_cast<std::uint16_t>(at);  // the year's length
  }
  return starts;
}();


// The equinox day of Month (3 or 9) of Year, or 0 when the formula gives none.
unsigned EquinoxOrZero(TEquinoxFormula Formula, int Year, std::uint16_t Month) {
  if (Formula == efEphemeris && (Year < kFirstEphemerisYear || Year > kLastEphemerisYear)) return 0;
  const std::int64_t day = EquinoxDayOfMonth(Formula, static_cast<std::uint16_t>(Year), Month);
  return day >= 1 && day <= (Month == 3 ? 31 : 30) ? static_cast<unsigned>(day) : 0;
}

// One year's holidays by day of the year (0 = January 1st).
struct TYearCodes {
  int Year;
  TDayNumber First;
  unsigned FirstWeekday;  // c_encoding
  bool Leap;
  unsigned Length;
  std::array<std::uint64_t, 6> Bits;    // the holidays
  std::array<THolidayCode, 368> Codes;  // their codes, set on the days of Bits only
};

bool Has(const std::array<std::uint64_t, 6>& Bits, unsigned D) { return Bits[D / 64] >> (D % 64) & 1; }

// The holidays of Year with the equinox days Vernal and Autumnal, which exist.
void WorkOutYear(TYearCodes& Y, unsigned Vernal, unsigned Autumnal) {
  const int year = Y.Year;
  const auto& starts = kMonthStarts[Y.Leap];
  std::array<THolidayCode, 368>& codes = Y.Codes;  // read only where a bit is set
  // The national holidays: the one-off days first, then each month's rules in
  // order, the first rule that names a day naming it.
  std::array<std::uint64_t, 6> national{};
  const auto place = [&](unsigned D, THolidayCode Code) {
    const std::uint64_t bit = std::uint64_t{1} << (D % 64);
    if ((national[D / 64] & bit) != 0) return;
    codes[D] = Code;
    national[D / 64] |= bit;
  };
  if (year <= kOneOffDays[std::size(kOneOffDays) - 1].Year) {
    for (std::size_t i = 0; i < std::size(kOneOffDays); ++i) {
      const auto& d = kOneOffDays[i];
      if (d.Year == year) place(starts[d.Month] + d.Day - 1u, kOneOffCodes[i]);
    }
  }
  for (std::size_t i = 0; i < std::size(kRules); ++i) {
    const TRule& r = kRules[i];
    if (!rules::Applies(r, year)) continue;
    unsigned day = 0;
    switch (r.What) {
      case TRuleKind::Fixed: day = r.Day; break;
      case TRuleKind::SecondMonday:
      case TRuleKind::ThirdMonday: {
        const unsigned first = (Y.FirstWeekday + starts[r.Month]) % 7;  // the month's first day
        day = rules::NthMonday(first, rules::MondayOrdinal(r.What));
        break;
      }
      case TRuleKind::VernalEquinox: day = Vernal; break;
      case TRuleKind::AutumnalEquinox: day = Autumnal; break;
    }
    place(starts[r.Month] + day - 1, kRuleCodes[i]);
  }
  if (year == 1948) {  // the law starts on 07-20
    const unsigned start = starts[7] + 19;
    for (unsigned k = 0; k < 6; ++k) {
      const unsigned from = 64 * k;
      if (start >= from + 64) national[k] = 0;
      else if (start > from) national[k] &= ~std::uint64_t{0} << (start - from);
    }
  }
  // The substitute and citizens' holidays: each follows a national holiday.
  // The next New Year's Day is national too.
  Y.Bits = national;
  const auto isNational = [&](unsigned D) { return D >= Y.Length || Has(national, D); };
  for (unsigned k = 0; k < 6; ++k) {
    for (std::uint64_t w = national[k]; w != 0; w &= w - 1) {
      const unsigned d = 64 * k + static_cast<unsigned>(std::countr_zero(w)) + 1;
      if (d >= Y.Length || isNational(d)) continue;
      const TDayNumber day = Y.First + static_cast<TDayNumber>(d);
      const unsigned weekday = (Y.FirstWeekday + d) % 7;
      THolidayCode code = 0;
      if (day >= kMondaySubstituteFrom && weekday == 1) {
        code = kSubstituteCode;
      } else if (day >= kCitizensHolidayFrom && weekday != 0 && isNational(d + 1)) {
        code = kCitizensCode;
      } else if (day >= kExtendedSubstituteFrom && weekday != 0 && d >= weekday) {
        bool chain = true;  // the Sunday that opens the week and every day since
        for (unsigned j = d - weekday; j < d && chain; ++j) chain = Has(national, j);
        if (chain) code = kSubstituteCode;
      }
      if (code != 0) {
        codes[d] = code;
        Y.Bits[d / 64] |= std::uint64_t{1} << (d % 64);
      }
    }
  }
}

TYearCodes YearShape(int Year) {
  TYearCodes y;
  y.Year = Year;
  y.First = FirstDayOfYear(Year);
  y.FirstWeekday = WeekdayOf(y.First);
  y.Leap = IsLeap(Year);
  y.Length = y.Leap ? 366 : 365;
  return y;
}

// The summary's weekday counts of the holidays among the days [From, To) of
// the year, From <= To <= Length.
TYearSummary CountWeekdays(const TYearCodes& Y, unsigned From, unsigned To) {
  TYearSummary summary = 0;
  for (unsigned k = From / 64; k < 6 && 64 * k < To; ++k) {
    std::uint64_t w = Y.Bits[k];
    if (k == From / 64) w &= ~std::uint64_t{0} << (From % 64);
    if (To < 64 * k + 64) w &= (std::uint64_t{1} << (To - 64 * k)) - 1;
    for (; w != 0; w &= w - 1) {
      const unsigned d = 64 * k + static_cast<unsigned>(std::countr_zero(w));
      summary += TYearSummary{1} << (5 * ((Y.FirstWeekday + d) % 7));
    }
  }
  return summary;
}

TYearSummary BankBits(const TYearCodes& Y) {
  TYearSummary bits = 0;
  if (Has(Y.Bits, 1)) bits |= TYearSummary{1} << kBankShift;                     // 01-02
  if (Has(Y.Bits, 2)) bits |= TYearSummary{1} << (kBankShift + 1);               // 01-03
  if (Has(Y.Bits, Y.Length - 1)) bits |= TYearSummary{1} << (kBankShift + 2);    // 12-31
  return bits;
}

TYearSummary Summarize(const TYearCodes& Y) {
  return kYearKnown | CountWeekdays(Y, 0, Y.Length) | BankBits(Y);
}

// Whether the year reaches an equinox its formula cannot give; else its days.
bool EquinoxDays(TEquinoxFormula Formula, int Year, unsigned& Vernal, unsigned& Autumnal) {
  Vernal = Year >= 1949 ? EquinoxOrZero(Formula, Year, 3) : 1;  // the vernal rule's first year
  Autumnal = EquinoxOrZero(Formula, Year, 9);
  return Vernal == 0 || Autumnal == 0;
}

// A year's list as values.
struct TListValue {
  std::uint64_t Bits[6] = {};
  std::uint64_t Codes[kListCodes / 8] = {};  // as TYearList's
  unsigned Count = 0;

  // Adds the holiday Code after those listed.
  void Put(THolidayCode Code) {
    Codes[Count / 8] |= std::uint64_t{Code} << (8 * (Count % 8));
    ++Count;
  }
  THolidayCode At(unsigned Rank) const {
    return static_cast<THolidayCode>(Codes[Rank / 8] >> (8 * (Rank % 8)));
  }
};

// The list of a worked out year; false when it has more holidays than a
// list holds.
bool ListOf(const TYearCodes& Y, TListValue& L) {
  for (unsigned k = 0; k < 6; ++k) {
    L.Bits[k] = Y.Bits[k];
    for (std::uint64_t w = Y.Bits[k]; w != 0; w &= w - 1) {
      if (L.Count == kListCodes) return false;
      L.Put(Y.Codes[64 * k + static_cast<unsigned>(std::countr_zero(w))]);
    }
  }
  return true;
}

// A steady year's holidays in three parts, each worked out once and kept:
//   - the days outside March 1..April 1 and September 1..October 1, which
//     depend on the year's first weekday and length alone;
//   - March 1..April 1: the vernal equinox day and its substitute, which
//     depend on the equinox day's weekday alone;
//   - September 1..October 1: Respect for the Aged Day (a Monday), the
//     autumnal equinox day and the holidays between or after them, which
//     depend on the days between the two alone.
// A holiday outside the two windows never depends on a day inside them:
// the substitute and citizens' holidays reach one day ahead and back to
// the week's Sunday, and April 1, April 2, October 1 and October 2 are
// never national holidays.
//
// Each part keeps its holidays' bits, their codes in date order and its
// share of the summary; a window's bits count from 32 days before its
// anchor, the equinox day in March and Respect for the Aged Day in
// September. A part's last word, stored last with a release, says it is
// known.
constexpr std::uint64_t kPartKnown = std::uint64_t{1} << 63;

struct TRestPart {
  std::atomic<std::uint64_t> Bits[6];
  std::atomic<std::uint64_t> Codes[kListCodes / 8];
  std::atomic<TYearSummary> Summary;  // the weekday counts and the bank bits
  // kPartKnown | the holidays before March 1 | before September 1 << 8 |
  // all of them << 16.
  std::atomic<std::uint64_t> Counts;
};
struct TWindowPart {
  std::atomic<std::uint64_t> Bits;
  std::atomic<std::uint64_t> Codes;  // up to 8
  std::atomic<TYearSummary> Summary;  // the weekday counts
  std::atomic<std::uint64_t> Count;   // kPartKnown | the holidays
};
TRestPart gRestParts[7][2];
TWindowPart gMarchParts[7];
TWindowPart gSeptemberParts[64];

// Sets the 64 bits of Window in Bits from bit At (At + 63 < 384).
void PlaceBits(std::uint64_t (&Bits)[6], unsigned At, std::uint64_t Window) {
  const unsigned k = At / 64, shift = At % 64;
  Bits[k] |= Window << shift;
  if (shift != 0) Bits[k + 1] |= Window >> (64 - shift);
}

// A steady year's parts and where its windows lie.
struct TSteadyParts {
  TRestPart* Rest;
  TWindowPart* March;
  TWindowPart* September;
  unsigned MarchFrom, MarchTo, MarchBase;  // days of the year
  unsigned SeptemberFrom, SeptemberTo, SeptemberBase;
  std::uint64_t Counts, MarchCount, SeptemberCount;  // the parts' last words, 0 when not known

  TSteadyParts(int Year, unsigned Vernal, unsigned Autumnal) {
    const unsigned w0 = WeekdayOf(FirstDayOfYear(Year));
    const bool leap = IsLeap(Year);
    const auto& starts = kMonthStarts[leap];
    const unsigned vernal = starts[3] + Vernal - 1;
    const unsigned september1 = (w0 + starts[9]) % 7;
    const unsigned respectDay = rules::NthMonday(september1, 3);
    const unsigned between = Autumnal + 32 - respectDay;     // [12, 47]
    Rest = &gRestParts[w0][leap];
    March = &gMarchParts[(w0 + vernal) % 7];
    September = &gSeptemberParts[between];
    MarchFrom = starts[3];
    MarchTo = starts[4] + 1;
    MarchBase = vernal - 32;
    SeptemberFrom = starts[9];
    SeptemberTo = starts[10] + 1;
    SeptemberBase = starts[9] + respectDay - 1 - 32;
    Counts = Rest->Counts.load(std::memory_order_acquire);
    MarchCount = March->Count.load(std::memory_order_acquire);
    SeptemberCount = September->Count.load(std::memory_order_acquire);
  }

  bool Known() const { return Counts != 0 && MarchCount != 0 && SeptemberCount != 0; }

  // Splits the worked out year Y, whose list is L, into its parts and keeps
  // them; false when a window has more holidays than it holds (none has).
  bool Keep(const TYearCodes& Y, const TListValue& L) {
    TListValue rest, march, september;
    unsigned beforeMarch = 0, beforeSeptember = 0, rank = 0;
    for (unsigned k = 0; k < 6; ++k) {
      for (std::uint64_t w = L.Bits[k]; w != 0; w &= w - 1, ++rank) {
        const unsigned d = 64 * k + static_cast<unsigned>(std::countr_zero(w));
        const THolidayCode code = L.At(rank);
        if (d >= MarchFrom && d < MarchTo) {
          march.Bits[0] |= std::uint64_t{1} << (d - MarchBase);
          march.Put(code);
        } else if (d >= SeptemberFrom && d < SeptemberTo) {
          september.Bits[0] |= std::uint64_t{1} << (d - SeptemberBase);
          september.Put(code);
        } else {
          rest.Bits[k] |= std::uint64_t{1} << (d % 64);
          rest.Put(code);
          beforeMarch += d < MarchFrom;
          beforeSeptember += d < SeptemberFrom;
        }
      }
    }
    if (march.Count > 8 || september.Count > 8) return false;
    for (unsigned k = 0; k < 6; ++k) Rest->Bits[k].store(rest.Bits[k], std::memory_order_relaxed);
    for (unsigned i = 0; i < kListCodes / 8; ++i) {
      Rest->Codes[i].store(rest.Codes[i], std::memory_order_relaxed);
    }
    Rest->Summary.store(BankBits(Y) | (CountWeekdays(Y, 0, MarchFrom) +
                                       CountWeekdays(Y, MarchTo, SeptemberFrom) +
                                       CountWeekdays(Y, SeptemberTo, Y.Length)),
                        std::memory_order_relaxed);
    Counts = kPartKnown | beforeMarch | beforeSeptember << 8 | rest.Count << 16;
    Rest->Counts.store(Counts, std::memory_order_release);
    const auto keep = [](TWindowPart& Part, const TListValue& Value, TYearSummary Summary) {
      Part.Bits.store(Value.Bits[0], std::memory_order_relaxed);
      Part.Codes.store(Value.Codes[0], std::memory_order_relaxed);
      Part.Summary.store(Summary, std::memory_order_relaxed);
      Part.Count.store(kPartKnown | Value.Count, std::memory_order_release);
      return kPartKnown | Value.Count;
    };
    MarchCount = keep(*March, march, CountWeekdays(Y, MarchFrom, MarchTo));
    SeptemberCount = keep(*September, september, CountWeekdays(Y, SeptemberFrom, SeptemberTo));
    return true;
  }

  // The year's summary, from known parts. The weekday counts add up field
  // by field: no field reaches 32.
  TYearSummary Summary() const {
    return kYearKnown | (Rest->Summary.load(std::memory_order_relaxed) +
                         March->Summary.load(std::memory_order_relaxed) +
                         September->Summary.load(std::memory_order_relaxed));
  }

  // The year's list, from known parts; false when it has more holidays than
  // a list holds.
  bool List(TListValue& L) const {
    const unsigned inRest = Counts >> 16 & 0xFF;
    const unsigned inMarch = MarchCount & 0xFF, inSeptember = SeptemberCount & 0xFF;
    if (inRest + inMarch + inSeptember > kListCodes) return false;
    for (unsigned k = 0; k < 6; ++k) L.Bits[k] = Rest->Bits[k].load(std::memory_order_relaxed);
    PlaceBits(L.Bits, MarchBase, March->Bits.load(std::memory_order_relaxed));
    PlaceBits(L.Bits, SeptemberBase, September->Bits.load(std::memory_order_relaxed));
    // The codes in date order: the rest's up to March, March's, the rest's
    // up to September, September's, the rest's.
    const unsigned beforeMarch = Counts & 0xFF, beforeSeptember = Counts >> 8 & 0xFF;
    std::uint64_t rest[2 * kListCodes / 8] = {};  // the rest's codes, and zeros
    for (unsigned i = 0; i < kListCodes / 8; ++i) {
      rest[i] = Rest->Codes[i].load(std::memory_order_relaxed);
    }
    const std::uint64_t march = March->Codes.load(std::memory_order_relaxed);
    const std::uint64_t september = September->Codes.load(std::memory_order_relaxed);
    if constexpr (std::endian::native == std::endian::little) {
      // Byte r of the words is code r: each piece is copied whole, and the
      // next one written over what follows it.
      unsigned char codes[2 * kListCodes], pieces[2 * kListCodes];
      std::memcpy(pieces, rest, sizeof rest);
      std::memcpy(codes, pieces, kListCodes);
      unsigned at = beforeMarch;
      std::memcpy(codes + at, &march, 8);
      at += inMarch;
      std::memcpy(codes + at, pieces + beforeMarch, kListCodes);
      at += beforeSeptember - beforeMarch;
      std::memcpy(codes + at, &september, 8);
      at += inSeptember;
      std::memcpy(codes + at, pieces + beforeSeptember, kListCodes);
      std::memcpy(L.Codes, codes, sizeof L.Codes);
      L.Count = inRest + inMarch + inSeptember;
    } else {
      const auto putRest = [&](unsigned From, unsigned To) {
        for (unsigned r = From; r < To; ++r) {
          L.Put(static_cast<THolidayCode>(rest[r / 8] >> (8 * (r % 8))));
        }
      };
      const auto putWindow = [&](std::uint64_t Codes, unsigned Count) {
        for (unsigned i = 0; i < Count; ++i) L.Put(static_cast<THolidayCode>(Codes >> (8 * i)));
      };
      putRest(0, beforeMarch);
      putWindow(march, inMarch);
      putRest(beforeMarch, beforeSeptember);
      putWindow(september, inSeptember);
      putRest(beforeSeptember, inRest);
    }
    return true;
  }
};

// A steady year's summary and, when List is given, its list, from its
// parts, worked out on the first year that needs them; false when the year
// has more holidays than a list holds (its summary is right all the same).
bool SteadyYear(int Year, unsigned Vernal, unsigned Autumnal, TYearSummary& Summary,
                TListValue* List) {
  TSteadyParts parts(Year, Vernal, Autumnal);
  if (!parts.Known()) {
    TYearCodes y = YearShape(Year);
    WorkOutYear(y, Vernal, Autumnal);
    TListValue list;
    const bool listed = ListOf(y, list);
    if (!listed || !parts.Keep(y, list)) {  // the year goes without parts
      Summary = Summarize(y);
      if (List != nullptr) *List = list;
      return listed;
    }
  }
  Summary = parts.Summary();
  return List == nullptr || parts.List(*List);
}

}  // namespace

constexpr std::array<std::array<std::uint16_t, 366>, 2> kDateOfDay = [] {
  std::array<std::array<std::uint16_t, 366>, 2> dates{};
  for (unsigned leap = 0; leap < 2; ++leap) {
    for (unsigned m = 1; m <= 12; ++m) {
      const unsigned end = m == 12 ? kMonthStarts[leap][0] : kMonthStarts[leap][m + 1];
      for (unsigned d = kMonthStarts[leap][m]; d < end; ++d) {
        dates[leap][d] = static_cast<std::uint16_t>(m * 32 + d - kMonthStarts[leap][m] + 1);
      }
    }
  }
  return dates;
}();

THolidayCode HolidayCodeByRules(TEquinoxFormula Formula, TDayNumber Day) {
  return CodeOf(HolidayNameByRules(Formula, DateTimeOf(Day)));
}

TYearOf YearOf(TDayNumber Day) noexcept {
  const int year = static_cast<int>(CivilDay(Day).year());
  return {year, FirstDayOfYear(year), FirstDayOfYear(year + 1)};
}

TYearSummary BuildYearDays(TEquinoxFormula Formula, int Year) {
  TDayCodes& table = gDayCodes[Formula];
  std::atomic<TYearSummary>& slot = table.Years[Year - kCodeFirstYear];
  const TYearSummary known = slot.load(std::memory_order_acquire);
  if ((known & (kYearDays | kYearFails)) != 0) return known;
  unsigned vernal, autumnal;
  TListValue value;
  TYearSummary summary = kYearKnown | kYearFails;
  if (!EquinoxDays(Formula, Year, vernal, autumnal)) {
    if (Year >= kSteadyYear) {
      TYearSummary steady;
      if (SteadyYear(Year, vernal, autumnal, steady, &value)) summary = steady | kYearDays;
    } else {
      TYearCodes y = YearShape(Year);
      WorkOutYear(y, vernal, autumnal);
      if (ListOf(y, value)) summary = Summarize(y) | kYearDays;
    }
  }
  // A year with more holidays than a list holds (none has) goes by the
  // rules, as one that fails.
  if ((summary & kYearDays) != 0) {
    TYearList& list = table.Lists[Year - kCodeFirstYear];
    for (unsigned k = 0; k < 6; ++k) list.Bits[k].store(value.Bits[k], std::memory_order_relaxed);
    for (unsigned i = 0; i < kListCodes / 8; ++i) {
      list.Codes[i].store(value.Codes[i], std::memory_order_relaxed);
    }
  }
  // Publishes the list above.
  return slot.fetch_or(summary, std::memory_order_acq_rel) | summary;
}

TYearSummary BuildYearBytes(TEquinoxFormula Formula, int Year) {
  const TYearSummary summary = YearDays(Formula, Year);
  if ((summary & (kYearBytes | kYearFails)) != 0) return summary;
  TDayCodes& table = gDayCodes[Formula];
  const TYearList& list = table.Lists[Year - kCodeFirstYear];
  const TDayNumber first = FirstDayOfYear(Year);
  const unsigned length = IsLeap(Year) ? 366 : 365;
  const std::size_t bytes = static_cast<std::size_t>(first - kCodeFirstDay);
  unsigned rank = 0;
  for (unsigned k = 0; 64 * k < length; ++k) {
    const std::uint64_t word = list.Bits[k].load(std::memory_order_relaxed);
    const unsigned end = std::min(64 * k + 64, length);
    for (unsigned d = 64 * k; d < end; ++d) {
      std::uint8_t stored = kStoredNone;
      if ((word >> (d % 64) & 1) != 0) stored = static_cast<std::uint8_t>(ListCodeAt(list, rank++) + 1);
      table.ByDay[bytes + d].store(stored, std::memory_order_relaxed);
    }
  }
  // Publishes the bytes above.
  return table.Years[Year - kCodeFirstYear].fetch_or(kYearBytes, std::memory_order_acq_rel) |
         kYearBytes;
}

void BuildYearDates(TEquinoxFormula Formula, int Year) {
  const TYearSummary summary = YearDays(Formula, Year);
  if ((summary & (kYearDates | kYearFails)) != 0) return;
  TDayCodes& table = gDayCodes[Formula];
  const TYearList& list = table.Lists[Year - kCodeFirstYear];
  const std::size_t dates = static_cast<std::size_t>(Year - kCodeFirstYear) * 12 * 32;
  const auto& starts = kMonthStarts[IsLeap(Year)];
  unsigned rank = 0;
  for (unsigned m = 1; m <= 12; ++m) {
    const unsigned length = (m == 12 ? starts[0] : starts[m + 1]) - starts[m];
    for (unsigned d = 0; d < 32; ++d) {
      std::uint8_t stored = kNoSuchDate;
      if (d < length) {
        const unsigned day = starts[m] + d;
        stored = kStoredNone;
        if ((list.Bits[day / 64].load(std::memory_order_relaxed) >> (day % 64) & 1) != 0) {
          stored = static_cast<std::uint8_t>(ListCodeAt(list, rank++) + 1);
        }
      }
      table.ByDate[dates + (m - 1) * 32 + d].store(stored, std::memory_order_relaxed);
    }
  }
  table.Years[Year - kCodeFirstYear].fetch_or(kYearDates, std::memory_order_release);
}

TYearSummary YearSummaryOf(TEquinoxFormula Formula, int Year) {
  if (Year < kCodeFirstYear) return kYearKnown;
  std::atomic<TYearSummary>& slot = gDayCodes[Formula].Years[Year - kCodeFirstYear];
  const TYearSummary known = slot.load(std::memory_order_acquire);
  if (known != 0) return known;
  unsigned vernal, autumnal;
  TYearSummary summary = kYearKnown | kYearFails;
  if (!EquinoxDays(Formula, Year, vernal, autumnal)) {
    if (Year >= kSteadyYear) {
      SteadyYear(Year, vernal, autumnal, summary, nullptr);
    } else {
      TYearCodes y = YearShape(Year);
      WorkOutYear(y, vernal, autumnal);
      summary = Summarize(y);
    }
  }
  // Another thread may mark the year's list or bytes meanwhile, and this
  // store hide its mark: they are then written once more, the same values.
  slot.store(summary, std::memory_order_release);
  return summary;
}

THolidayCode CodeOfDay(TEquinoxFormula Formula, TDayNumber Day) {
  // No day before the law's year is a holiday, whatever the formula.
  if (Day < kCodeFirstDay || Day > kLastDay) return 0;
  if (!InTable(Formula)) return HolidayCodeByRules(Formula, Day);
  const int year = YearOf(Day).Year;
  if ((YearBytes(Formula, year) & kYearFails) != 0) return HolidayCodeByRules(Formula, Day);
  return static_cast<THolidayCode>(
      StoredByte(gDayCodes[Formula].ByDay, static_cast<std::size_t>(Day - kCodeFirstDay)) - 1);
}

THolidayCode ListedCode(TEquinoxFormula Formula, TDayNumber Day) {
  if (Day < kCodeFirstDay || Day > kLastDay) return 0;
  if (!InTable(Formula)) return HolidayCodeByRules(Formula, Day);
  const TYearOf year = YearOf(Day);
  if ((YearDays(Formula, year.Year) & kYearFails) != 0) return HolidayCodeByRules(Formula, Day);
  return ListCodeOfDay(gDayCodes[Formula].Lists[year.Year - kCodeFirstYear],
                       static_cast<unsigned>(Day - year.First));
}

std::uint64_t HolidayBits(TEquinoxFormula Formula, TDayNumber Start, unsigned Count) {
  std::uint64_t bits = 0;
  const TDayNumber stop = Start + static_cast<TDayNumber>(Count);
  for (TDayNumber at = std::max(Start, kCodeFirstDay); at < stop && at <= kLastDay;) {
    const TYearOf y = YearOf(at);
    YearDays(Formula, y.Year);
    const auto& words = gDayCodes[Formula].Lists[y.Year - kCodeFirstYear].Bits;
    const TDayNumber end = std::min<TDayNumber>(y.End, stop);
    // Days at..end-1 are days at - y.First .. of the year.
    const unsigned from = static_cast<unsigned>(at - y.First);
    const unsigned count = static_cast<unsigned>(end - at);
    const unsigned k = from / 64, shift = from % 64;
    std::uint64_t chunk = words[k].load(std::memory_order_relaxed) >> shift;
    if (shift != 0 && k + 1 < 6) chunk |= words[k + 1].load(std::memory_order_relaxed) << (64 - shift);
    if (count < 64) chunk &= (std::uint64_t{1} << count) - 1;
    bits |= chunk << (at - Start);
    at = end;
  }
  return bits;
}

}  // namespace calendar
