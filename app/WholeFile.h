// Writing a file whole or not at all, and text for one-line messages.
#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QString>

// A file that cannot be written; what() is one line that names the file and
// the reason.
class EFileWrite : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file name or an argument as the system passes it: on Unix its bytes,
// which need not be UTF-8 (a file name from the command line is kept byte
// for byte); elsewhere its text.
#ifdef Q_OS_UNIX
using TNativeString = QByteArray;
#else
using TNativeString = QString;
#endif

// Native as text, for parsing: on Unix decoded as QFile::decodeName does, a
// byte that is no UTF-8 becoming U+FFFD.
QString NativeToText(const TNativeString& Native);

// Native for a one-line message, escaped as shunshu-cli escapes its own
// (messages::EscapeForMessage, uncut): on Unix from its bytes, so that a
// byte that is no UTF-8 shows as \xNN, as shunshu-cli shows it.
QString NativeForMessage(const TNativeString& Native);

// The mark in the name of the temporary file of WriteWholeFile, which is
// ".NAME.shunshu-XXXXXXXX" beside the file NAME (8 random letters and
// digits), with as much of NAME as lets the name fit the folder's limit
// (255 bytes on most file systems), cut before a whole UTF-8 character.
inline constexpr char kTemporaryMark[] = ".shunshu-";

// Writes Bytes to Path: the file appears whole, with Bytes, or Path is left
// as it was. The bytes go to a new file beside Path (see kTemporaryMark),
// made with O_EXCL, which is flushed to the disk and then renamed over
// Path, so a full disk or an error on the way leaves no file behind and
// replaces nothing. On Unix, SIGINT, SIGTERM or SIGHUP while the new file
// exists removes it and then ends the program as the signal would have
// (where the program left the signal's default action in place); only a
// signal that cannot be caught, SIGKILL, or a crash of the system leaves it
// behind. Once the file is in place, whole, such a signal, then or later,
// ends the program at once with status 0: its work is done. One call runs
// at a time.
//
// Path must name a regular file of its own, or nothing yet. Refused, with
// Path left as it is:
// - a symbolic link, whatever it points to (also none): renaming over it
//   would drop the link, and writing through it would let a link in a shared
//   folder aim the write at any file;
// - anything else that is not a regular file: a directory, FIFO, device or
//   socket;
// - a regular file with more than one hard link: replacing it would detach
//   it from its other names, and writing into it in place could leave it cut
//   short on an error;
// - a file that exists and cannot be written.
// A replaced file keeps its permission bits, setuid, setgid and sticky
// included (and, where the process may set them, its owner and group).
// Throws EFileWrite otherwise, with the name as NativeForMessage writes it.
void WriteWholeFile(const TNativeString& Path, const QByteArray& Bytes);

// Text for a one-line message, escaped as shunshu-cli escapes its own
// (messages::EscapeForMessage, uncut): each control character (C0, DEL,
// C1), each Unicode format character (general category Cf, such as U+200B,
// U+202E or U+FEFF) and the line and paragraph separators (U+2028, U+2029)
// are written as \xNN for each of their UTF-8 bytes; a surrogate without
// its partner shows as U+FFFD; the rest is kept.
QString EscapeForMessage(const QString& Text);
