// The readers' files: a file that cannot be read, or is no regular file, is
// named with why; a line of a day file counts without its line end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "readers/Readers.h"

namespace readers {
namespace {

TEST(ReadOfficialFile, AFileThatCannotBeReadIsNamedWithWhy) {
  std::optional<calendar::TOfficialList> list;
  EXPECT_EQ(ReadOfficialFile(
                "disk",
                [](const std::string&, const TFileSink&) {
                  return std::optional<std::string>("Input/output error");
                },
                list),
            "cannot read the official list 'disk': Input/output error");
  EXPECT_EQ(ReadOfficialFile("/nonexistent/list.csv", ReadFilePieces, list),
            "cannot read the official list '/nonexistent/list.csv': no such file");
#ifndef _WIN32  // no FIFOs, nor /dev/zero
  // A FIFO with no writer would block the reading for ever.
  const std::string fifo =
      (std::filesystem::temp_directory_path() / ("readers-fifo-" + std::to_string(::getpid())))
          .string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadOfficialFile(fifo, ReadFilePieces, list),
            "cannot read the official list '" + fifo + "': it is a FIFO, not a regular file");
  std::vector<TDaySpan> spans;
  const std::string paths[] = {fifo};
  EXPECT_EQ(ReadDayFiles(paths, "closed", ReadFilePieces, spans),
            "cannot read the closed file '" + fifo + "': it is a FIFO, not a regular file");
  std::filesystem::remove(fifo);
  // A device is read, as far as the reader's limits.
  EXPECT_EQ(ReadOfficialFile("/dev/zero", ReadFilePieces, list).value_or("").substr(0, 30),
            "/dev/zero:1: line too long: '\\");
#endif
  EXPECT_FALSE(list);
}

TEST(ReadOfficialFile, ABadListGivesFileLineAndWhy) {
  std::optional<calendar::TOfficialList> list;
  const auto give = [](std::string_view Text) {
    return [Text](const std::string&, const TFileSink& Sink) {
      Sink(Text);
      return std::optional<std::string>();
    };
  };
  EXPECT_EQ(ReadOfficialFile("f.csv", give("2027/1/1,a\n1948/7/19,b\n"), list),
            "f.csv:2: date 1948-07-19 is before 1948-07-20, the law's first day");
  EXPECT_EQ(ReadOfficialFile("f.csv", give("date,name\n"), list),
            "f.csv:1: no holiday in the file: it is no holiday list");
  EXPECT_EQ(ReadOfficialFile("f.csv", give("2027/1/1,a\r\n"), list), std::nullopt);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Days().size(), 1u);
}

TEST(DayFile, ALineCountsWithoutItsEnd) {
  const std::string line = "2027-01-01" + std::string(kMostLineBytes - 10, ' ');
  std::string error;
  for (const std::string_view end : {"\n", "\r\n"}) {
    const auto spans = ParseDayFile("f", line + std::string(end) + "2027-01-02\n", error);
    ASSERT_TRUE(spans) << error;
    EXPECT_EQ(spans->size(), 2u);
  }
  EXPECT_FALSE(ParseDayFile("f", line + " \r\n", error));
  EXPECT_EQ(error.substr(0, 23), "f:1: line too long: '20");
}

}  // namespace
}  // namespace readers
