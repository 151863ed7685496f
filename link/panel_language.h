// The printer's remote-panel language: the eight-byte tokens, the query
// blocks of a read and the decoding of the printer's answer (the transfer
// stream of a write is in link/transfer_stream.h). Pure functions of the profile, the catalogue and
// the values, so every build's bytes can be checked without a printer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/catalogue.h"
#include "settings/profile.h"

namespace panset {

using Bytes = std::vector<std::uint8_t>;

// Tokens, sent as raw bytes without a terminating zero.
extern const std::string kStartToken;  // ESC "eONLINE"
extern const std::string kModelQuery;  // "?MODEL  \r"
extern const std::string kOptionQuery;
extern const std::string kVersionQuery;
extern const std::string kNvramQuery;
extern const std::string kExitToken;     // "EXIT   \r"
extern const std::string kDefaultToken;  // "DEFAULT\r"
extern const std::string kInitialToken;  // "INITIAL\r"
extern const std::string kListBlock;     // "LIST   \rEXIT   \r"
extern const std::string kSaveBlock;     // "SAVE   \rEXIT   \r"

// Marker cells of the answer: a query token without its carriage return.
extern const std::string kModelMarker;  // "?MODEL  "
extern const std::string kOptionMarker;
extern const std::string kVersionMarker;
extern const std::string kNvramMarker;
extern const std::string kLcdOption;  // "LCD     "

constexpr std::size_t kCellLength = 8;
constexpr std::size_t kCellStride = 9;  // a cell and its separator byte
constexpr std::size_t kReplyCapacity = 4096;
constexpr std::uint8_t kFormFeed = 12;

// The reads of a conversation, by the request code the conversation is
// started with: the start-up read asks for the model, options and firmware
// level as well; the others ask for the settings alone.
enum class ReadRequest : int { Reading = 1, AfterDefaulting = 3, StartUp = 7 };

// PANSET asks without options and ends its query blocks with "EXIT   \r",
// so its reads send no separate EXIT.
bool queriesEndWithExit(const ModelProfile& profile);

// The query block of a read; empty for a value outside the enumeration.
std::string queryBlock(const ModelProfile& profile, ReadRequest request);

// What a decoding changes besides ReadValues.
struct DecodeTarget {
    SettingValues& readValues;
    int& reportedModelCode;
    int& firmwareLevel;
    PanelType& panel;
};

// Called once per refused record, at the moment it is refused.
using RefusedItem = std::function<void(const SettingItem& item)>;

// Position of the first `marker` at or after `from`, or answer size.
std::size_t findMarker(const Bytes& answer, std::size_t from, const std::string& marker);

// Model check: returns the position where the option scan starts (the
// model answer cell) and whether the marker was found. ReportedModelCode is
// set only when the model answer is one of the profile's.
struct ModelCheck {
    bool markerFound;
    std::size_t position;
};
ModelCheck checkModel(const Bytes& answer, const ModelProfile& profile, int& reportedModelCode);

// Option scan from `from`: "LCD     " sets the panel type; a form feed
// ends the scan there. Returns the position where it stopped.
std::size_t scanOptions(const Bytes& answer, std::size_t from, PanelType& panel);

// Version scan from `from`: sets the firmware level. Returns the position
// of the marker (answer size when absent).
std::size_t scanVersion(const Bytes& answer, std::size_t from, const ModelProfile& profile,
                        int& firmwareLevel);

// Firmware level of a three-character version code.
int firmwareLevelOf(const ModelProfile& profile, const std::string& code);

// What a settings scan found of one item: no whole record, a record whose
// value was taken, or a whole record whose value is in no list.
enum class RecordSeen : std::uint8_t { None, Taken, Refused };

// Settings scan from `from`. Returns true when the "?NVRAM  " marker was
// seen (ReadValues then start from the defaults). `seen`, when given, is
// sized to the catalogue and tells per item what the answer held of it.
bool scanSettings(const Bytes& answer, std::size_t from, const SettingCatalogue& catalogue,
                  SettingValues& readValues, PanelType panel, const RefusedItem& refused,
                  std::vector<RecordSeen>* seen = nullptr);

// The whole decoding of a read. The start-up read runs the model check, the
// option scan (not in PANSET), the version scan and the settings scan, each
// from where the previous stopped; the other reads the settings scan alone.
struct DecodeResult {
    bool otherModel = false;  // start-up read: the answer names another model
    bool nvramSeen = false;
};
DecodeResult decodeAnswer(const Bytes& answer, ReadRequest request, const ModelProfile& profile,
                          int selectedModelCode, DecodeTarget target, const RefusedItem& refused);

// What an answer holds, judged with the profile of the model it names (a
// start-up answer) or of the read's own model: the markers, and the items
// with no whole record or with a value in no list. A complete answer holds
// the markers of its request and a whole record of every item.
struct AnswerContents {
    bool startUp = false;
    bool modelSeen = false;    // the model marker and a whole answer cell
    bool versionSeen = false;  // the version marker and a whole code
    bool nvramSeen = false;
    std::vector<const SettingItem*> missing;
    std::vector<const SettingItem*> refused;
    bool complete() const;
};
AnswerContents answerContents(const Bytes& answer, ReadRequest request,
                              const ModelProfile& profile);

}  // namespace panset
