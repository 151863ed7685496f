// Writing a file image on the platform's file system: a new name claimed
// exclusively, or an existing file replaced whole without ever being left
// half written. file_io_posix.cpp and file_io_win.cpp implement it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/setting_file.h"

namespace panset {

// Writes the whole image. CreateNew claims a new name and removes it again
// when the image cannot be written whole. Replace writes a temporary file in
// the target's folder and puts it in place of the target only once the whole
// image is in it and flushed, so an existing file is never left truncated; a
// target that must not be replaced (see checkWriteTarget) is not touched.
// `reason`, when given, receives why a write did not happen (empty when the
// platform has nothing to add to the status).
WriteStatus writeFileImage(const std::string& path, const std::vector<std::uint8_t>& image,
                           WriteMode mode, std::string* reason = nullptr);

// Whether an image could be written to `path` now without writing anything:
// its folder exists and takes new files, and a file already there may be
// replaced. False with the reason otherwise.
bool checkWriteTarget(const std::string& path, std::string& reason);

}  // namespace panset
