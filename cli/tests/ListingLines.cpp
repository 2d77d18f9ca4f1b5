// Prints the equinox comparison for month 3 or 9 straight from the listing
// library, in UTF-8, one line each: the reference the end-to-end tests hold
// shunshu-cli's listing against.
#include <cstdio>
#include <cstring>
#include <string>

#include "listing/EquinoxComparison.h"
#include "calendar/HolidayNames.h"
#include "calendar/Text.h"

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "3") != 0 && std::strcmp(argv[1], "9") != 0)) {
    std::fputs("usage: listing_lines 3|9\n", stderr);
    return 2;
  }
  const bool March = argv[1][0] == '3';
  listing::TStringLines Lines;
  listing::BuildEquinoxComparison(March ? 3 : 9,
                                  March ? calendar::names::VernalEquinoxDay
                                        : calendar::names::AutumnalEquinoxDay,
                                  Lines);
  for (const std::u16string& Line : Lines.Lines) {
    const std::string Utf8 = calendar::ToUtf8(Line) + "\n";
    std::fwrite(Utf8.data(), 1, Utf8.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
