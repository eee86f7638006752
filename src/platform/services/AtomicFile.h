#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace deckstar {

// Small whole-file operations on the persistent storage. Every operation returns 0 on success
// or the errno of the step that failed, so callers can tell a missing file or a full disk from
// other failures without exceptions.
class AtomicFile {
public:
    // Points at which a write can be made to fail on purpose (tests of the failure paths).
    enum class Step { Write, Flush, Rename };
    using FaultHook = std::function<int(Step)>;

    // Replaces the file's content so that at any moment, a crash or a full disk included, the
    // path holds either the complete old content or the complete new one: the bytes go to a
    // temporary file in the same folder, which is flushed to disk, renamed over the path, and
    // the folder is synced so the rename itself is durable.
    static int Write(const std::string& path, std::string_view bytes, mode_t mode = 0600);
    // Like Write, but only when the path does not exist yet (EEXIST otherwise): the new file
    // appears complete or not at all, and never replaces one made meanwhile.
    static int Create(const std::string& path, std::string_view bytes, mode_t mode = 0600);
    static int Read(const std::string& path, std::string& bytes);
    // Removes the file and syncs its folder; a missing file gives ENOENT.
    static int Remove(const std::string& path);
    static bool Exists(const std::string& path);
    // Creates the folder and any missing parents with the given mode (existing ones are kept).
    static int MakeFolders(const std::string& path, mode_t mode = 0700);

    // True for the errors of storage that is full, read-only, gone or failing (ENOSPC, EDQUOT,
    // EROFS, EACCES, EPERM, ENOENT, EIO): expected in normal play and worth retrying later.
    // Other errors (a folder in place of a file, a path too long, no memory) point at
    // something wrong with the setup.
    static bool IsStorageError(int error);

    // Test seam: the hook is asked before each step of a write; a non-zero errno it returns
    // fails the write at that step as if the system call had failed. Empty by default.
    static void SetFaultHook(FaultHook hook);

private:
    static int Publish(const std::string& path, std::string_view bytes, mode_t mode, bool replace);
    static int SyncFolderOf(const std::string& path);
};

}  // namespace deckstar
