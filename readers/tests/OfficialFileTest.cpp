// The reader of the government's holiday list: the file as published, its
// other forms, and every way a file is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "readers/Cp932.h"
#include "readers/Readers.h"

namespace readers {
namespace {

using namespace std::chrono;

std::string Slurp(const std::string& Name) {
  std::ifstream in(std::string(READERS_TEST_DATA_DIR) + "/" + Name, std::ios::binary);
  EXPECT_TRUE(in) << Name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

calendar::TOfficialList Parse(std::string_view Text) {
  std::string error;
  const auto list = ParseOfficialFile("f", Text, error);
  EXPECT_TRUE(list) << error;
  return list ? *list : calendar::TOfficialList({{2000y / January / 1, "x"}});
}

TEST(OfficialFile, TheShiftJisFileAsDownloadedReadsAsItsUtf8Twin) {
  const calendar::TOfficialList sjis = Parse(Slurp("syukujitsu-1955-2026-sjis.csv"));
  const calendar::TOfficialList utf8 = Parse(Slurp("syukujitsu-1955-2026.csv"));
  EXPECT_TRUE(sjis == utf8);
  EXPECT_EQ(sjis.Days().size(), 1050u);
  EXPECT_EQ(sjis.Days().front(), (calendar::TOfficialDay{1955y / January / 1, "元日"}));
  EXPECT_EQ(sjis.Find(2019y / May / 1)->Name, "休日（祝日扱い）");
  EXPECT_EQ(sjis.Find(2019y / October / 14)->Name, "体育の日（スポーツの日）");
  EXPECT_EQ(sjis.YearCount(), 72);
  // Read a byte at a time, as a slow pipe gives it.
  TOfficialFileReader reader("f");
  for (const char c : Slurp("syukujitsu-1955-2026-sjis.csv")) ASSERT_TRUE(reader.Take({&c, 1}));
  const auto pieces = reader.Finish();
  ASSERT_TRUE(pieces) << reader.Error();
  EXPECT_TRUE(*pieces == sjis);
}

TEST(OfficialFile, EveryFormOfTheLinesReadsAlike) {
  const calendar::TOfficialList expected(
      {{2027y / January / 1, "元日"}, {2027y / January / 11, "成人の日"}});
  for (const std::string_view text : {
           "2027-01-01,元日\n2027-01-11,成人の日\n",                     // no header, LF
           "\xef\xbb\xbf" "date,name\r\n2027/1/1,元日\r\n2027/01/11,成人の日",  // BOM, CRLF
           "\n国民の祝日・休日月日,国民の祝日・休日名称\n\n 2027/1/1 , 元日 \n\t\n2027/1/11,成人の日\n",
           "\x93\xfa\x95\x74,\x96\xbc\x8f\xcc\r\n2027/1/1,\x8c\xb3\x93\xfa\r\n"
           "2027/1/11,\x90\xac\x90\x6c\x82\xcc\x93\xfa\r\n",              // Shift_JIS
       }) {
    EXPECT_TRUE(Parse(text) == expected) << text;
  }
}

TEST(OfficialFile, ShiftJisDecodesWithTheTable) {
  EXPECT_EQ(DecodeCp932("\x8c\xb3\x93\xfa"), "元日");
  EXPECT_EQ(DecodeCp932("\xb1\xdf"), "ｱﾟ");                 // half-width katakana
  EXPECT_EQ(DecodeCp932("\x87\x40\xed\x40"), "①纊");         // NEC and IBM extensions
  EXPECT_EQ(DecodeCp932("\x81\x5f"), "＼");
  EXPECT_FALSE(DecodeCp932("\x8c"));                        // a cut pair
  EXPECT_FALSE(DecodeCp932("\x8c\x20"));                    // no trail byte
  EXPECT_FALSE(DecodeCp932("\xf0\x40"));                    // user-defined: no character
  EXPECT_FALSE(DecodeCp932("\x80"));
  EXPECT_TRUE(IsUtf8("元日"));
  EXPECT_FALSE(IsUtf8("\xe0\x83\xa9"));                     // overlong
  EXPECT_FALSE(IsUtf8("\xed\xa0\x80"));                     // surrogate
}

struct TBadCase {
  std::string_view Text;
  std::string_view Message;
};

TEST(OfficialFile, EachBadFileGivesItsLineAndWhy) {
  const std::string longLine(kMostLineBytes + 1, 'x');
  const TBadCase cases[] = {
      {"date,name\n2027/1/1\n", "f:2: malformed line '2027/1/1': expected DATE,NAME"},
      {"2027/1/1,元日,x\n", "f:1: malformed line '2027/1/1,元日,x': expected DATE,NAME"},
      {"2027/2/30,x\n", "f:1: invalid date '2027/2/30': February 2027 has 28 days"},
      {"x,y\n2027-1-1,x\n", "f:2: malformed date '2027-1-1': expected YYYY-MM-DD, YYYY/MM/DD or YYYY/M/D"},
      {"1948/7/19,x\n", "f:1: date 1948-07-19 is before 1948-07-20, the law's first day"},
      {"10000/1/1,x\n", "f:1: invalid date '10000/1/1': the year is outside 1..9999"},
      {"2027/1/1,a\n2027/1/2,b\n2027-01-01,c\n",
       "f:3: the date 2027-01-01 is listed twice, first on line 1"},
      {"2027/1/1,\x8c\n", "f:1: the line is neither UTF-8 nor Shift_JIS: '2027/1/1,\\x8c'"},
      {"2027/1/1,  \r\n", "f:1: empty name for 2027-01-01"},
      {"2027/1/1,a\xe2\x80\xae" "b\n", "f:1: name 'a\\xe2\\x80\\xaeb' holds a control or format character"},
      {"国民の祝日・休日月日,国民の祝日・休日名称\r\n", "f:1: no holiday in the file: it is no holiday list"},
      {"", "f:1: no holiday in the file: it is no holiday list"},
      {"<!DOCTYPE html>\n<html>\n", "f:2: malformed line '<html>': expected DATE,NAME"},
  };
  for (const TBadCase& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseOfficialFile("f", c.Text, error)) << c.Text;
    EXPECT_EQ(error, c.Message) << c.Text;
  }
  std::string error;
  EXPECT_FALSE(ParseOfficialFile("f", "2027/1/1,a\n" + longLine, error));
  EXPECT_EQ(error.substr(0, 22), "f:2: line too long: 'x");
  EXPECT_FALSE(ParseOfficialFile("f", "2027/1/1," + std::string(kMostNameBytes + 1, 'n'), error));
  EXPECT_NE(error.find("is longer than 256 bytes"), std::string::npos) << error;
}

TEST(OfficialFile, ALargeFileStopsAtItsLimitAndAReadErrorIsNamed) {
  TOfficialFileReader reader("big");
  const std::string piece(1 << 16, '\n');
  bool going = true;
  for (std::size_t got = 0; going && got <= kMostOfficialBytes; got += piece.size())
    going = reader.Take(piece);
  EXPECT_FALSE(going);
  EXPECT_NE(reader.Error().find("big:"), std::string::npos);
  EXPECT_NE(reader.Error().find("it is no holiday list"), std::string::npos);
  std::optional<calendar::TOfficialList> list;
  const auto error = ReadOfficialFile(
      "disk", [](const std::string&, const TFileSink&) { return std::optional<std::string>("Input/output error"); },
      list);
  EXPECT_EQ(error, "cannot read the official list 'disk': Input/output error");
  EXPECT_EQ(ReadOfficialFile("/nonexistent/list.csv", ReadFilePieces, list),
            "cannot read the official list '/nonexistent/list.csv': no such file");
}

}  // namespace
}  // namespace readers
