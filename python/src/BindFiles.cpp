// The command line's readers of files, for shunshu: one reader, so that a
// file reads, and a bad one gives its message, alike in both.
#include <string>
#include <tuple>
#include <vector>

#include "Bind.h"
#include "readers/Readers.h"

namespace shunshu_py {

void BindFiles(py::module_& Module) {
  Module.def(
      "read_day_files",
      [](const std::vector<py::bytes>& Paths, const std::string& What) {
        std::vector<std::string> paths(Paths.begin(), Paths.end());
        std::vector<readers::TDaySpan> spans;
        std::optional<std::string> error;
        {
          py::gil_scoped_release released;
          error = readers::ReadDayFiles(paths, What, readers::ReadFilePieces, spans);
        }
        if (error) throw py::value_error(*error);
        std::vector<std::tuple<std::int64_t, std::int64_t>> result;
        result.reserve(spans.size());
        for (const readers::TDaySpan& span : spans)
          result.emplace_back(DayNumberOf(span.First), DayNumberOf(span.Last));
        return result;
      },
      py::arg("paths"), py::arg("what"),
      "The days of the files at Paths (file system names as bytes) as merged (first, last) day "
      "numbers in date order; What (\"closed\" or \"open\") names them in a message. A file "
      "that cannot be read or a bad line raises ValueError with the command line's message.");
}

}  // namespace shunshu_py
