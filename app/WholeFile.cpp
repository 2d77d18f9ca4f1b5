#include "app/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <atomic>
#include <climits>
#include <csignal>
#include <iterator>
#include <mutex>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

#include "calendar/Text.h"
#include "messages/Escape.h"

namespace {

// Escaped text, which is valid UTF-8, as a QString. Qt's UTF-8 decoder would
// drop a U+FEFF at its start as a byte order mark: none reaches it, the
// escaping writes that character \xef\xbb\xbf, and the decoder is told to
// keep one all the same.
QString FromEscaped(const std::string& Escaped) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(Escaped.data(), static_cast<qsizetype>(Escaped.size())));
}

[[noreturn]] void Fail(const TNativeString& Path, const QString& Reason) {
  throw EFileWrite(
      QStringLiteral("cannot write '%1': %2").arg(NativeForMessage(Path), Reason).toStdString());
}

#ifdef Q_OS_UNIX

QString SystemError(int Error) { return QString::fromLocal8Bit(std::strerror(Error)); }

// The checks on what Path names now; see WriteWholeFile. Returns true when
// Path exists, with Status filled in.
bool CheckTarget(const QByteArray& Path, struct stat& Status) {
  if (::lstat(Path.constData(), &Status) != 0) {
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
  if (::access(Path.constData(), W_OK) != 0) Fail(Path, SystemError(errno));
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

// The temporary file's name beside a file named Name, in a folder whose
// names hold at most NameMax bytes: ".NAME.shunshu-XXXXXXXX" (see
// kTemporaryMark), NAME cut at a character boundary where the whole would
// not fit.
QByteArray TemporaryName(const QByteArray& Name, long NameMax) {
  constexpr qsizetype kRandomLetters = 8;
  constexpr qsizetype kAdded = 1 + qsizetype{sizeof kTemporaryMark} - 1 + kRandomLetters;
  qsizetype keep = std::min<qsizetype>(Name.size(), std::max<qsizetype>(NameMax - kAdded, 0));
  // Back to the start of the character that the cut falls in.
  while (keep > 0 && keep < Name.size() && (static_cast<unsigned char>(Name[keep]) & 0xc0) == 0x80)
    --keep;
  QByteArray name = '.' + Name.left(keep) + kTemporaryMark;
  static constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  quint64 random = QRandomGenerator::system()->generate64();
  for (qsizetype i = 0; i < kRandomLetters; ++i, random /= 36) name += kLetters[random % 36];
  return name;
}

// The signals that end the program, and whose handler removes the
// temporary file first.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file that exists, or null; and whether a thread is making,
// renaming or removing it, with kEndingSignals blocked in that thread.
std::atomic<const char*> liveTemporary{nullptr};
std::atomic<bool> changing{false};
// Whether the last file is in place: renamed over its name, whole.
std::atomic<bool> placed{false};
static_assert(std::atomic<const char*>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

// Async-signal-safe: atomics, unlink, sigaction and raise only.
void RemoveTemporaryAndEnd(int Signal) {
  // A thread that is making, renaming or removing the file has the signal
  // blocked: a handler that finds it at work runs on another thread, and
  // waits for that one system call.
  while (changing.load()) {
  }
  // The file is whole and in place: what the program was asked to do is
  // done, and it ends as it would have, with status 0.
  if (placed.load()) ::_exit(0);
  if (const char* path = liveTemporary.exchange(nullptr)) ::unlink(path);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(Signal, &action, nullptr);
  // The signal is blocked while its handler runs: it comes again, with its
  // default action, as the handler returns.
  ::raise(Signal);
}

// While it lives, kEndingSignals run RemoveTemporaryAndEnd, each where the
// program left its default action in place: one it ignores or handles
// itself keeps that. Once the file is in place they go on running it, so
// that a signal between the rename and the program's end ends it with
// status 0.
class TRemoveOnSignals {
 public:
  TRemoveOnSignals() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      struct sigaction old {};
      if (::sigaction(kEndingSignals[i], nullptr, &old) != 0 || (old.sa_flags & SA_SIGINFO) ||
          old.sa_handler != SIG_DFL)
        continue;
      struct sigaction action {};
      action.sa_handler = RemoveTemporaryAndEnd;
      sigemptyset(&action.sa_mask);
      for (const int other : kEndingSignals) sigaddset(&action.sa_mask, other);
      Installed[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
    }
  }
  ~TRemoveOnSignals() {
    if (placed.load()) return;
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
      if (!Installed[i]) continue;
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      sigemptyset(&action.sa_mask);
      ::sigaction(kEndingSignals[i], &action, nullptr);
    }
  }
  TRemoveOnSignals(const TRemoveOnSignals&) = delete;
  TRemoveOnSignals& operator=(const TRemoveOnSignals&) = delete;

 private:
  bool Installed[std::size(kEndingSignals)] = {};
};

// Runs Change, a system call that makes, renames or removes the temporary
// file, and records the file that exists after it, with kEndingSignals held
// off in this thread: a handler on another thread waits for it. Returns
// Change's result, with errno as Change left it.
template <typename TChange>
int ChangeTemporary(TChange&& Change) {
  sigset_t ending, old;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  ::pthread_sigmask(SIG_BLOCK, &ending, &old);
  changing = true;
  const int result = Change();
  const int error = errno;
  changing = false;
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return result;
}

#endif

}  // namespace

#ifdef Q_OS_UNIX

QString NativeToText(const TNativeString& Native) { return QFile::decodeName(Native); }

QString NativeForMessage(const TNativeString& Native) {
  return FromEscaped(messages::EscapeForMessage(
      std::string_view(Native.constData(), static_cast<std::size_t>(Native.size()))));
}

void WriteWholeFile(const TNativeString& Path, const QByteArray& Bytes) {
  static std::mutex oneAtATime;
  const std::lock_guard<std::mutex> lock(oneAtATime);
  struct stat target {};
  const bool replacing = CheckTarget(Path, target);

  const qsizetype slash = Path.lastIndexOf('/');
  const QByteArray folder = slash < 0 ? QByteArray(".") : Path.left(slash + 1);
  const QByteArray prefix = slash < 0 ? QByteArray() : folder;
  errno = 0;
  long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
  if (nameMax <= 0) nameMax = NAME_MAX;

  placed = false;
  const TRemoveOnSignals removeOnSignals;
  QByteArray temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = prefix + TemporaryName(Path.mid(slash + 1), nameMax);
    fd = ChangeTemporary([&] {
      // The mode before the umask, as for any new file.
      const int made = ::open(temporary.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (made >= 0) liveTemporary = temporary.constData();
      return made;
    });
    if (fd < 0 && (errno != EEXIST || attempt == 100)) Fail(Path, SystemError(errno));
  }
  const auto remove = [&] {
    ChangeTemporary([&] {
      const int removed = ::unlink(temporary.constData());
      liveTemporary = nullptr;
      return removed;
    });
  };

  const auto abandon = [&](int Error) {
    ::close(fd);
    remove();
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
    remove();
    Fail(Path, SystemError(error));
  }
  // rename replaces the name, never what a link there points to: a link
  // made since the check above is replaced, not followed.
  const int renamed = ChangeTemporary([&] {
    const int result = ::rename(temporary.constData(), Path.constData());
    if (result == 0) {
      liveTemporary = nullptr;
      placed = true;
    }
    return result;
  });
  if (renamed != 0) {
    const int error = errno;
    remove();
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

QString NativeToText(const TNativeString& Native) { return Native; }

QString NativeForMessage(const TNativeString& Native) { return EscapeForMessage(Native); }

void WriteWholeFile(const TNativeString& Path, const QByteArray& Bytes) {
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
  return FromEscaped(messages::EscapeForMessage(calendar::ToUtf8(
      std::u16string_view(reinterpret_cast<const char16_t*>(Text.utf16()),
                          static_cast<std::size_t>(Text.size())))));
}
