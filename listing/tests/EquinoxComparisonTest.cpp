#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "listing/EquinoxComparison.h"
#include "calendar/Text.h"

namespace listing {
namespace {

std::string Listing(std::uint16_t Month, std::u16string_view Name) {
  TStringLines lines;
  lines.Add(u"left over from an earlier listing");
  BuildEquinoxComparison(Month, Name, lines);
  std::string text;
  for (const std::u16string& line : lines.Lines) text += calendar::ToUtf8(line) + '\n';
  return text;
}

std::string ReadFile(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  EXPECT_TRUE(in) << Path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The whole listings, byte for byte; the files were checked by hand against
// the marked years (March 2055, 2088, 2121; September 2074, 2107).
TEST(EquinoxComparison, WholeListings) {
  EXPECT_EQ(Listing(3, calendar::names::VernalEquinoxDay),
            ReadFile(LISTING_DATA_DIR "/march.txt"));
  EXPECT_EQ(Listing(9, calendar::names::AutumnalEquinoxDay),
            ReadFile(LISTING_DATA_DIR "/september.txt"));
}

TEST(EquinoxComparison, LinePieces) {
  EXPECT_EQ(ComparisonLine(1949, 21, 21), u"1949年 : 21日  21日  ");
  EXPECT_EQ(ComparisonLine(2055, 20, 21), u"2055年 : 20日  21日  Not");
}

TEST(EquinoxComparison, FindEquinoxDay) {
  using calendar::efNew;
  using calendar::efPrevious;
  EXPECT_EQ(FindEquinoxDay(efPrevious, 2055, 3, calendar::names::VernalEquinoxDay), 20);
  EXPECT_EQ(FindEquinoxDay(efNew, 2055, 3, calendar::names::VernalEquinoxDay), 21);
  EXPECT_EQ(FindEquinoxDay(efNew, 1979, 9, calendar::names::AutumnalEquinoxDay), 24);
  // No day 10..28 carries the name: 29.
  EXPECT_EQ(FindEquinoxDay(efNew, 2019, 3, calendar::names::AutumnalEquinoxDay), 29);
  // The comparison is exact: a prefix of the name is not the name.
  EXPECT_EQ(FindEquinoxDay(efNew, 2019, 3, u"春分"), 29);
}

// Records the calls a listing makes on its lines.
class TRecordingLines final : public TLines {
 public:
  void Clear() override { Calls += 'C'; }
  void BeginUpdate() override { Calls += 'B'; }
  void Add(std::u16string_view) override { Calls += 'A'; }
  void EndUpdate() override { Calls += 'E'; }
  std::string Calls;
};

TEST(EquinoxComparison, AddsBetweenBeginAndEndUpdate) {
  TRecordingLines lines;
  BuildEquinoxComparison(3, calendar::names::VernalEquinoxDay, lines);
  EXPECT_EQ(lines.Calls, "CB" + std::string(202, 'A') + "E");
}

// A month with no 10th..28th (13) throws on the first year; repainting resumes all the same.
TEST(EquinoxComparison, EndsUpdateWhenTheCalendarThrows) {
  TRecordingLines lines;
  EXPECT_THROW(BuildEquinoxComparison(13, calendar::names::VernalEquinoxDay, lines),
               calendar::EConvertError);
  EXPECT_EQ(lines.Calls, "CBE");
}

}  // namespace
}  // namespace listing
