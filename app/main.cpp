// Start-up: the application object, the main form (its creation fills the
// label), then the message loop until the window closes. With
// --export-chart the program writes the equinox chart instead, without a
// display; other arguments are checked even without one (see CommandLine.h).
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Unit1.h"

int main(int argc, char* argv[]) {
  const bool offscreen =
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && StartsOffscreen(argc, argv);
  if (offscreen) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication Application(argc, argv);
  if (const std::optional<int> status =
          RunCommandLine(NativeArguments(argc, argv, Application.arguments())))
    return *status;
  if (offscreen) return NoDisplay();
  TForm1 Form1;
  Form1.show();
  return Application.exec();
}
