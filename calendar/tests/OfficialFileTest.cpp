// The reader of the government's holiday list: the file as published, its
// other forms, its edges, and every way a file is refused.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <string>

#include "calendar/OfficialList.h"
#include "calendar/internal/Cp932.h"
#include "calendar/internal/Lines.h"

namespace calendar {
namespace {

using namespace std::chrono;

// Binary mode keeps CR bytes and Shift_JIS pairs as they stand in the file. A file that does not
// open fails the expectation without stopping the test, and the result is then an empty string.
std::string Slurp(const std::string& Name) {
  std::ifstream in(std::string(CALENDAR_TEST_DATA_DIR) + "/" + Name, std::ios::binary);
  EXPECT_TRUE(in) << Name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// For texts that must read: a refusal becomes a test failure showing the reader's message, and the
// caller's next checks still run.
TOfficialList Read(std::string_view Text) {
  try {
    return ReadOfficialList(Text);
  } catch (const EOfficialListError& e) {
    ADD_FAILURE() << e.what();
    return TOfficialList({{2000y / January / 1, "x"}});
  }
}

// "LINE: message" for a refused text; "" when it reads.
std::string ErrorOf(std::string_view Text) {
  try {
    ReadOfficialList(Text);
    return "";
  } catch (const EOfficialListError& e) {
    EXPECT_EQ(e.what(), std::to_string(e.Line) + ": " + e.Message);
    return e.what();
  }
}

TEST(OfficialFile, TheShiftJisFileAsDownloadedReadsAsItsUtf8Twin) {
  const std::string bytes = Slurp("syukujitsu-1955-2026-sjis.csv");
  const TOfficialList sjis = Read(bytes);
  const TOfficialList utf8 = Read(Slurp("syukujitsu-1955-2026.csv"));
  EXPECT_TRUE(sjis == utf8);
  EXPECT_EQ(sjis.Days().size(), 1050u);
  EXPECT_EQ(sjis.Days().front(), (TOfficialDay{1955y / January / 1, "元日"}));
  EXPECT_EQ(sjis.Find(2019y / May / 1)->Name, "休日（祝日扱い）");
  EXPECT_EQ(sjis.Find(2019y / October / 14)->Name, "体育の日（スポーツの日）");
  // Both end years count: 2026 - 1955 + 1 = 72.
  EXPECT_EQ(sjis.YearCount(), 72);
  EXPECT_TRUE(ReadOfficialList(std::as_bytes(std::span(bytes.data(), bytes.size()))) == sjis);
  // Read a byte at a time, as a slow pipe gives it.
  TOfficialListReader reader;
  // Single bytes split each Shift_JIS pair and each CRLF across calls, so the reader has to carry
  // an unfinished line from one Take to the next.
  for (const char c : bytes) reader.Take({&c, 1});
  EXPECT_TRUE(reader.Finish() == sjis);
}

TEST(OfficialFile, EveryFormOfTheLinesReadsAlike) {
  const TOfficialList expected({{2027y / January / 1, "元日"}, {2027y / January / 11, "成人の日"}});
  // Each text is a whole file. The BOM is a literal of its own because a hex escape runs on
  // through hex digits: joined to "date", \xbf would swallow the d and the a.
  for (const std::string_view text : {
           "2027-01-01,元日\n2027-01-11,成人の日\n",  // no header, LF
           "\xef\xbb\xbf"
           "date,name\r\n2027/1/1,元日\r\n2027/01/11,成人の日",  // BOM, CRLF
           "\n国民の祝日・休日月日,国民の祝日・休日名称\n\n 2027/1/1 , 元日 "
           "\n\t\n2027/1/11,成人の日\n",
           "2027/1/1,\t元日\n2027/1/11\t,\t成人の日\t\n",  // tabs around the fields
           "\x93\xfa\x95\x74,\x96\xbc\x8f\xcc\r\n2027/1/1,\x8c\xb3\x93\xfa\r\n"
           "2027/1/11,\x90\xac\x90\x6c\x82\xcc\x93\xfa\r\n",  // Shift_JIS
           // as a spreadsheet saves it back: quoted fields, empty columns after the name
           "\"国民の祝日・休日月日\",\"国民の祝日・休日名称\",,\r\n\"2027/1/1\",\"元日\",,\r\n"
           " \"2027/1/11\" , \"成人の日\" ,\"\"\r\n",
       }) {
    EXPECT_TRUE(Read(text) == expected) << text;
  }
  // Inside quotes a comma is part of the name and a doubled quote stands for one, so the field
  // reads as a "b", c.
  EXPECT_EQ(Read("2027/1/1,\"a \"\"b\"\", c\"\n").Days()[0].Name, "a \"b\", c");
}

// A failed decode gives a result that tests false, not the part decoded so far.
TEST(OfficialFile, ShiftJisDecodesWithTheTable) {
  EXPECT_EQ(DecodeCp932("\x8c\xb3\x93\xfa"), "元日");
  EXPECT_EQ(DecodeCp932("\xb1\xdf"), "ｱﾟ");           // half-width katakana
  EXPECT_EQ(DecodeCp932("\x87\x40\xed\x40"), "①纊");  // NEC and IBM extensions
  // The expected character is the full-width U+FF3C, not the ASCII backslash it resembles.
  EXPECT_EQ(DecodeCp932("\x81\x5f"), "＼");
  // The first and last lead byte of each range, with their first and last trail byte.
  EXPECT_EQ(DecodeCp932("\x81\x40\x81\xfc"), "\u3000◯");
  EXPECT_EQ(DecodeCp932("\x9f\x42\x9f\xfc"), "檻滌");
  EXPECT_EQ(DecodeCp932("\xe0\x40"), "漾");
  EXPECT_EQ(DecodeCp932("\xfc\x40\xfc\x4b"), "髜黑");
  // 0x9f cannot begin a UTF-8 character, so this line reads only if the reader turns to Shift_JIS
  // for it.
  EXPECT_EQ(Read("2027/1/1,\x9f\x42\r\n").Days()[0].Name, "檻");
  EXPECT_FALSE(DecodeCp932("\x8c"));      // a cut pair
  EXPECT_FALSE(DecodeCp932("\x8c\x20"));  // no trail byte
  EXPECT_FALSE(DecodeCp932("\xf0\x40"));  // user-defined: no character
  EXPECT_FALSE(DecodeCp932("\x80"));
  EXPECT_FALSE(DecodeCp932("\xa0\x40"));  // between the ranges
  EXPECT_FALSE(DecodeCp932("\xfd\x40"));  // past them
}

TEST(OfficialFile, TheEdgesOfEachLimitAreAccepted) {
  // The law's first day itself; the day before, 1948/7/19, is among the refused cases below.
  EXPECT_EQ(Read("1948/7/20,元日\n").Days()[0].Date, 1948y / July / 20);
  const std::string name256(kMostOfficialNameBytes, 'n');
  EXPECT_EQ(Read("2027/1/1," + name256 + "\n").Days()[0].Name, name256);
  // A line of 4096 bytes, counted without its end, with LF and with CRLF.
  const std::string line = "2027/1/1,x" + std::string(kMostLineBytes - 10, ' ');
  // "2027/1/1,x" is 10 bytes, so the padding brings the line to exactly kMostLineBytes. The spaces
  // must be trimmed before the name is measured, or they would break the 256-byte limit on names.
  EXPECT_EQ(Read(line + "\n").Days().size(), 1u);
  // Here 4097 bytes stand before the LF, but the CR belongs to the line's end and is not counted.
  EXPECT_EQ(Read(line + "\r\n").Days().size(), 1u);
  EXPECT_EQ(Read(line + "\r\n2027/1/2,y\r\n").Days().size(), 2u);
  // One more space makes 4097 bytes without the CRLF. The expected message is built from the
  // line's first 256 bytes alone.
  EXPECT_EQ(ErrorOf(line + " \r\n"), "1: " + LongLineError(line.substr(0, 256)));
  // A file of exactly kMostOfficialBytes, read whole and in pieces.
  std::string big = "2027/1/1,x\n";
  // The padding is all LF, so the rest of the file is blank lines, which are skipped but still
  // numbered.
  big.resize(kMostOfficialBytes, '\n');
  EXPECT_EQ(Read(big).Days().size(), 1u);
  TOfficialListReader reader;
  // Pieces of 65536 bytes, 256 of them for 16777216, so the size limit has to be counted across
  // calls and not per piece.
  for (std::size_t at = 0; at < big.size(); at += 1 << 16)
    reader.Take(std::string_view(big).substr(at, 1 << 16));
  EXPECT_EQ(reader.Finish().Days().size(), 1u);
  big += '\n';
  // The first line has 10 bytes before its LF, so a file of kMostOfficialBytes holds
  // kMostOfficialBytes - 10 line ends. The LF added past the limit ends the next line, number
  // kMostOfficialBytes - 9.
  EXPECT_EQ(ErrorOf(big), std::to_string(kMostOfficialBytes - 9) +
                              ": the file goes on past 16777216 bytes: it is no holiday list");
}

// Message is the whole of what ErrorOf returns, line number included; Tag only labels a failure.
struct TBadCase {
  std::string_view Tag;
  std::string_view Text;
  std::string_view Message;
};

TEST(OfficialFile, EachBadFileGivesItsLineAndWhy) {
  const TBadCase cases[] = {
      {"one field", "date,name\n2027/1/1\n", "2: malformed line '2027/1/1': expected DATE,NAME"},
      {"three fields", "2027/1/1,元日,x\n",
       "1: malformed line '2027/1/1,元日,x': expected DATE,NAME"},
      {"a field after an empty one", "2027/1/1,元日,,x\n",
       "1: malformed line '2027/1/1,元日,,x': expected DATE,NAME"},
      {"no such day", "2027/2/30,x\n", "1: invalid date '2027/2/30': February 2027 has 28 days"},
      {"a short ISO date", "x,y\n2027-1-1,x\n",
       "2: malformed date '2027-1-1': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
      {"before the law", "1948/7/19,x\n",
       "1: date 1948-07-19 is before 1948-07-20, the law's first day"},
      {"after 9999", "10000/1/1,x\n", "1: invalid date '10000/1/1': the year is outside 1..9999"},
      {"a date twice", "2027/1/1,a\n2027/1/2,b\n2027-01-01,c\n",
       "3: the date 2027-01-01 is listed twice, first on line 1"},
      // Two dates twice: the first line that repeats one, not the first date.
      {"two dates twice", "2027/1/1,a\n2027/2/1,b\n2027/2/1,c\n2027/1/1,d\n",
       "3: the date 2027-02-01 is listed twice, first on line 2"},
      {"neither encoding", "2027/1/1,\x8c\n",
       "1: the line is neither UTF-8 nor Shift_JIS: '2027/1/1,\\x8c'"},
      {"an empty name", "2027/1/1,  \r\n", "1: empty name for 2027-01-01"},
      {"an empty quoted name", "2027/1/1,\"\"\r\n", "1: empty name for 2027-01-01"},
      {"a format character",
       "2027/1/1,a\xe2\x80\xae"
       "b\n",
       "1: name 'a\\xe2\\x80\\xaeb' holds a control or format character"},
      {"a header alone", "国民の祝日・休日月日,国民の祝日・休日名称\r\n",
       "1: no holiday in the file: it is no holiday list"},
      {"empty", "", "1: no holiday in the file: it is no holiday list"},
      {"a web page", "<!DOCTYPE html>\n<html>\n",
       "1: malformed line '<!DOCTYPE html>': expected DATE,NAME"},
      {"a quote not closed", "2027/1/1,\"元日\n",
       "1: malformed line '2027/1/1,\"元日': a quoted field is not closed"},
      {"text after a quote", "2027/1/1,\"元\"日\n",
       "1: malformed line '2027/1/1,\"元\"日': text after a quoted field"},
      // A first line is the header only if it is two fields with no digit.
      {"the header's CR alone", "date,name\r2027/1/1,元日\r\n",
       "1: the line holds a CR: the file's lines end in it, not in LF or CRLF"},
      {"CR line ends", "2027/1/1,元日\r2027/1/11,成人の日\r",
       "1: the line holds a CR: the file's lines end in it, not in LF or CRLF"},
      {"NEL line ends",
       "2027/1/1,元日\xc2\x85"
       "2027/1/11,成人の日",
       "1: the line holds a U+0085 NEXT LINE: the file's lines end in it, not in LF or CRLF"},
      {"LS line ends",
       "date,name\xe2\x80\xa8"
       "2027/1/1,元日",
       "1: the line holds a U+2028 LINE SEPARATOR: the file's lines end in it, not in LF or CRLF"},
      {"full-width digits", "２０２７/１/１,元日\n",
       "1: malformed date '２０２７/１/１': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
      {"columns swapped", "元日,2027/1/1\n", "1: malformed date '元日': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
      {"a header with three columns", "date,name,note\n2027/1/1,元日\n",
       "1: malformed line 'date,name,note': expected DATE,NAME"},
  };
  for (const TBadCase& c : cases) EXPECT_EQ(ErrorOf(c.Text), c.Message) << c.Tag;
  const std::string longLine(kMostLineBytes + 1, 'x');
  // The long line has no end at all here, and CRLF in the next check; it is refused either way.
  // The first 20 characters reach just past the opening quote, to the first x.
  EXPECT_EQ(ErrorOf("2027/1/1,a\n" + longLine).substr(0, 20), "2: line too long: 'x");
  EXPECT_EQ(ErrorOf("2027/1/1,a\r\n" + longLine + "\r\n").substr(0, 20), "2: line too long: 'x");
  // The line is only 266 bytes, well within the line limit, so the name's own limit refuses it.
  // The message quotes the first 64 bytes of the name.
  EXPECT_EQ(ErrorOf("2027/1/1," + std::string(kMostOfficialNameBytes + 1, 'n')),
            "1: name '" + std::string(64, 'n') + "...' is longer than 256 bytes");
  // A file of CR line ends longer than a line is still named for them.
  std::string crOnly;
  while (crOnly.size() <= kMostLineBytes) crOnly += "2027/1/1,元日\r";
  // Each entry is 16 bytes in UTF-8, so the loop stops at 257 entries, 4112 bytes without an LF.
  // That is also too long for a line, but the CR must be the reason given, since it tells the user
  // what to mend.
  EXPECT_EQ(ErrorOf(crOnly),
            "1: the line holds a CR: the file's lines end in it, not in LF or CRLF");
}

TEST(OfficialFile, AReaderThatHasThrownThrowsTheSameAgain) {
  TOfficialListReader reader;
  reader.Take("2027/1/1,a\n");
  EXPECT_THROW(reader.Take("2027/1/1,b\n1948/1/1,c\n"), EOfficialListError);
  try {
    // Finish must not return a list made of the lines read before the refusal.
    reader.Finish();
    ADD_FAILURE() << "no error";
  } catch (const EOfficialListError& e) {
    EXPECT_EQ(e.Line, 3u);
  }
}

TEST(OfficialList, ANameThatIsNotUtf8IsRefusedNamingItsDay) {
  // In turn: a continuation byte at the start, an overlong form (U+00E9 in three bytes), the
  // surrogate U+D800, and a character cut after its lead byte. The middle two have well-shaped
  // lead and continuation bytes, so checking the shape alone would let them in.
  for (const std::string_view name : {"\x8c\xb3", "\xe0\x83\xa9", "\xed\xa0\x80", "a\xc3"}) {
    try {
      // Built directly, without the reader, so there is no line to name: the error is
      // std::invalid_argument and gives the date instead.
      TOfficialList({{2027y / January / 1, std::string(name)}});
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "the name for 2027-01-01 is not UTF-8");
    }
  }
  // A four-byte character is valid UTF-8 and must be accepted.
  EXPECT_EQ(TOfficialList({{2027y / January / 1, "元日 \U0001F5FE"}}).Days().size(), 1u);
}

}  // namespace
}  // namespace calendar
