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

// Writes Bytes to Path: the file appears whole, with Bytes, or Path is left
// as it was. The bytes go to a new file beside Path, which is flushed to the
// disk and then renamed over Path, so a full disk or an error on the way
// leaves no file behind and replaces nothing.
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
// A replaced file keeps its permission bits (and, where the process may set
// them, its owner and group). Throws EFileWrite otherwise.
void WriteWholeFile(const QString& Path, const QByteArray& Bytes);

// Text for a one-line message, escaped as shunshu-cli escapes its own
// (messages::EscapeForMessage, uncut): each control character (C0, DEL,
// C1), each Unicode format character (general category Cf, such as U+200B,
// U+202E or U+FEFF) and the line and paragraph separators (U+2028, U+2029)
// are written as \xNN for each of their UTF-8 bytes, and so is a surrogate
// without its partner; the rest is kept.
QString EscapeForMessage(const QString& Text);
