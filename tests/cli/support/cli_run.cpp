#include "tests/cli/support/cli_run.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "cli/pansetctl.h"

namespace panset {
namespace testing_support {

CliRun runCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::runPansetctl(args, out, err);
    return {code, out.str(), err.str()};
}

CliRun runCliQuick(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    cli::RunSettings settings;
    settings.pauseDivisor = 20;
    settings.connectMs = 500;
    settings.transferMs = 1500;
    const int code = cli::runPansetctl(args, out, err, settings);
    return {code, out.str(), err.str()};
}

int indexOf(const ModelProfile& profile, PageId page, const std::string& name) {
    for (const SettingItem* item : profile.catalogue->pageItems(page)) {
        if (item->name == name) return item->valueIndex;
    }
    throw std::runtime_error("no item " + name);
}

CliDir::CliDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pansetctl-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = pattern;
}

CliDir::~CliDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::string CliDir::path(const std::string& name) const { return root_ + "/" + name; }

std::string CliDir::write(const std::string& name, const SettingValues& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path(name);
}

SettingValues CliDir::read(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return SettingValues(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
}  // namespace panset
