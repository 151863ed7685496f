// The file side of setting files, the working settings file and the trace
// log on a real file system: an existing file is never lost or truncated by
// a refused or failed save, and the trace log is only ever appended to.
#include <string>
#include <vector>

#include "files/file_io_win.h"
#include "support/files_driver.h"
#include "tools/driver/wine_test.h"

namespace {

using panset::ReadStatus;
using panset::WriteMode;
using panset::WriteStatus;

std::string g_folder;

std::string pathOf(const char* name) { return g_folder + "\\" + name; }

void writeRaw(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    if (!bytes.empty())
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

int filesInFolder() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((g_folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return count;
}

std::vector<std::uint8_t> image(std::size_t size, int seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    return bytes;
}

void readsAtMostOneFileLength() {
    std::vector<std::uint8_t> bytes;
    WCHECK(panset::readFileImage(pathOf("missing.a2f"), 137, bytes) == ReadStatus::NotOpened);

    const std::vector<std::uint8_t> longer = image(200, 1);
    writeRaw(pathOf("longer.a2f"), longer);
    WCHECK(panset::readFileImage(pathOf("longer.a2f"), 137, bytes) == ReadStatus::Read);
    WCHECK(bytes == std::vector<std::uint8_t>(longer.begin(), longer.begin() + 137));

    writeRaw(pathOf("empty.a2f"), {});
    WCHECK(panset::readFileImage(pathOf("empty.a2f"), 137, bytes) == ReadStatus::Read);
    WCHECK(bytes.empty());

    // Opened without sharing: a file another program writes to is not read.
    HANDLE holder = CreateFileA(pathOf("longer.a2f").c_str(), GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(holder != INVALID_HANDLE_VALUE);
    WCHECK(panset::readFileImage(pathOf("longer.a2f"), 137, bytes) == ReadStatus::NotOpened);
    CloseHandle(holder);
}

void createsNewFilesOnly() {
    const std::string name = pathOf("new.a2f");
    const std::vector<std::uint8_t> first = image(137, 2);
    WCHECK(panset::writeFileImage(name, first, WriteMode::CreateNew) == WriteStatus::Written);
    WCHECK(wtest::fileBytes(name) == first);

    WCHECK(panset::writeFileImage(name, image(137, 3), WriteMode::CreateNew) ==
           WriteStatus::Exists);
    WCHECK(wtest::fileBytes(name) == first);

    WCHECK(panset::writeFileImage(pathOf("no such folder\\x.a2f"), first, WriteMode::CreateNew) ==
           WriteStatus::CannotCreate);
}

void replacesWholeOrNotAtAll() {
    const std::string name = pathOf("kept.a2f");
    const std::vector<std::uint8_t> old = image(300, 4);
    const std::vector<std::uint8_t> next = image(137, 5);
    writeRaw(name, old);
    const int before = filesInFolder();

    WCHECK(panset::writeFileImage(name, next, WriteMode::Replace) == WriteStatus::Written);
    WCHECK(wtest::fileBytes(name) == next);  // exactly the image: the longer old file is gone
    WCHECK_EQ(filesInFolder(), before);      // no temporary file left behind

    // A read-only file stays as it was and read-only.
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY);
    WCHECK(panset::writeFileImage(name, old, WriteMode::Replace) == WriteStatus::CannotCreate);
    WCHECK(wtest::fileBytes(name) == next);
    WCHECK((GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_READONLY) != 0);
    WCHECK_EQ(filesInFolder(), before);
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A file another program holds open without sharing is not replaced.
    HANDLE holder = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(holder != INVALID_HANDLE_VALUE);
    WCHECK(panset::writeFileImage(name, old, WriteMode::Replace) == WriteStatus::CannotCreate);
    CloseHandle(holder);
    WCHECK(wtest::fileBytes(name) == next);
    WCHECK_EQ(filesInFolder(), before);

    // A folder of that name is no file to replace.
    CreateDirectoryA(pathOf("folder.a2f").c_str(), nullptr);
    WCHECK(panset::writeFileImage(pathOf("folder.a2f"), next, WriteMode::Replace) ==
           WriteStatus::CannotCreate);

    // Replace also creates a file that is not there yet (the working file).
    WCHECK(panset::writeFileImage(pathOf("tr51ace.ini"), next, WriteMode::Replace) ==
           WriteStatus::Written);
    WCHECK(wtest::fileBytes(pathOf("tr51ace.ini")) == next);
    WCHECK(panset::writeFileImage(pathOf("no such folder\\tr51ace.ini"), next,
                                  WriteMode::Replace) == WriteStatus::CannotCreate);
}

void appendsOnlyToAnExistingTraceLog() {
    const std::string log = pathOf("trace.log");
    const unsigned char first[] = {'A', 'B', '\r', 0, 0xff};
    const unsigned char second[] = {'C', 'D'};
    panset::appendToExistingFile(log, first, sizeof first);
    WCHECK(!wtest::fileExists(log));

    writeRaw(log, {});
    panset::appendToExistingFile(log, first, sizeof first);
    panset::appendToExistingFile(log, second, sizeof second);
    std::vector<std::uint8_t> expected(first, first + sizeof first);
    expected.insert(expected.end(), second, second + sizeof second);
    WCHECK(wtest::fileBytes(log) == expected);

    // Another writer that allows sharing does not stop the log.
    HANDLE sharing = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(sharing != INVALID_HANDLE_VALUE);
    panset::appendToExistingFile(log, second, sizeof second);
    CloseHandle(sharing);
    expected.insert(expected.end(), second, second + sizeof second);
    WCHECK(wtest::fileBytes(log) == expected);

    // A locked log is left alone.
    HANDLE locked = CreateFileA(log.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    WCHECK(locked != INVALID_HANDLE_VALUE);
    panset::appendToExistingFile(log, first, sizeof first);
    CloseHandle(locked);
    WCHECK(wtest::fileBytes(log) == expected);
}

}  // namespace

int main() {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    g_folder = std::string(temp) + "files_io_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(g_folder.c_str(), nullptr);

    readsAtMostOneFileLength();
    createsNewFilesOnly();
    replacesWholeOrNotAtAll();
    appendsOnlyToAnExistingTraceLog();
    return wtest::finish();
}
