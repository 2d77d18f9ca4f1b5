// The help texts and the command table.
#include "cli/CliInternal.h"

namespace cli::detail {

const std::string_view kTopUsage =
    "usage: shunshu-cli listing|day|year|month|range|next|previous|business|verify [ARGS] [OPTIONS] "
    "(shunshu-cli --help for more)";

const std::string_view kTopHelp =
    R"(usage: shunshu-cli COMMAND [ARGS] [OPTIONS]

Japan's national holidays, business days, and the two sets of equinox
formulas side by side.

Commands:
  listing MONTH        the 202 lines of the equinox comparison for 1949..2150
                       (MONTH: 3, 9, march or september)
  day [DATE...|-]      the holiday on each DATE, or on each date that standard
                       input gives with "-"; no DATE means today in Japan
  year [YEAR]          every holiday of YEAR (1..9999; default: this year in
                       Japan)
  month [YYYY-MM]      every holiday of a month (default: this month in Japan)
  range FROM TO        every holiday from FROM to TO, both included
  next [DATE]          the holidays after DATE (default: today in Japan)
  previous [DATE]      the holidays before DATE (default: today in Japan)
  business ACTION ...  business days: is DATE, adjust DATE, add DATE N,
                       count FROM TO, list FROM TO, closed FROM TO, of the
                       @CALENDARS_OR@ calendar
                       (shunshu-cli business --help for more)
  verify FILE          compares the government's holiday list FILE with the
                       rules, year by year (shunshu-cli verify --help)

A DATE is YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D (2027/1/1, as the government's
lists write it), or today: the date in Japan (UTC+9), whatever the
machine's time zone.

Options (where they apply):
  --formula ephemeris|new|previous
                               where the equinox days come from (default:
                               ephemeris)
  --lang ja|en                 the language of the names and the words in
                               text and ics; it wins over the locale.
                               Without it, text follows the locale
                               (LC_ALL, LC_MESSAGES or LANG: Japanese for
                               ja_*, C and POSIX, English for en_*, else
                               the first of ja and en in LANGUAGE, else
                               English), and csv, json and ics are in
                               Japanese
  --format text|csv|json|ics   the output of year, month, range, next,
                               previous and business (default: text; ics
                               for the holidays and business closed)
  --bom                        csv: start with a UTF-8 byte order mark, for
                               spreadsheets that need one to read UTF-8
  --count N                    next and previous: how many holidays (default: 1)
  --official FILE              day, year, month, range, next, previous,
                               business and verify: the government's
                               holiday list (syukujitsu.csv, as downloaded)
                               decides the years it names; the rules decide
                               the others
  -h, --help                   show this help; after a command, that command's help
  --version                    show the version

Equinox days: by default they come from the ephemeris, the day on which the
equinox falls in Japan Standard Time, as the government announces it each
February. Its table covers 1800..2300: a command that reaches a March or
September day after 2300 fails with exit status 2. --formula new
or --formula previous takes the days from a set of formulas instead; the
new formulas reach further (up to 4651). Days after the last year whose
equinox days are announced that depend on an equinox are predictions, which
csv and json mark as provisional.

Exit status: 0 success (day: a holiday, each date a holiday; business is: a
business day), 1 day: no holiday (some date no holiday), business is: no
business day, 2 bad usage or input (nothing is printed on stdout, except
the answers to the good dates of a day with many), 3 the output could not
be written, 4 memory ran out.
A pipe closed by its reader ends the program by SIGPIPE, as it ends any
Unix tool (a shell shows status 141; with SIGPIPE ignored, status 3), and
Ctrl-C by SIGINT (status 130); either may cut the last line short.
)";

std::vector<calendar::TInstitution> AllInstitutions() {
  // The values from National on that the library names: the first that it
  // does not name (InstitutionName gives another's name) ends the list.
  std::vector<calendar::TInstitution> all;
  for (unsigned value = 0; value < 256; ++value) {
    const auto institution = static_cast<calendar::TInstitution>(value);
    if (calendar::InstitutionNamed(calendar::InstitutionName(institution)) != institution) break;
    all.push_back(institution);
  }
  return all;
}

std::string InstitutionNames(std::string_view Separator, std::string_view LastSeparator) {
  const std::vector<calendar::TInstitution> all = AllInstitutions();
  std::string names;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0) names += i + 1 == all.size() ? LastSeparator : Separator;
    names += calendar::InstitutionName(all[i]);
  }
  return names;
}

std::string FilledIn(std::string_view Text) {
  std::string filled;
  for (std::size_t at = 0; at < Text.size();) {
    const std::size_t mark = Text.find("@CALENDARS", at);
    if (mark == std::string_view::npos) {
      filled += Text.substr(at);
      break;
    }
    filled += Text.substr(at, mark - at);
    if (Text.substr(mark).starts_with("@CALENDARS_OR@")) {
      filled += InstitutionNames(", ", " or ");
      at = mark + std::string_view("@CALENDARS_OR@").size();
    } else if (Text.substr(mark).starts_with("@CALENDARS@")) {
      filled += InstitutionNames("|", "|");
      at = mark + std::string_view("@CALENDARS@").size();
    } else {
      filled += '@';
      at = mark + 1;
    }
  }
  return filled;
}

std::string_view PhraseIn(TPhrase Phrase, TLang Lang) {
  const bool en = Lang == TLang::En;
  switch (Phrase) {
    case TPhrase::NoHoliday: return en ? "no holiday" : "祝日ではない";
    case TPhrase::BusinessDay: return en ? "business day" : "営業日";
    case TPhrase::NoBusinessDay: return en ? "no business day" : "非営業日";
    case TPhrase::Weekend: return en ? "weekend" : "週末";
    case TPhrase::BankHoliday: return en ? "bank holiday" : "銀行休業日";
    case TPhrase::ClosedFile: return en ? "closed file" : "休業日ファイル";
    case TPhrase::HolidaysCalendar: return en ? "Japanese holidays" : "日本の祝日";
    case TPhrase::ClosedDaysCalendar: return en ? "Closed days" : "休業日";
    case TPhrase::NotInList: return en ? "not in the list" : "一覧にない";
  }
  return {};
}

namespace {

constexpr std::size_t kAny = static_cast<std::size_t>(-1);
constexpr unsigned kHolidayOptions = opFormula | opLang | opFormat | opIcs | opOfficial;
constexpr unsigned kBusinessOptions = opFormula | opLang | opFormat | opBusiness | opOfficial;

constexpr std::array<TActionInfo, 6> kBusinessActions{{
    {TBusinessAction::Is, "is", {"business is", kBusinessOptions, 1, 1, {"DATE"}, ReadBusinessDate}},
    {TBusinessAction::Adjust, "adjust",
     {"business adjust", kBusinessOptions | opRoll, 1, 1, {"DATE"}, ReadBusinessDate}},
    {TBusinessAction::Add, "add",
     {"business add", kBusinessOptions | opRoll, 2, 2, {"DATE", "N"}, ReadBusinessAdd}},
    {TBusinessAction::Count, "count",
     {"business count", kBusinessOptions, 2, 2, {"FROM", "TO"}, ReadBusinessSpan}},
    {TBusinessAction::List, "list",
     {"business list", kBusinessOptions, 2, 2, {"FROM", "TO"}, ReadBusinessSpan}},
    {TBusinessAction::Closed, "closed",
     {"business closed", kBusinessOptions | opIcs, 2, 2, {"FROM", "TO"}, ReadBusinessSpan}},
}};

constexpr std::array<TCommandInfo, 9> kCommands{{
    {TCommand::Listing, "listing", {"listing", opAstro, 1, 1, {"MONTH"}, ReadListingArgs}, {},
     "usage: shunshu-cli listing MONTH [--astro]",
     R"(usage: shunshu-cli listing MONTH [--astro]

Prints the equinox comparison for every year 1949..2150, one line per year:
the day of MONTH on which the previous formulas place the equinox holiday,
then the day under the new formulas, and "Not" where they disagree.
MONTH is 3 or march (春分の日), 9 or september (秋分の日).
The 202 lines are those the window shows, in UTF-8.

--astro adds to each line, after a tab each, the day of the month on which
the astronomical equinox falls in Japan Standard Time, its time as HH:MM,
which formula sets give that day (both, previous, new or neither), and
"close" where the instant lies within 10 minutes of midnight, so that the
day is uncertain under the model.

Example:
  shunshu-cli listing march | grep Not
)"},
    {TCommand::Day, "day", {"day", opFormula | opLang | opOfficial, 0, kAny, {"DATE"}, ReadDayArgs}, {},
     "usage: shunshu-cli day [DATE...|-] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en]",
     R"(usage: shunshu-cli day [DATE...|-] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en]

Prints one line per date: the date, a tab, its weekday (Mon..Sun), a tab,
and the holiday's name, or "no holiday" (--lang en; 祝日ではない in Japanese).
DATE is YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D, years 1..9999, or today;
without it, today's date in Japan (UTC+9), whatever the machine's time
zone. "-" reads the dates from standard input, one per line (CRLF line
ends and a UTF-8 byte order mark are fine; a line may have 4096 bytes).

With many dates (several DATEs, or "-"), each is answered on a line of its
own, in order. A bad date gets a message on stderr that names its argument
or line ("shunshu-cli: line 3: malformed date ..."), and the others are
still answered.

Options:
  --formula ephemeris|new|previous
                           where the equinox days come from (default:
                           ephemeris, 1800..2300; new reaches further)
  --official FILE          the government's list decides the years it names
                           (shunshu-cli verify --help)
  --lang ja|en             the language of the name and the words (default:
                           the locale's, see shunshu-cli --help)

Exit status: one DATE: 0 a holiday, 1 no holiday, 2 bad usage or input.
Many dates: 0 every date is a holiday, 1 some date is not (or there was
none), 2 some date or line was bad (the good ones are still answered).
3 the output could not be written, 4 memory ran out.

Examples:
  shunshu-cli day 2019-05-06 --lang en
  printf '2019-05-06\n2019-05-07\n' | shunshu-cli day -
)"},
    {TCommand::Year, "year", {"year", kHolidayOptions, 0, 1, {"YEAR"}, ReadYearArgs}, {},
     "usage: shunshu-cli year [YEAR] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] "
     "[--format text|csv|json|ics] [--bom]",
     R"(usage: shunshu-cli year [YEAR] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] [--format text|csv|json|ics] [--bom]

Prints every holiday of YEAR (1..9999, at most four digits; default: this
year in Japan) in date order, with substitute and citizens' holidays.
The law begins on 1948-07-20: for a year (and a month or range) wholly
before it, a one-line note on stderr says so, and the exit status is 0.

Options:
  --formula ephemeris|new|previous
                               where the equinox days come from (default:
                               ephemeris, 1800..2300; new reaches further)
  --official FILE              the government's list decides the years it
                               names (shunshu-cli verify --help)
  --lang ja|en                 the language of the names in text and ics
                               (default: the locale's for text, ja for ics)
  --format text|csv|json|ics   see below (default: text)
  --bom                        csv: start with a UTF-8 byte order mark (for
                               spreadsheets such as Excel)

Formats:
  text  date TAB weekday TAB name, one holiday per line
  csv   header "date,name,name_en,weekday,kind,substitute_for,provisional",
        then a row each
  json  an array of objects with date, name, name_en, weekday, kind,
        substitute_for and provisional
  ics   an iCalendar file (RFC 5545) with an all-day event per holiday
csv and json always carry both names. weekday is Mon..Sun in every
language; kind is national, substitute or citizens; substitute_for is, for
a substitute holiday, the date of the holiday it stands in for (empty in
csv, null in json otherwise).
provisional is true for a prediction: a day after the last year whose
equinox days are announced that is an equinox day or a substitute or
citizens' holiday one brings about; false otherwise. In ics, the DESCRIPTION
of such a day ends in (provisional).
The ics file has CRLF line ends and lines folded at 75 octets, and names
the calendar (X-WR-CALNAME) in the language of --lang; its UIDs depend
only on the dates, and its DTSTAMP is SOURCE_DATE_EPOCH (seconds since
1970-01-01 UTC) when that is set, else 1970-01-01T00:00:00Z, so the same
command line gives the same bytes.

If the source gives no equinox day for YEAR (by default, a year after
2300), nothing is printed: the error goes to stderr and the exit status
is 2.

Examples:
  shunshu-cli year 2019 --format csv
  shunshu-cli year 2027 --format ics > holidays-2027.ics
)"},
    {TCommand::Month, "month", {"month", kHolidayOptions, 0, 1, {"MONTH"}, ReadMonthArgs}, {},
     "usage: shunshu-cli month [YYYY-MM] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] "
     "[--format text|csv|json|ics] [--bom]",
     R"(usage: shunshu-cli month [YYYY-MM] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] [--format text|csv|json|ics] [--bom]

Prints every holiday of a month, YYYY-MM or YYYY/M (default: this month in
Japan), in date order, in the formats of year (shunshu-cli year --help).

Example:
  shunshu-cli month 2027-05 --lang en
)"},
    {TCommand::Range, "range", {"range", kHolidayOptions, 2, 2, {"FROM", "TO"}, ReadRangeArgs}, {},
     "usage: shunshu-cli range FROM TO [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] "
     "[--format text|csv|json|ics] [--bom]",
     R"(usage: shunshu-cli range FROM TO [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] [--format text|csv|json|ics] [--bom]

Prints every holiday from FROM to TO (dates, both included) in date order,
with substitute and citizens' holidays.

Options:
  --formula ephemeris|new|previous
                               where the equinox days come from (default:
                               ephemeris, 1800..2300; new reaches further)
  --official FILE              as for year (shunshu-cli year --help)
  --lang ja|en                 the language of the names in text and ics
                               (default: the locale's for text, ja for ics)
  --format text|csv|json|ics   as for year (shunshu-cli year --help)
  --bom                        csv: start with a UTF-8 byte order mark

The whole range is worked out before anything is printed: if the source
gives no equinox day for some year of it (by default, a year after 2300),
nothing is printed, the error goes to stderr and the exit status is 2.

Example:
  shunshu-cli range 2019-04-27 2019-05-06 --lang en
)"},
    {TCommand::Next, "next", {"next", kHolidayOptions | opCount, 0, 1, {"DATE"}, ReadNextArgs}, {},
     "usage: shunshu-cli next [DATE] [--count N] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] "
     "[--format text|csv|json|ics] [--bom]",
     R"(usage: shunshu-cli next [DATE] [--count N] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] [--format text|csv|json|ics] [--bom]

Prints the N holidays strictly after DATE, in date order, in the formats of
year (shunshu-cli year --help). DATE defaults to today in Japan (UTC+9), N
to 1. N is 1..1000000; where the calendar ends first (9999-12-31) there are
fewer lines.

If the source gives no equinox day for a year on the way (by default,
past 2300), nothing is printed: the error goes to stderr and the exit
status is 2.

Example:
  shunshu-cli next --count 3 --lang en
)"},
    {TCommand::Previous, "previous",
     {"previous", kHolidayOptions | opCount, 0, 1, {"DATE"}, ReadNextArgs}, {},
     "usage: shunshu-cli previous [DATE] [--count N] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] "
     "[--format text|csv|json|ics] [--bom]",
     R"(usage: shunshu-cli previous [DATE] [--count N] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] [--format text|csv|json|ics] [--bom]

Prints the N holidays strictly before DATE, latest last, in the formats of
year (shunshu-cli year --help). DATE defaults to today in Japan (UTC+9), N
to 1. N is 1..1000000; where the holidays run out first (there are none
before 1948) there are fewer lines.

Example:
  shunshu-cli previous 2020-01-01 --count 2
)"},
    {TCommand::Business, "business", {"business", 0, 1, kAny, {"ACTION"}, nullptr}, kBusinessActions,
     "usage: shunshu-cli business is DATE | adjust DATE [--roll ROLL] | add DATE N [--roll ROLL] | "
     "count FROM TO | list FROM TO | closed FROM TO "
     "[--calendar @CALENDARS@] [--banks] [--weekend DAYS] [--closed-file FILE] "
     "[--open-file FILE] [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] "
     "[--format text|csv|json] [--bom]",
     R"(usage: shunshu-cli business ACTION ARGS [OPTIONS]

Business days: every day that is no holiday, no weekend day and not closed.
  business is DATE       prints "DATE TAB weekday TAB business day" and exits
                         0, or "... TAB no business day: REASONS" and exits 1
  business adjust DATE   prints DATE when it is a business day, otherwise the
                         business day --roll gives (default: the next one)
  business add DATE N    rolls DATE to a business day (--roll), then moves N
                         business days (N may be negative); prints the date
  business count FROM TO prints the number of business days in [FROM, TO):
                         FROM included, TO not; when TO is before FROM, the
                         days in (TO, FROM] negated: FROM counts, TO does not
  business list FROM TO  prints the business days in [FROM, TO), one per
                         line (nothing when TO is not after FROM)
  business closed FROM TO
                         prints each day of [FROM, TO) that is closed, with
                         its REASONS: "DATE TAB weekday TAB REASONS"
REASONS are each thing that closes the day, in this order: the holiday's
name, weekend, the calendar's own closing with its source (--calendar),
closed file (--closed-file); in Japanese (--lang ja) 週末 and
休業日ファイル, and 営業日 and 非営業日 for business day and no business
day. An open day (--open-file) is a business day whatever closes it.

The calendars (--calendar), each the national holidays and its own days:
  national    the national holidays alone (the default)
  banks       also 12-31, 01-02, 01-03: 銀行休業日 (銀行法施行令 第5条),
              bank holiday (Banking Act Enforcement Order, Article 5)
  government  also 12-29 to 01-03: 行政機関の休日 (行政機関の休日に関する
              法律 第1条); a deadline on such a day moves to the next open
              day (its Article 2): business adjust DATE --calendar government
  exchange    the Tokyo Stock Exchange's cash market: also 12-31 and 01-01
              to 01-03, and until 1988 12-29 and 12-30: 休業日 (東京証券取引所),
              market holiday; 2020-10-01 売買停止, trading halt; 1951-02-15
              heavy snow, 1953-02-09 trading volume, 1954-10-26 the staff's
              strike, each with its source.
Without --weekend each calendar closes Sundays and the Saturdays its law or
practice closed on each date: national every one; banks none until
1983-08-12, the second from 1983-08-13, the second and third from
1986-08-09, every one from 1989-02-04; government none until 1988, the
second and fourth from 1989, every one from 1992-05-01; exchange none
until 1972-11-11, the third from 1972-11-18, the second from 1983-08-13,
the second and third from 1986-08-09, every one from 1989-02-04.
Dates are YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D, or today; N is
-3652059..3652059.

Options:
  --calendar @CALENDARS@
                         whose closed days (default: national; see above)
  --banks                the same as --calendar banks
  --weekend DAYS         the weekend for every date, a comma list of mon,
                         tue, wed, thu, fri, sat and sun (default: Sunday and
                         the calendar's Saturdays by date, see above);
                         --weekend '' or --weekend= has none
  --closed-file FILE     also close the days FILE lists
  --open-file FILE       open the days FILE lists, whatever else says
  --roll following|preceding|modified-following|modified-preceding
                         adjust, add: how DATE becomes a business day (default:
                         following; the modified rolls stay in DATE's month)
  --formula ephemeris|new|previous
                         where the equinox days come from (default:
                         ephemeris, 1800..2300; new reaches further)
  --official FILE        the government's list decides the holidays of the
                         years it names (shunshu-cli verify --help)
  --lang ja|en           the language of the words and the holidays' names
                         in text and ics (default: the locale's for text,
                         ja for ics)
  --format text|csv|json the output (default: text); closed also takes ics
  --bom                  csv: start with a UTF-8 byte order mark
The files have one DATE or DATE..DATE (both included) per line; "#" starts
a comment, and blank lines are allowed; CRLF line ends and a UTF-8 byte
order mark are fine, and a line may have 4096 bytes. Each option may be
given more than once. A bad line is reported as FILE:LINE.

csv and json (weekday is Mon..Sun, the reasons true or false):
  is      date,weekday,business_day,holiday,holiday_en,weekend,bank_holiday,
          closed_file,closure,closure_ja,closure_en,source,source_ja,
          source_en; json: one object with those members, holiday and
          holiday_en null when the day is no holiday, closure null or
          {"key", "ja", "en", "source": {"key", "ja", "en"}}
  closed  the same columns but business_day, a row per closed day; json: an
          array of such objects
  The closure and source keys are stable: bank_holiday, government_holiday,
  market_holiday, trading_halt, heavy_snow, trading_volume, staff_strike,
  closed_not_recorded (no day has it now); banking_act_order_article_5,
  administrative_organs_holidays_act_article_1, dajokan_decree_1873_2,
  no_source, tokyo_stock_exchange, nikkei_1951_02_16, nikkei_1953_02_10,
  ohara_labour_chronology.
  list    date,weekday, a row per business day; json: an array of objects
  adjust  date,roll,adjusted; json: one object
  add     start,count,roll,date; json: one object
  count   from,to,business_days; json: one object
closed --format ics is an iCalendar file with an all-day event per closed
day, its title the reasons.

list and closed write their days as they find them, so that memory stays
flat whatever the span; as for range, the whole span is worked out before
anything is printed where it may fail: if the source gives no equinox day
for some year of it (by default, a year after 2300), nothing is printed,
the error goes to stderr and the exit status is 2.

Exit status: 0 success (is: a business day), 1 is: no business day, 2 bad
usage or input (a bad file, or no business day to reach), 3 the output
could not be written, 4 memory ran out.

Examples:
  shunshu-cli business is 2027-01-02 --banks --lang en
  shunshu-cli business is 2020-10-01 --calendar exchange
  shunshu-cli business adjust 2026-12-29 --calendar government
  shunshu-cli business add 2019-04-26 1 --banks
  shunshu-cli business count 2019-01-01 2020-01-01 --closed-file closed.txt
  shunshu-cli business closed 2027-01-01 2028-01-01 --banks --format csv
)"},
    {TCommand::Verify, "verify",
     {"verify", opFormula | opLang | opFormat | opOfficial, 1, 1, {"FILE"}, ReadVerifyArgs}, {},
     "usage: shunshu-cli verify FILE [--formula ephemeris|new|previous] [--official FILE] "
     "[--lang ja|en] [--format text|csv|json] [--bom]",
     R"(usage: shunshu-cli verify FILE [--formula ephemeris|new|previous] [--official FILE] [--lang ja|en] [--format text|csv|json] [--bom]

Compares the government's holiday list FILE (the Cabinet Office's
syukujitsu.csv) with the rules, for every year the list names a day of,
and prints each day on which they differ: the date, a tab, the list's name
or "not in the list", a tab, and the rules' name or "no holiday". A name
that the list writes its own way counts as the same: 休日 for a substitute
or citizens' holiday, 休日（祝日扱い） for a day a special law made a
national holiday, a state ceremony by the ceremony's name. A summary line
ends the text: the years covered, the days compared and the differences.

FILE is read as published: Shift_JIS (code page 932) with CRLF line ends
and its header line, or UTF-8 with or without a byte order mark; lines
DATE,NAME with dates YYYY/M/D or YYYY-MM-DD. Blank lines are skipped. A bad
line is reported as FILE:LINE: a malformed line or date, a date before
1948-07-20, the same date twice, a line neither UTF-8 nor Shift_JIS, an
empty name, a line longer than 4096 bytes, a file larger than 16 MiB, and a
file with no day at all (a header alone, or a page saved under the list's
name).

Run it each February, when the government announces the next year's
equinox days and the list grows by a year. With --official OTHER, FILE is
compared with the calendar that OTHER makes, as every command answers with
--official.

Options:
  --formula ephemeris|new|previous
                           the rules' equinox days (default: ephemeris)
  --lang ja|en             the language of the rules' names and the words
  --format text|csv|json   csv: header "date,listed,rules", a row per
                           difference, empty where a side has none; json:
                           one object with years, days_compared and
                           differences, an array of objects with date,
                           listed and rules (null where a side has none)
  --bom                    csv: start with a UTF-8 byte order mark

Exit status: 0 the list and the rules agree, 1 they differ, 2 bad usage or
a file that cannot be read or is malformed, 3 the output could not be
written, 4 memory ran out.

Example:
  shunshu-cli verify syukujitsu.csv
)"},
}};

}  // namespace

const TCommandInfo* FindCommand(std::string_view Word) {
  for (const TCommandInfo& info : kCommands)
    if (info.Word == Word) return &info;
  return nullptr;
}

const TCommandInfo& InfoOf(TCommand Command) {
  for (const TCommandInfo& info : kCommands)
    if (info.Command == Command) return info;
  return kCommands[0];  // unreachable for the commands in the table
}

}  // namespace cli::detail
