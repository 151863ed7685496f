// An in-memory host for the setting file flows: a file system of named byte
// images, scripted dialog and question answers, and a record of what the
// flows showed and asked.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/setting_file.h"

namespace panset {

class MemoryHost : public SettingFileHost {
  public:
    // Scripted answers, taken in order; an empty queue cancels the dialog / answers No.
    std::deque<std::string> dialogAnswers;
    std::deque<bool> questionAnswers;

    std::map<std::string, std::vector<std::uint8_t>> files;
    std::set<std::string> readOnly;      // exist but cannot be replaced
    std::set<std::string> unreadable;    // open but the read call fails
    std::set<std::string> failWritesTo;  // the image cannot be written whole

    // What happened.
    std::vector<FileDialogRequest> dialogs;
    std::vector<bool> dialogWasSave;
    std::vector<std::string> errors;
    std::vector<std::string> questions;
    std::vector<bool> busyCalls;
    int collects = 0;
    int refreshes = 0;
    // Called by collectPage, as the visible page would store its selections.
    std::vector<std::pair<int, std::uint8_t>> pageSelections;
    SettingValues* pageTarget = nullptr;

    bool chooseFile(bool save, const FileDialogRequest& request, std::string& path) override;
    void setBusy(bool wait) override { busyCalls.push_back(wait); }
    void showError(const char* text) override { errors.emplace_back(text); }
    bool askYesNo(const char* text) override;
    void collectPage() override;
    void refreshPage() override { ++refreshes; }
    ReadStatus readFile(const std::string& path, std::size_t limit,
                        std::vector<std::uint8_t>& bytes) override;
    WriteStatus writeFile(const std::string& path, const std::vector<std::uint8_t>& image,
                          WriteMode mode) override;

    // The cursor is the arrow again after every wait (or was never changed).
    bool cursorBalanced() const;
};

}  // namespace panset
