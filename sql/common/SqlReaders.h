// The one place the database extensions use the readers of the command line
// (readers/Readers.h): the official list's file, and the quoting of text in
// messages, so that both read and refuse as the other faces do.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calendar/OfficialList.h"

namespace sql {

// The official list in Contents (the bytes of the Cabinet Office's file);
// nothing, with Error set to "official:LINE: what is wrong", for a bad one.
std::optional<calendar::TOfficialList> ParseOfficialBytes(std::string_view Contents,
                                                          std::string& Error);

// Text for a message, escaped and in single quotes.
std::string QuoteText(std::string_view Text);

}  // namespace sql
