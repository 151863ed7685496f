/*
 * Win32 file access for setting images: reads capped at a byte limit, writes that either create a
 * new file or replace an existing one, a check of the target before replacing, and appends to a
 * file that already exists. FileHandle owns each CreateFileA handle, so every early return closes
 * it. Its close() result is checked, so a failing CloseHandle counts as a failed write. replace()
 * calls checkWriteTarget first, writes a temporary file in the target's folder, then moves it over
 * the target, deleting the temporary on every failure path.
 */
#include "files/file_io_win.h"

#include <windows.h>

namespace panset {

namespace {

// Owns one HANDLE and cannot be copied. INVALID_HANDLE_VALUE means there is nothing to close,
// which is also what a failed CreateFileA returns, so a failed open needs no special case.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { close(); }

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Returns true when there was nothing to close, otherwise CloseHandle's result. The handle is
    // marked invalid afterwards, so the destructor's later call does nothing.
    bool close() {
        if (!valid()) return true;
        const BOOL closed = CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

  private:
    HANDLE handle_;
};

// Makes a single WriteFile call and succeeds only when the byte count reported back equals the
// image size. The size is cast to DWORD, so the image must fit one.
bool writeWhole(HANDLE file, const std::vector<std::uint8_t>& image) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(image.size());
    if (!WriteFile(file, image.data(), size, &written, nullptr)) return false;
    return written == size;
}

// The folder of a path, used for the temporary file and the folder check. "a.pst" gives "."; "\x"
// gives "\"; "C:\x" gives "C:\", keeping the drive root as a root rather than "C:", which names
// the drive's current folder; "C:\d\x" gives "C:\d".
std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

// CREATE_NEW makes the existence test and the creation one step, so an existing file is reported
// as Exists and left untouched. Share mode 0 keeps other openers out while writing.
WriteStatus createNew(const std::string& path, const std::vector<std::uint8_t>& image) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                   ? WriteStatus::Exists
                   : WriteStatus::CannotCreate;
    }
    const bool written = writeWhole(file.get(), image);
    if (file.close() && written) return WriteStatus::Written;
    // This call created the file, so a partial image is removed rather than left behind.
    DeleteFileA(path.c_str());
    return WriteStatus::WriteFailed;
}

// The image goes to a temporary file first and is renamed over the target only after it is written
// and closed, so a failed write leaves the old file as it was.
WriteStatus replace(const std::string& path, const std::vector<std::uint8_t>& image,
                    std::string& reason) {
    if (!checkWriteTarget(path, reason)) return WriteStatus::CannotCreate;
    char temporary[MAX_PATH];
    // Unique number 0 makes GetTempFileNameA create the empty file itself, which is why each later
    // failure deletes it. Using the target's folder keeps the move on the same volume.
    if (GetTempFileNameA(folderOf(path).c_str(), "pst", 0, temporary) == 0)
        return WriteStatus::CannotCreate;
    // CREATE_ALWAYS opens and truncates the file GetTempFileNameA just created.
    FileHandle file(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        DeleteFileA(temporary);
        return WriteStatus::CannotCreate;
    }
    const bool written = writeWhole(file.get(), image);
    if (!file.close() || !written) {
        DeleteFileA(temporary);
        return WriteStatus::WriteFailed;
    }
    // MOVEFILE_WRITE_THROUGH returns only after the move has been flushed to disk.
    if (!MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary);
        return WriteStatus::CannotCreate;
    }
    return WriteStatus::Written;
}

}  // namespace

// bytes ends empty on every failure. One ReadFile of up to limit bytes, then the vector is cut to
// the count read: with limit 120, a 90-byte file gives 90 bytes and Read, and a 200-byte file
// gives its first 120.
ReadStatus readFileImage(const std::string& path, std::size_t limit,
                         std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return ReadStatus::NotOpened;
    bytes.resize(limit);
    DWORD read = 0;
    // With limit 0 the read is skipped, and an opened file yields Read with no bytes.
    if (limit > 0 &&
        !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(limit), &read, nullptr)) {
        bytes.clear();
        return ReadStatus::ReadFailed;
    }
    bytes.resize(read);
    return ReadStatus::Read;
}

WriteStatus writeFileImage(const std::string& path, const std::vector<std::uint8_t>& image,
                           WriteMode mode, std::string* reason) {
    std::string ignored;
    // A null reason is redirected to a local string, so replace() can always write its text.
    std::string& why = reason != nullptr ? *reason : ignored;
    why.clear();
    return mode == WriteMode::CreateNew ? createNew(path, image) : replace(path, image, why);
}

// An existing target may be replaced when it is a file that can be opened
// for writing now; the probe does not truncate it.
bool checkWriteTarget(const std::string& path, std::string& reason) {
    // The folder is checked first, so a missing folder is reported by name rather than as a failed
    // create.
    const std::string folder = folderOf(path);
    const DWORD folderAttributes = GetFileAttributesA(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
        !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        reason = "the folder " + folder + " does not exist";
        return false;
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A missing target, or any attribute lookup failure, passes here; a failure to create shows up
    // later as CannotCreate.
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // nothing there yet
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        reason = "a folder";
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        reason = "read-only";
        return false;
    }
    // Share mode 0 with OPEN_EXISTING fails while another process holds the file open. The probe
    // writes nothing and closes at scope end.
    FileHandle probe(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid()) {
        reason = "it cannot be opened for writing (in use or no permission)";
        return false;
    }
    return true;
}

// Every failure is silent: nothing is returned.
void appendToExistingFile(const std::string& path, const unsigned char* bytes, std::size_t count) {
    if (bytes == nullptr || count == 0) return;
    // FILE_SHARE_WRITE lets other writers keep the file open at the same time; OPEN_EXISTING means
    // a missing file stays missing.
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return;
    LARGE_INTEGER zero{};
    // Moves to the end before writing, so the block lands after the existing content.
    if (!SetFilePointerEx(file.get(), zero, nullptr, FILE_END)) return;
    DWORD written = 0;
    WriteFile(file.get(), bytes, static_cast<DWORD>(count), &written, nullptr);
}

}  // namespace panset
