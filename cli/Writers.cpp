// The output writers.
#include "cli/CliInternal.h"

namespace cli::detail {

void AppendJsonString(std::string& Out, std::string_view Text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Out += '"';
  for (const char C : Text) {
    const auto B = static_cast<unsigned char>(C);
    switch (C) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default:
        if (B < 0x20) {
          Out += "\\u00";
          Out += kHex[B >> 4];
          Out += kHex[B & 0xf];
        } else {
          Out += C;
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
  for (const char C : Text) {
    if (C == '"') Out += '"';
    Out += C;
  }
  Out += '"';
}

}  // namespace cli::detail
