// The program's command line. Without arguments it opens the window;
//   shunshu --export-chart MONTH FILE [--size WIDTHxHEIGHT]
// writes the equinox chart of MONTH (3, 9, march or september) to FILE, as
// SVG or PNG by its extension, without a display; --help (or -h) and
// --version print the usage and the version.
#pragma once

#include <optional>

#include <QList>
#include <QStringList>

#include "app/WholeFile.h"

// True when the application object must start on the offscreen platform:
// Argv asks for the chart export, the help or the version, which need no
// display, or there is no display (on X11 and Wayland systems: neither
// DISPLAY nor WAYLAND_DISPLAY is set) and no -platform among the arguments,
// so that bad arguments and the want of a display get a message instead of
// Qt's abort.
// Call it before the application object exists.
bool StartsOffscreen(int Argc, char** Argv);

// The message, and the exit status 1, when the arguments ask for the window
// but the program started offscreen for want of a display.
int NoDisplay();

// The arguments that Qt left, without the program name, as the system
// passed them: on Unix the bytes of Argv, from which the application object
// has taken Qt's own options (Argc and Argv as it left them); elsewhere
// QtArguments, the application's arguments().
QList<TNativeString> NativeArguments(int Argc, char** Argv, const QStringList& QtArguments);

// Runs the arguments that Qt left (without the program name). Returns the
// exit status when they are a complete command: 0 once the chart is written
// or the help or the version printed on stdout, 2 with one line on stderr
// for a bad month, size, extension or file, or any other argument. Returns
// nothing when there are none: open the window. The file is the argument
// as the system gave it, byte for byte, and the messages quote arguments
// as NativeForMessage writes them.
std::optional<int> RunCommandLine(const QList<TNativeString>& Arguments);
