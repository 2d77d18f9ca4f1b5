/*
 * Forwards to the calendar's list reader and the readers' quoting, turning the list reader's
 * exception into an empty result and a message that starts with "official:".
 */
#include "sql/common/SqlReaders.h"

#include "readers/Readers.h"

namespace sql {

std::optional<calendar::TOfficialList> ParseOfficialBytes(std::string_view Contents,
                                                          std::string& Error) {
  try {
    return calendar::ReadOfficialList(Contents);
  } catch (const calendar::EOfficialListError& E) {
    Error = std::string("official:") + E.what();
  }
  return std::nullopt;
}

std::string QuoteText(std::string_view Text) { return readers::Quote(Text); }

}  // namespace sql
