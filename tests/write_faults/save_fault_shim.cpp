/*
 * Stands in front of the C library's file calls and makes chosen ones fail below one folder, to
 * imitate a read-only folder, a full disk, a failing sync or a failing rename. A wrapper asks
 * whether the armed fault applies to its path or descriptor; if so it sets errno and returns -1,
 * otherwise it calls the next definition of the same symbol. One fault kind, folder, byte budget
 * and hit counter serve the whole process. Nothing fails until vexa_fault_arm is called, and the
 * wrappers take effect only where the dynamic linker finds them before the C library's own
 * functions.
 */
#include "tests/write_faults/save_fault_shim.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Holds a single kind, so two faults cannot be active together. The checks read it before they
// look at the folder.
std::atomic<int> armed_kind{vexa_fault_none};
char folder[PATH_MAX];
// Length without trailing slashes. Zero, the state before the first arming, matches no path.
std::size_t folder_length = 0;
// Bytes that may still be written below the folder while the disk-full fault is armed.
std::atomic<long long> budget{0};
// Counts refused calls. A write that is merely cut short is not a hit.
std::atomic<long long> hits{0};

template <typename Function>
Function real(const char *name)
{
    // RTLD_NEXT searches the objects loaded after this one. A plain lookup could return the
    // wrapper itself, which would then call itself without end. Callers keep the result in a
    // function-local static, so the lookup runs once per wrapper.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool inside_folder(const char *path)
{
    // The character after the prefix must end the path or be a slash: with folder "/tmp/a",
    // "/tmp/a" and "/tmp/a/x" match and "/tmp/ab" does not. This compares text only; symbolic
    // links and ".." are not resolved.
    return path && folder_length > 0 && std::strncmp(path, folder, folder_length) == 0
           && (path[folder_length] == '/' || path[folder_length] == '\0');
}

// The absolute form of a path given relative to `dirfd`.
bool resolve(int dirfd, const char *path, char *out)
{
    // A false result counts as no hit, so the real call receives the odd argument and reports its
    // own error.
    if (!path)
        return false;
    // An absolute path ignores dirfd, as it does in the *at calls themselves.
    if (path[0] == '/') {
        std::snprintf(out, PATH_MAX, "%s", path);
        return true;
    }
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return false;
    } else {
        // The kernel shows the directory behind an open descriptor as a link in /proc/self/fd.
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        // readlink does not terminate its result, so one byte is kept free for the zero added
        // below.
        const ssize_t n = readlink(link, base, sizeof base - 1);
        if (n < 0)
            return false;
        base[n] = '\0';
    }
    std::snprintf(out, PATH_MAX, "%s/%s", base, path);
    return true;
}

bool path_hit(int kind, int dirfd, const char *path)
{
    if (armed_kind.load() != kind)
        return false;
    char absolute[PATH_MAX];
    return resolve(dirfd, path, absolute) && inside_folder(absolute);
}

// Finds the file's name from the descriptor at the time of the call, so files opened before arming
// are caught too. Pipes and sockets have link texts such as "pipe:[123]", which do not begin with
// an absolute folder. A deleted file keeps its old path with a suffix and still matches.
bool fd_hit(int kind, int fd)
{
    if (armed_kind.load() != kind)
        return false;
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n < 0)
        return false;
    target[n] = '\0';
    return inside_folder(target);
}

int fail(int error)
{
    ++hits;
    errno = error;
    return -1;
}

bool opens_for_writing(int flags)
{
    // O_TMPFILE contains the O_DIRECTORY bit, so all its bits are compared; testing for any common
    // bit would take a plain directory open for a write.
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// How much of a write of `count` bytes to `fd` may pass; -1 when it fails.
ssize_t allowed(int fd, std::size_t count)
{
    if (!fd_hit(vexa_fault_disk_full, fd))
        return static_cast<ssize_t>(count);
    // With a budget of 10, a first write of 6 is granted in full and leaves 4, a second write of 6
    // is cut to 4, and a third fails with ENOSPC. A budget of 0 fails the first write.
    const long long left = budget.load();
    if (left <= 0)
        return fail(ENOSPC);
    const long long granted = static_cast<long long>(count) < left ? static_cast<long long>(count) : left;
    budget -= granted;
    return static_cast<ssize_t>(granted);
}

mode_t mode_argument(int flags, va_list args)
{
    // The mode is read only when the flags say the caller passed one, because reading an absent
    // variadic argument is undefined. Otherwise 0 is handed on, which the real call ignores.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

} // namespace

extern "C" {

// The path should be absolute, since it is compared with absolute paths. The budget matters only
// to the disk-full fault.
void vexa_fault_arm(int kind, const char *path, long long byte_budget)
{
    // The old fault is switched off before folder, budget and counter change, and the new kind is
    // stored last, so a check that sees the new kind finds its settings in place.
    armed_kind = vexa_fault_none;
    std::snprintf(folder, sizeof folder, "%s", path);
    folder_length = std::strlen(folder);
    // Trailing slashes would break the test of the character after the prefix: "/tmp/x//" becomes
    // "/tmp/x". A lone "/" is kept.
    while (folder_length > 1 && folder[folder_length - 1] == '/')
        folder[--folder_length] = '\0';
    budget = byte_budget;
    hits = 0;
    armed_kind = kind;
}

void vexa_fault_disarm(void)
{
    // The hit counter is left alone, so it can still be read after disarming; the next arming
    // clears it.
    armed_kind = vexa_fault_none;
}

long long vexa_fault_hits(void)
{
    return hits.load();
}

// The function name also serves as the lookup text, so each expansion forwards to its own symbol
// and has its own static pointer. Opens for reading pass even below a read-only folder.
#define VEXA_OPEN_FAMILY(name, ...)                                                                            \
    int name(const char *path, int flags, ...)                                                                 \
    {                                                                                                          \
        va_list args;                                                                                          \
        va_start(args, flags);                                                                                 \
        const mode_t mode = mode_argument(flags, args);                                                        \
        va_end(args);                                                                                          \
        if (opens_for_writing(flags) && path_hit(vexa_fault_read_only, AT_FDCWD, path))                       \
            return fail(EACCES);                                                                               \
        static const auto next = real<int (*)(const char *, int, ...)>(#name);                                 \
        return next(path, flags, mode);                                                                        \
    }
// Programs built with large file support call the 64 variant, so both names have to be covered.
VEXA_OPEN_FAMILY(open)
VEXA_OPEN_FAMILY(open64)

#define VEXA_OPENAT_FAMILY(name)                                                                               \
    int name(int dirfd, const char *path, int flags, ...)                                                      \
    {                                                                                                          \
        va_list args;                                                                                          \
        va_start(args, flags);                                                                                 \
        const mode_t mode = mode_argument(flags, args);                                                        \
        va_end(args);                                                                                          \
        if (opens_for_writing(flags) && path_hit(vexa_fault_read_only, dirfd, path))                          \
            return fail(EACCES);                                                                               \
        static const auto next = real<int (*)(int, const char *, int, ...)>(#name);                            \
        return next(dirfd, path, flags, mode);                                                                 \
    }
VEXA_OPENAT_FAMILY(openat)
VEXA_OPENAT_FAMILY(openat64)

int creat(const char *path, mode_t mode)
{
    // creat has no flags to test because it always opens for writing.
    if (path_hit(vexa_fault_read_only, AT_FDCWD, path))
        return fail(EACCES);
    static const auto next = real<int (*)(const char *, mode_t)>("creat");
    return next(path, mode);
}

ssize_t write(int fd, const void *buffer, std::size_t count)
{
    // A grant smaller than the request becomes a short write. The caller sees the lower count, and
    // its attempt to write the rest meets ENOSPC.
    const ssize_t granted = allowed(fd, count);
    if (granted < 0)
        return granted;
    static const auto next = real<ssize_t (*)(int, const void *, std::size_t)>("write");
    return next(fd, buffer, static_cast<std::size_t>(granted));
}

ssize_t pwrite64(int fd, const void *buffer, std::size_t count, off64_t offset)
{
    const ssize_t granted = allowed(fd, count);
    if (granted < 0)
        return granted;
    static const auto next = real<ssize_t (*)(int, const void *, std::size_t, off64_t)>("pwrite64");
    return next(fd, buffer, static_cast<std::size_t>(granted), offset);
}

ssize_t pwrite(int fd, const void *buffer, std::size_t count, off_t offset)
{
    // The budget is charged in pwrite64; a check here as well would charge the same bytes twice.
    return pwrite64(fd, buffer, count, offset);
}

ssize_t writev(int fd, const struct iovec *vector, int count)
{
    if (fd_hit(vexa_fault_disk_full, fd)) {
        // Written one piece at a time, so the budget cuts it where it runs out.
        ssize_t total = 0;
        // Pieces of 4 and 8 bytes with a budget of 6 are written as 4 and 2, and the call returns
        // 6.
        for (int i = 0; i < count; ++i) {
            const ssize_t n = write(fd, vector[i].iov_base, vector[i].iov_len);
            // Bytes already written must be reported, so the error is returned only when nothing
            // got through.
            if (n < 0)
                return total > 0 ? total : n;
            total += n;
            // Going on after a short piece would put the next piece right behind it and lose the
            // bytes between.
            if (static_cast<std::size_t>(n) < vector[i].iov_len)
                break;
        }
        return total;
    }
    static const auto next = real<ssize_t (*)(int, const struct iovec *, int)>("writev");
    return next(fd, vector, count);
}

ssize_t copy_file_range(int in, off64_t *in_offset, int out, off64_t *out_offset, std::size_t length,
                        unsigned int flags)
{
    // Refused even while budget is left, because these bytes would not pass through the counting
    // in write. Only the target matters; copying out of the folder still works.
    if (fd_hit(vexa_fault_disk_full, out))
        return fail(ENOSPC);
    static const auto next =
        real<ssize_t (*)(int, off64_t *, int, off64_t *, std::size_t, unsigned int)>("copy_file_range");
    return next(in, in_offset, out, out_offset, length, flags);
}

ssize_t sendfile64(int out, int in, off64_t *offset, std::size_t count)
{
    // The target descriptor comes first here, the reverse of copy_file_range.
    if (fd_hit(vexa_fault_disk_full, out))
        return fail(ENOSPC);
    static const auto next = real<ssize_t (*)(int, int, off64_t *, std::size_t)>("sendfile64");
    return next(out, in, offset, count);
}

ssize_t sendfile(int out, int in, off_t *offset, std::size_t count)
{
    if (fd_hit(vexa_fault_disk_full, out))
        return fail(ENOSPC);
    static const auto next = real<ssize_t (*)(int, int, off_t *, std::size_t)>("sendfile");
    return next(out, in, offset, count);
}

int fsync(int fd)
{
    // Only the flush fails; the data written before it went through as usual.
    if (fd_hit(vexa_fault_sync, fd))
        return fail(EIO);
    static const auto next = real<int (*)(int)>("fsync");
    return next(fd);
}

int fdatasync(int fd)
{
    if (fd_hit(vexa_fault_sync, fd))
        return fail(EIO);
    static const auto next = real<int (*)(int)>("fdatasync");
    return next(fd);
}

// Putting a file in place, and everything a read-only folder forbids.
static bool placing_refused(int dirfd, const char *path, bool only_when_read_only)
{
    // True means errno and the hit counter are already set, so the caller just returns -1. The
    // flag is passed as true for sources, removals and new directories, which the rename fault
    // leaves alone.
    if (path_hit(vexa_fault_read_only, dirfd, path)) {
        ++hits;
        errno = EACCES;
        return true;
    }
    if (!only_when_read_only && path_hit(vexa_fault_rename, dirfd, path)) {
        ++hits;
        errno = EIO;
        return true;
    }
    return false;
}

int rename(const char *from, const char *to)
{
    // The target is checked for both faults, the source only for read-only, as moving a file out
    // also changes its folder. The || stops at the first refusal, so one call counts one hit even
    // when both paths lie inside.
    if (placing_refused(AT_FDCWD, to, false) || placing_refused(AT_FDCWD, from, true))
        return -1;
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    return next(from, to);
}

int renameat(int from_dir, const char *from, int to_dir, const char *to)
{
    if (placing_refused(to_dir, to, false) || placing_refused(from_dir, from, true))
        return -1;
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    return next(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char *from, int to_dir, const char *to, unsigned int flags)
{
    if (placing_refused(to_dir, to, false) || placing_refused(from_dir, from, true))
        return -1;
    static const auto next = real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    return next(from_dir, from, to_dir, to, flags);
}

int link(const char *from, const char *to)
{
    // The source is not checked because a new link leaves the source's folder unchanged.
    if (placing_refused(AT_FDCWD, to, false))
        return -1;
    static const auto next = real<int (*)(const char *, const char *)>("link");
    return next(from, to);
}

int linkat(int from_dir, const char *from, int to_dir, const char *to, int flags)
{
    if (placing_refused(to_dir, to, false))
        return -1;
    static const auto next = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return next(from_dir, from, to_dir, to, flags);
}

int unlink(const char *path)
{
    // Under the rename fault removal still works, so a temporary file can be cleaned up after the
    // failed rename.
    if (placing_refused(AT_FDCWD, path, true))
        return -1;
    static const auto next = real<int (*)(const char *)>("unlink");
    return next(path);
}

int unlinkat(int dirfd, const char *path, int flags)
{
    if (placing_refused(dirfd, path, true))
        return -1;
    static const auto next = real<int (*)(int, const char *, int)>("unlinkat");
    return next(dirfd, path, flags);
}

int mkdir(const char *path, mode_t mode)
{
    // Refused only by the read-only fault; the disk-full fault does not stop new directories.
    if (placing_refused(AT_FDCWD, path, true))
        return -1;
    static const auto next = real<int (*)(const char *, mode_t)>("mkdir");
    return next(path, mode);
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    if (placing_refused(dirfd, path, true))
        return -1;
    static const auto next = real<int (*)(int, const char *, mode_t)>("mkdirat");
    return next(dirfd, path, mode);
}

} // extern "C"
