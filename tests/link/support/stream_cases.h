// The transfer streams kept as fixtures: every program at its defaults in
// every panel type, firmware level and model code that changes a line, and
// at varied value images (each emulation on each menu, page length in
// lines, bytes with no entry, pseudo-random images).
#pragma once

#include <string>
#include <vector>

#include "link/panel_language.h"
#include "link/transfer_stream.h"

namespace panset {
namespace testing_support {

struct StreamCase {
    std::string program;  // programStem
    std::string name;     // unique within the program
    const ModelProfile* profile;
    SettingValues values;
    TransferContext context;
};

std::vector<StreamCase> streamCases();

// Escaped text of a stream: printable bytes as they are, "\\" for a
// backslash, "\r" for a carriage return followed by a line break (so a
// fixture shows one wire line per text line), "\xHH" for other bytes.
std::string escapeStream(const std::string& stream);
// The bytes of an escaped text; line breaks of the text are ignored.
std::string unescapeStream(const std::string& text);

// Fixture file: for each case a line "== PROGRAM name", then either the
// escaped stream or "=> other-name" when the stream equals that of an
// earlier case of the same program.
std::string writeStreamFixture(const std::vector<StreamCase>& cases);
// Streams by "PROGRAM name"; false when the text is malformed.
bool readStreamFixture(const std::string& text,
                       std::vector<std::pair<std::string, std::string>>& streams);

}  // namespace testing_support
}  // namespace panset
