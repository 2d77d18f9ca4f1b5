// Preloaded into shunshu by export_signals.sh (LD_PRELOAD), to put the
// export's temporary file in the way of what it must withstand:
//   SHUNSHU_SHIM_PLANT=1   the first time the program opens a name that
//                          holds ".shunshu-", a file of 1 MiB of 'J' is made
//                          at that name first, as another program could
//   SHUNSHU_SHIM_SIGNAL=N  fsync of a regular file raises signal N first,
//                          while the temporary file is on the disk
//   SHUNSHU_SHIM_SIGNAL_PLACED=N
//                          fsync of a directory raises signal N first,
//                          once the file is renamed into place
//   SHUNSHU_SHIM_PAUSE=F   fsync of a regular file makes the file F, then
//                          waits up to 30 s, for a signal from outside
// The definitions of open and open64 below stand in for glibc's: neither
// may be a fortified inline or a redirect here.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TOpen = int (*)(const char*, int, ...);

bool planted = false;

void PlantFirst(const char* Path, TOpen RealOpen) {
  const char* plant = std::getenv("SHUNSHU_SHIM_PLANT");
  if (planted || !plant || std::strcmp(plant, "1") != 0 || !std::strstr(Path, ".shunshu-") ||
      !(std::strrchr(Path, '/') ? std::strrchr(Path, '/')[1] == '.' : Path[0] == '.'))
    return;
  planted = true;
  const int fd = RealOpen(Path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string junk(1 << 20, 'J');
  for (std::size_t done = 0; done < junk.size();) {
    const ssize_t n = ::write(fd, junk.data() + done, junk.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

int OpenThrough(const char* Name, const char* Path, int Flags, mode_t Mode) {
  const auto realOpen = reinterpret_cast<TOpen>(::dlsym(RTLD_NEXT, Name));
  if (!realOpen) {
    errno = ENOSYS;
    return -1;
  }
  if (Flags & O_CREAT) PlantFirst(Path, realOpen);
  return realOpen(Path, Flags, Mode);
}

}  // namespace

extern "C" {

int open(const char* Path, int Flags, ...) {
  mode_t mode = 0;
  if (Flags & (O_CREAT | O_TMPFILE)) {
    va_list rest;
    va_start(rest, Flags);
    mode = static_cast<mode_t>(va_arg(rest, int));
    va_end(rest);
  }
  return OpenThrough("open", Path, Flags, mode);
}

int open64(const char* Path, int Flags, ...) {
  mode_t mode = 0;
  if (Flags & (O_CREAT | O_TMPFILE)) {
    va_list rest;
    va_start(rest, Flags);
    mode = static_cast<mode_t>(va_arg(rest, int));
    va_end(rest);
  }
  return OpenThrough("open64", Path, Flags, mode);
}

int fsync(int Fd) {
  const auto realFsync = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat status {};
  if (const char* signal = std::getenv("SHUNSHU_SHIM_SIGNAL");
      signal && ::fstat(Fd, &status) == 0 && S_ISREG(status.st_mode))
    ::raise(std::atoi(signal));
  if (const char* signal = std::getenv("SHUNSHU_SHIM_SIGNAL_PLACED");
      signal && ::fstat(Fd, &status) == 0 && S_ISDIR(status.st_mode))
    ::raise(std::atoi(signal));
  if (const char* pause = std::getenv("SHUNSHU_SHIM_PAUSE");
      pause && ::fstat(Fd, &status) == 0 && S_ISREG(status.st_mode)) {
    const auto realOpen = reinterpret_cast<TOpen>(::dlsym(RTLD_NEXT, "open"));
    if (realOpen) ::close(realOpen(pause, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    for (int i = 0; i < 300; ++i) ::usleep(100'000);
  }
  return realFsync ? realFsync(Fd) : 0;
}

}  // extern "C"
