// The transfer stream of every case equals the recorded stream byte for
// byte (fixtures/transfer_streams.txt, written by capture_streams).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/link/support/stream_cases.h"

namespace panset {
namespace testing_support {
namespace {

// Reads the whole file in binary mode, so no line-end translation changes the fixture bytes before
// they are unescaped.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TransferStreamFixture, EveryCaseEqualsTheRecordedStream) {
    std::vector<std::pair<std::string, std::string>> recorded;
    ASSERT_TRUE(readStreamFixture(readFile(PANSET_STREAM_FIXTURE), recorded));
    // Lookup by "PROGRAM name". The size check below counts the list read from the file, not this
    // map, so an extra or missing record fails before any stream is compared.
    std::map<std::string, std::string> byCase(recorded.begin(), recorded.end());

    const std::vector<StreamCase> cases = streamCases();
    ASSERT_EQ(recorded.size(), cases.size());
    for (const StreamCase& c : cases) {
        const std::string key = c.program + " " + c.name;
        SCOPED_TRACE(key);
        const auto found = byCase.find(key);
        ASSERT_NE(found, byCase.end());
        const std::string stream = transferStream(*c.profile, c.values, c.context);
        // Both sides are escaped so that a mismatch prints as readable text, one wire line per
        // text line, rather than raw control bytes.
        EXPECT_EQ(escapeStream(stream), escapeStream(found->second));
    }
}

TEST(TransferStreamFixture, EscapedTextGivesBackEveryByte) {
    std::string all;
    // Every byte value from 0 to 255 once, so the round trip covers printable bytes, the
    // backslash, the carriage return and the "\xHH" form.
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(unescapeStream(escapeStream(all)), all);
    // A carriage return becomes backslash, r and a text line break, and a backslash is doubled:
    // "A\rB\\" gives A, \r, newline, B, \\.
    EXPECT_EQ(escapeStream("A\rB\\"), "A\\r\nB\\\\");
}

}  // namespace
}  // namespace testing_support
}  // namespace panset
