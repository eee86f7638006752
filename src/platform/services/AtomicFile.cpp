/*
 * Publishes, reads and removes whole files through POSIX calls, passing errno values back. Write
 * and Create share Publish, which fills a temporary file, flushes it and then gives it the final
 * name by rename or link. Publish and Remove both end by syncing the folder, since a changed name
 * is stored there and not in the file.
 */
#include "platform/services/AtomicFile.h"

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deckstar {

namespace {

// One hook serves the whole process and has no lock, so set it while no other thread is writing.
AtomicFile::FaultHook& Hook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

int Fault(AtomicFile::Step step) { return Hook() ? Hook()(step) : 0; }

// "save" gives ".", "/save" gives "/" and "/data/save" gives "/data".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take fewer bytes than offered: if 4 of 10 are accepted, the loop goes round
        // again with the other 6.
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

}  // namespace

void AtomicFile::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

// Runs after the name has changed, so an error from here does not mean that the file is still as
// it was.
int AtomicFile::SyncFolderOf(const std::string& path) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    // Some file systems cannot sync a folder; the rename has still happened.
    if (error == EINVAL || error == EROFS) error = 0;
    return error;
}

int AtomicFile::Write(const std::string& path, std::string_view bytes, mode_t mode) {
    return Publish(path, bytes, mode, true);
}

int AtomicFile::Create(const std::string& path, std::string_view bytes, mode_t mode) {
    return Publish(path, bytes, mode, false);
}

// The first error is kept and turns the later steps into no-ops, but the descriptor is closed on
// every path.
int AtomicFile::Publish(const std::string& path, std::string_view bytes, mode_t mode, bool replace) {
    // The temporary name sits beside the target because rename and link cannot cross file systems.
    // mkostemp overwrites the X's in place, hence the writable, null-terminated copy.
    std::string temp = path + ".tmp-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    temp.assign(name.data());

    int error = Fault(Step::Write);
    if (error == 0) error = WriteAll(fd, bytes);
    // fchmod sets the exact mode regardless of the umask, before the file appears under its final
    // name.
    if (error == 0 && ::fchmod(fd, mode) != 0) error = errno;
    if (error == 0) error = Fault(Step::Flush);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on incomplete content.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = Fault(Step::Rename);
    if (error == 0) {
        // link() refuses an existing target, which is what Create needs.
        const int moved = replace ? ::rename(temp.c_str(), path.c_str()) : ::link(temp.c_str(), path.c_str());
        if (moved != 0) error = errno;
    }
    // A successful rename has already used up the temporary name, but link leaves the file with
    // two names.
    if (error != 0 || !replace) ::unlink(temp.c_str());
    if (error != 0) return error;
    return SyncFolderOf(path);
}

int AtomicFile::Read(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // A failed read hands back no partial content. An empty file also leaves bytes empty, so only
    // the return value tells them apart.
    if (error != 0) bytes.clear();
    return error;
}

int AtomicFile::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return errno;
    return SyncFolderOf(path);
}

bool AtomicFile::IsStorageError(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EROFS:
        case EACCES:
        case EPERM:
        case ENOENT:
        case EIO:
            return true;
        default:
            return false;
    }
}

bool AtomicFile::Exists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link counts as existing, just as it
    // makes Create fail with EEXIST.
    return ::lstat(path.c_str(), &st) == 0;
}

int AtomicFile::MakeFolders(const std::string& path, mode_t mode) {
    if (path.empty()) return ENOENT;
    std::string partial;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // For "/a/b" the prefixes are "", "/a" and "/a/b", so parents are made before their
        // children.
        partial = path.substr(0, slash);
        start = slash + 1;
        if (partial.empty()) continue;  // the root
        if (::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) return errno;
    }
    // EEXIST is also what mkdir gives for a plain file, so the final check tells a folder, or a
    // link to one, from anything else.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace deckstar
