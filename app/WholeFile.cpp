#include "app/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

#include "calendar/Text.h"
#include "messages/Escape.h"

namespace {

[[noreturn]] void Fail(const QString& Path, const QString& Reason) {
  throw EFileWrite(
      QStringLiteral("cannot write '%1': %2").arg(EscapeForMessage(Path), Reason).toStdString());
}

#ifdef Q_OS_UNIX

QString SystemError(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

// The checks on what Path names now; see WriteWholeFile. Returns true when
// Path exists, with Status filled in.
bool CheckTarget(const QString& Path, const QByteArray& Native, struct stat& Status) {
  if (::lstat(Native.constData(), &Status) != 0) {
    if (errno == ENOENT) return false;  // a missing folder shows when the file is made
    Fail(Path, SystemError(errno));
  }
  if (S_ISLNK(Status.st_mode))
    Fail(Path, QStringLiteral("it is a symbolic link, which is not followed; "
                              "name the file it points to"));
  if (S_ISDIR(Status.st_mode)) Fail(Path, QStringLiteral("it is a directory"));
  if (!S_ISREG(Status.st_mode))
    Fail(Path, QStringLiteral("it exists and is not a regular file"));
  if (Status.st_nlink > 1)
    Fail(Path, QStringLiteral("it has %1 hard links, and writing it would change or detach "
                              "the others; remove it first or name another file")
                   .arg(static_cast<qulonglong>(Status.st_nlink)));
  if (::access(Native.constData(), W_OK) != 0) Fail(Path, SystemError(errno));
  return true;
}

// Writes all of Bytes to Fd. Returns 0, or the error.
int WriteAll(int Fd, const QByteArray& Bytes) {
  const char* next = Bytes.constData();
  qsizetype left = Bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(Fd, next, static_cast<size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    next += written;
    left -= written;
  }
  return 0;
}

#endif

}  // namespace

#ifdef Q_OS_UNIX

void WriteWholeFile(const QString& Path, const QByteArray& Bytes) {
  const QByteArray native = QFile::encodeName(Path);
  struct stat target {};
  const bool replacing = CheckTarget(Path, native, target);

  const QFileInfo info(Path);
  const QByteArray folder = QFile::encodeName(info.path());
  const QByteArray stem = folder + "/." + QFile::encodeName(info.fileName()) + '.';
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = stem + QByteArray::number(QRandomGenerator::system()->generate(), 36);
    // The mode before the umask, as for any new file.
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) Fail(Path, SystemError(errno));
  }

  const auto abandon = [&](int Error) {
    ::close(fd);
    ::unlink(temporary.constData());
    Fail(Path, SystemError(Error));
  };
  if (replacing) {
    // The owner and group only where the process may give them; the
    // permission bits always.
    if (::fchown(fd, target.st_uid, target.st_gid) != 0 && errno != EPERM) abandon(errno);
    if (::fchmod(fd, target.st_mode & 07777) != 0) abandon(errno);
  }
  if (const int error = WriteAll(fd, Bytes)) abandon(error);
  if (::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    Fail(Path, SystemError(error));
  }
  // rename replaces the name, never what a link there points to: a link
  // made since the check above is replaced, not followed.
  if (::rename(temporary.constData(), native.constData()) != 0) {
    const int error = errno;
    ::unlink(temporary.constData());
    Fail(Path, SystemError(error));
  }
  // The new name on the disk too. The file is in place by now, so an error
  // here is not reported as a failure to write it.
  const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    ::fsync(directory);
    ::close(directory);
  }
}

#else

void WriteWholeFile(const QString& Path, const QByteArray& Bytes) {
  const QFileInfo info(Path);
  if (info.isSymLink())
    Fail(Path, QStringLiteral("it is a symbolic link, which is not followed; "
                              "name the file it points to"));
  if (info.isDir()) Fail(Path, QStringLiteral("it is a directory"));
  if (info.exists() && !info.isFile())
    Fail(Path, QStringLiteral("it exists and is not a regular file"));
  QSaveFile file(Path);
  if (!file.open(QIODevice::WriteOnly)) Fail(Path, file.errorString());
  // write() may only buffer: the error of a full disk shows in flush(), and
  // commit() would still rename the cut-short file into place.
  if (file.write(Bytes) != Bytes.size() || !file.flush()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    Fail(Path, reason);
  }
  if (!file.commit()) Fail(Path, file.errorString());
}

#endif

QString EscapeForMessage(const QString& Text) {
  const std::string escaped = messages::EscapeForMessage(calendar::ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(Text.utf16()),
                          static_cast<std::size_t>(Text.size()))));
  // The escaped text is valid UTF-8. Qt's UTF-8 decoder would drop a U+FEFF
  // at its start as a byte order mark: none reaches it, the escaping writes
  // that character \xef\xbb\xbf, and the decoder is told to keep one all the
  // same.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(escaped.data(), static_cast<qsizetype>(escaped.size())));
}
