// The help texts and the command table.
#include "cli/CliInternal.h"

namespace cli::detail {

const std::string_view kTopUsage =
    "usage: shunshu-cli listing|day|year|range [ARGS] [OPTIONS]  (shunshu-cli --help for more)";

const std::string_view kTopHelp =
    R"(usage: shunshu-cli COMMAND [ARGS] [OPTIONS]

Japan's national holidays, and the two sets of equinox formulas side by side.

Commands:
  listing MONTH    the 202 lines of the equinox comparison for 1949..2150
                   (MONTH: 3, 9, march or september)
  day [DATE]       the holiday on DATE (YYYY-MM-DD); no DATE means today in Japan
  year YEAR        every holiday of YEAR (1..9999)
  range FROM TO    every holiday from FROM to TO, both included

Options (where they apply):
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the names in text output (default: ja)
  --format text|csv|json   the output of year and range (default: text)
  -h, --help               show this help; after a command, that command's help
  --version                show the version

Exit status: 0 success (for day: a holiday), 1 day: no holiday,
2 bad usage or input (nothing is printed on stdout), 3 the output could not be written.
)";

namespace {

constexpr std::array<TCommandInfo, 4> kCommands{{
    {TCommand::Listing, "listing", opAstro, 1, 1, {"MONTH"},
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
    {TCommand::Day, "day", opFormula | opLang, 0, 1, {"DATE"},
     "usage: shunshu-cli day [DATE] [--formula new|previous] [--lang ja|en]",
     R"(usage: shunshu-cli day [DATE] [--formula new|previous] [--lang ja|en]

Prints one line: the date, a tab, and the holiday's name, or "no holiday".
DATE is YYYY-MM-DD, years 1..9999; without it, today's date in Japan (UTC+9),
whatever the machine's time zone.

Options:
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the name (default: ja)

Exit status: 0 a holiday, 1 no holiday, 2 bad usage or input.

Example:
  shunshu-cli day 2019-05-06 --lang en
)"},
    {TCommand::Year, "year", opFormula | opLang | opFormat, 1, 1, {"YEAR"},
     "usage: shunshu-cli year YEAR [--formula new|previous] [--lang ja|en] [--format text|csv|json]",
     R"(usage: shunshu-cli year YEAR [--formula new|previous] [--lang ja|en] [--format text|csv|json]

Prints every holiday of YEAR (1..9999) in date order, with substitute and
citizens' holidays.

Options:
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the names in text output (default: ja)
  --format text|csv|json   text: date TAB name, one holiday per line;
                           csv: header "date,name,name_en", then one row each;
                           json: an array of objects with date, name and name_en
                           (csv and json always carry both names)

If the formulas give no equinox day for YEAR, nothing is printed: the error
goes to stderr and the exit status is 2.

Example:
  shunshu-cli year 2019 --format csv
)"},
    {TCommand::Range, "range", opFormula | opLang | opFormat, 2, 2, {"FROM", "TO"},
     "usage: shunshu-cli range FROM TO [--formula new|previous] [--lang ja|en] [--format text|csv|json]",
     R"(usage: shunshu-cli range FROM TO [--formula new|previous] [--lang ja|en] [--format text|csv|json]

Prints every holiday from FROM to TO (YYYY-MM-DD, both included) in date
order, with substitute and citizens' holidays.

Options:
  --formula new|previous   the set of equinox formulas (default: new)
  --lang ja|en             the language of the names in text output (default: ja)
  --format text|csv|json   text: date TAB name, one holiday per line;
                           csv: header "date,name,name_en", then one row each;
                           json: an array of objects with date, name and name_en
                           (csv and json always carry both names)

The whole range is worked out before anything is printed: if the formulas
give no equinox day for some year of it, nothing is printed, the error goes
to stderr and the exit status is 2.

Example:
  shunshu-cli range 2019-04-27 2019-05-06 --lang en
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
  return kCommands[0];  // unreachable for the four commands in the table
}

// Text from the command line, quoted for a one-line message: control bytes
}  // namespace cli::detail
