// shunshu-cli: see cli/Cli.h.
#include <cstdlib>
#include <exception>
#include <new>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Cli.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // The Windows C runtime opens stdout and stderr in text mode, which writes
  // each "\n" as "\r\n". Binary mode keeps the bytes what they are on Linux,
  // so the listing and the messages are the same on both.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::ios::sync_with_stdio(false);
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    cli::TCliEnv env;
    env.In = &std::cin;
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) env.SourceDateEpoch = epoch;
    const auto variable = [](const char* Name) {
      const char* value = std::getenv(Name);
      return std::string_view(value ? value : "");
    };
    env.TextLang = cli::LangForLocale(variable("LC_ALL"), variable("LC_MESSAGES"),
                                      variable("LANG"), variable("LANGUAGE"));
    return cli::RunCli(args, std::cout, std::cerr, env);
  } catch (const std::bad_alloc&) {
    std::cerr << "shunshu-cli: out of memory\n";
    return cli::kExitNoMemory;
  } catch (const std::exception& e) {
    std::cerr << "shunshu-cli: " << e.what() << '\n';
    return cli::kExitUsage;
  }
}
