// Reading the files that options name.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "cli/Cli.h"

namespace cli {

TFileText ReadFileText(const std::string& Path) {
  TFileText result;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(Path, error);
  if (status.type() == std::filesystem::file_type::not_found) {
    result.Error = "no such file";
    return result;
  }
  if (error) {
    result.Error = error.message();
    return result;
  }
  if (std::filesystem::is_directory(status)) {
    result.Error = "it is a directory";
    return result;
  }
  std::ifstream in(Path, std::ios::binary);
  if (!in) {
    result.Error = "it cannot be opened for reading";
    return result;
  }
  std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    result.Error = "it cannot be read";
    return result;
  }
  result.Contents = std::move(contents);
  return result;
}

}  // namespace cli
