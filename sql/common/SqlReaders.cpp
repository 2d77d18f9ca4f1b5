#include "sql/common/SqlReaders.h"

#include "readers/Readers.h"

namespace sql {

std::optional<calendar::TOfficialList> ParseOfficialBytes(std::string_view Contents,
                                                          std::string& Error) {
  return readers::ParseOfficialFile("official", Contents, Error);
}

std::string QuoteText(std::string_view Text) { return readers::Quote(Text); }

}  // namespace sql
