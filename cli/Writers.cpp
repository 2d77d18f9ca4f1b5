// The output writers.
#include "cli/CliInternal.h"

namespace cli::detail {

void AppendJsonString(std::string& Out, std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Out += '"';
  for (const char c : Text) {
    const auto b = static_cast<unsigned char>(c);
    switch (c) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default:
        if (b < 0x20) {
          Out += "\\u00";
          Out += kHex[b >> 4];
          Out += kHex[b & 0xf];
        } else {
          Out += c;
        }
    }
  }
  Out += '"';
}

void AppendCsvField(std::string& Out, std::string_view Text) {
  if (Text.find_first_of(",\"\r\n") == std::string_view::npos) {
    Out += Text;
    return;
  }
  Out += '"';
  for (const char c : Text) {
    if (c == '"') Out += '"';
    Out += c;
  }
  Out += '"';
}

}  // namespace cli::detail
