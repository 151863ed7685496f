// The file system side of setting files, the working settings file and the
// trace log. No window is involved, so these run on their own in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "files/setting_file.h"

namespace panset {

// Opens an existing file for reading without sharing and reads at most
// `limit` bytes from offset 0.
ReadStatus readFileImage(const std::string& path, std::size_t limit,
                         std::vector<std::uint8_t>& bytes);

// writeFileImage and checkWriteTarget (files/file_io.h): a target that
// cannot be opened for writing (read-only, in use) is not replaced.

// Appends the bytes to the end of the file only when it already exists;
// opened with write sharing and closed again at once. Never creates it.
void appendToExistingFile(const std::string& path, const unsigned char* bytes, std::size_t count);

}  // namespace panset
