// Writes the transfer-stream fixture of tests/link: the stream of every case
// of stream_cases.cpp as the code builds it now. Run once to record the
// streams; the fixture test then holds every later build to them.
#include <fstream>
#include <iostream>

#include "tests/link/support/stream_cases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: capture_streams FIXTURE\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << panset::testing_support::writeStreamFixture(panset::testing_support::streamCases());
    return out ? 0 : 1;
}
