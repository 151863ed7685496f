// The stand-ins' logs show each block the printer received on one line:
// printable bytes as they are, a carriage return as \r, others as \xNN.
#pragma once

#include <cstddef>
#include <string>

namespace panset {

std::string escapedBlock(const char* bytes, std::size_t count);
inline std::string escapedBlock(const std::string& block) {
    return escapedBlock(block.data(), block.size());
}

}  // namespace panset
