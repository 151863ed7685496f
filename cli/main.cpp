// pansetctl's entry point.
#ifdef _WIN32
#include <io.h>
// On Windows the POSIX name maps to _isatty, so the terminal test below compiles unchanged.
#define isatty _isatty
#else
#include <unistd.h>
#endif

#include <iostream>
#include <string>
#include <vector>

#include "cli/pansetctl.h"
#include "cli/stop_request.h"

int main(int argc, char** argv) {
    panset::cli::installStopHandlers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    panset::cli::RunSettings settings;
    // Descriptor 2 is standard error, where progress goes; a terminal there turns on the live
    // status line.
    settings.terminal = isatty(2) != 0;
    settings.outputGone = panset::cli::standardOutputGone;
    return panset::cli::runPansetctl(args, std::cout, std::cerr, settings);
}
