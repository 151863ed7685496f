// Paths are held in 260-byte buffers, terminator included: every path the
// programs compose is cut to fit.
#pragma once

#include <cstddef>
#include <string>

namespace panset {

constexpr std::size_t kPathLimit = 260;

// `base` + `tail`, cut so that the result fits kPathLimit with its terminator.
std::string appendBounded(const std::string& base, const std::string& tail);

// `folder` + "\" + `name`, cut the same way.
std::string pathInFolder(const std::string& folder, const std::string& name);

}  // namespace panset
