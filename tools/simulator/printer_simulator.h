// A printer that speaks the remote-panel language from an NVRAM of its own:
// what the programs are tried and tested with when there is no printer.
// One model per instance (its catalogue is the NVRAM layout), a panel type,
// a firmware code, and switches for the faults a real printer shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/panel_language.h"
#include "settings/profile.h"

namespace panset {

struct SimulatorOptions {
    std::string modelAnswer;  // 8 characters; empty: the profile's first answer
    PanelType panel = PanelType::Led;
    std::string firmwareCode = "01A";
    std::uint8_t separator = ' ';  // the byte after every answer cell
    // Faults.
    bool noAnswer = false;      // a receive gets nothing
    bool wrongModel = false;    // the model answer names another printer
    int refusedItem = -1;       // valueIndex answered with a text of no list
    std::size_t cutAnswer = 0;  // answers cut to this many bytes (0: whole)
    int loseAfterSends = -1;    // the connection is lost after this many sends
    bool stall = false;         // requests are never served
    // The valueIndex whose transfer line the printer never takes.
    int refusedTransferItem = -1;
};

class PrinterSimulator {
  public:
    PrinterSimulator(const ModelProfile& profile, SimulatorOptions options);

    // The host's bytes, as one send; false when the connection is lost.
    bool hostSend(const std::uint8_t* bytes, std::size_t count);
    bool hostSend(const std::string& bytes) {
        return hostSend(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    // What the printer has answered since the last receive; false when
    // nothing can be delivered (no-answer fault, lost connection).
    bool hostReceive(Bytes& answer);
    bool stalled() const { return options_.stall; }

    // The wake-up job and the end of a conversation, as the monitor sees them.
    void wake();
    void endConversation();

    SettingValues& nvram() { return nvram_; }
    const SettingValues& nvram() const { return nvram_; }
    PanelType panel() const { return options_.panel; }
    SimulatorOptions& options() { return options_; }
    const ModelProfile& profile() const { return profile_; }

    // The NVRAM as text, one "GROUP   ITEM    VALUE  " line per item.
    std::string dumpNvram() const;
    // Reads an NVRAM dump back; false when a line names no item or value.
    bool loadNvram(const std::string& dump);

    // What happened, for checks.
    std::vector<std::string> sends;         // every send as it arrived
    std::vector<std::string> refusedLines;  // transfer lines that could not be applied
    std::vector<int> appliedItems;          // valueIndex of every applied transfer line
    int saves = 0, defaults = 0, initials = 0, lists = 0, exits = 0, wakes = 0, ends = 0;
    bool online = false;

  private:
    void handleLine(const std::string& line);
    void applyTransferLine(const std::string& line);
    void answerQuery(const std::string& marker);
    void cell(const std::string& text);

    const ModelProfile& profile_;
    const SettingCatalogue& catalogue_;
    SimulatorOptions options_;
    SettingValues nvram_;
    SettingValues staged_;
    std::string pendingInput_;
    Bytes answer_;
    WireGroup group_ = WireGroup::Menu1;
    bool lost_ = false;
    int sendCount_ = 0;
};

}  // namespace panset
