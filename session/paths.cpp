/*
 * Joins path parts and cuts the result to at most 259 characters, leaving room for the terminator.
 */
#include "session/paths.h"

namespace panset {

std::string appendBounded(const std::string& base, const std::string& tail) {
    std::string result = base + tail;
    if (result.size() > kPathLimit - 1) result.resize(kPathLimit - 1);
    return result;
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    return appendBounded(folder, "\\" + name);
}

}  // namespace panset
