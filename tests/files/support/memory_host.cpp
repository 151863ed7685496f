/*
 * Implements the scripted host. Every call first records what the flow showed or asked. It then
 * takes the next answer from the front of its queue, and an empty queue falls back to cancel or
 * No. Reads and writes work on the in-memory file map, checking the sets of failing paths in a
 * fixed order. cursorBalanced judges only the final busy call.
 */
#include "memory_host.h"

namespace panset {

bool MemoryHost::chooseFile(bool save, const FileDialogRequest& request, std::string& path) {
    dialogs.push_back(request);
    dialogWasSave.push_back(save);
    if (dialogAnswers.empty()) return false;
    path = dialogAnswers.front();
    dialogAnswers.pop_front();
    return true;
}

bool MemoryHost::askYesNo(const char* text) {
    questions.emplace_back(text);
    if (questionAnswers.empty()) return false;
    const bool yes = questionAnswers.front();
    questionAnswers.pop_front();
    return yes;
}

void MemoryHost::collectPage() {
    ++collects;
    if (pageTarget == nullptr) return;
    // Each recorded selection is written through at(), so an index past the target's size throws
    // std::out_of_range rather than growing the values.
    for (const auto& [index, value] : pageSelections) pageTarget->at(index) = value;
}

ReadStatus MemoryHost::readFile(const std::string& path, std::size_t limit,
                                std::vector<std::uint8_t>& bytes) {
    const auto found = files.find(path);
    if (found == files.end()) return ReadStatus::NotOpened;
    if (unreadable.count(path)) return ReadStatus::ReadFailed;
    // The read is cut to the limit: with a limit of 4 and a 10-byte image, only the first 4 bytes
    // are returned, still with Read.
    const std::size_t count = std::min(limit, found->second.size());
    bytes.assign(found->second.begin(), found->second.begin() + count);
    return ReadStatus::Read;
}

WriteStatus MemoryHost::writeFile(const std::string& path, const std::vector<std::uint8_t>& image,
                                  WriteMode mode) {
    const bool exists = files.count(path) != 0;
    // The check for an existing file comes first, so CreateNew on an existing read-only path
    // reports Exists, not CannotCreate.
    if (mode == WriteMode::CreateNew && exists) return WriteStatus::Exists;
    if (readOnly.count(path)) return WriteStatus::CannotCreate;
    if (failWritesTo.count(path)) return WriteStatus::WriteFailed;
    files[path] = image;
    return WriteStatus::Written;
}

bool MemoryHost::cursorBalanced() const {
    bool waiting = false;
    // Only the last call counts: {true, false, true} leaves the cursor waiting, and an empty
    // record counts as balanced.
    for (bool wait : busyCalls) waiting = wait;
    return !waiting;
}

}  // namespace panset
