// pansetctl audit: a fleet compared with golden settings, as a table, as
// JSON and as an HTML page that headless Chromium renders. Runs with the
// protocol's pauses cut (runCliQuick); the addresses 127.0.18.x are this
// file's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/cli/support/cli_run.h"
#include "tools/simprinters/tcp_print_server.h"

namespace panset {
namespace {

using testing::HasSubstr;
using testing_support::CliDir;
using testing_support::indexOf;
using testing_support::runCliQuick;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What headless Chromium makes of a page: its text after the scripts ran.
std::string renderedText(const std::string& page, const std::string& screenshot,
                         const CliDir& dir) {
    // A private profile directory inside the run's folder keeps Chromium off any shared profile.
    // The surrounding spaces separate the flags from the executable and from the option that
    // follows.
    const std::string flags =
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
        " --disable-background-networking --disable-component-update --disable-sync"
        " --user-data-dir=" +
        dir.path("chromium") + " ";
    const std::string url = "file://" + page;
    const std::string dom = dir.path("dom.html");
    // --dump-dom prints the serialized DOM after scripts ran. It goes to dom.html, and Chromium's
    // stderr is discarded.
    EXPECT_EQ(std::system((std::string(CHROMIUM_PATH) + flags + "--dump-dom " + url + " > " + dom +
                           " 2>/dev/null")
                              .c_str()),
              0);
    // A second run at 1100x1400 writes the screenshot, and its output is discarded.
    EXPECT_EQ(std::system((std::string(CHROMIUM_PATH) + flags +
                           "--window-size=1100,1400 --screenshot=" + screenshot + " " + url +
                           " >/dev/null 2>&1")
                              .c_str()),
              0);
    return slurp(dom);
}

TEST(PansetctlAudit, TableJsonAndPageAgreeOnAFleetThatDrifts) {
    const ModelProfile& a2 = profilePanseta2();
    const int lock = indexOf(a2, PageId::Config, "LOCK");
    const int font = indexOf(a2, PageId::Menu1, "FONT");
    CliDir dir;
    // The golden file holds the catalogue defaults, so an unchanged simulator matches it.
    const std::string golden = dir.write("golden.a2f", a2.catalogue->defaults());
    std::vector<std::unique_ptr<TcpPrintServer>> servers;
    std::vector<std::string> args{"audit", golden};
    for (int i = 0; i < 5; ++i) {
        TcpServerOptions options;
        options.address = "127.0.18." + std::to_string(i + 1);
        servers.push_back(std::make_unique<TcpPrintServer>(a2, SimulatorOptions{}, options));
        args.push_back("lan:" + options.address);
    }
    args.push_back("lan:127.0.18.9:1");  // nobody there
    servers[1]->withPrinter([&](PrinterSimulator& p) { return p.nvram()[lock] = 2; });
    servers[3]->withPrinter([&](PrinterSimulator& p) {
        p.nvram()[lock] = 1;
        return p.nvram()[font] = 6;
    });

    // Each format reuses the same fleet arguments with its own options appended.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = args;
        all.insert(all.end(), extra.begin(), extra.end());
        return runCliQuick(all);
    };
    const auto table = with({});
    EXPECT_EQ(table.code, 3) << table.err;  // the worst: a printer not reached
    EXPECT_THAT(table.out, HasSubstr("matches: 3\ndrifts: 2\nnot reached: 1\n"));
    // Each drift row shows golden then printer; here FONT is listed before LOCK.
    EXPECT_THAT(table.out, HasSubstr("lan:127.0.18.4 (golden / printer):\n"
                                     "  MENU1.FONT        COUR 10  OCR-B\n"
                                     "  CONFIG.LOCK       NONE     SETUP\n"));

    const auto json = with({"--format", "json"});
    const auto document = nlohmann::json::parse(json.out);
    EXPECT_EQ(document["summary"],
              nlohmann::json::parse(R"({"matches": 3, "drifts": 2, "not reached": 1})"));
    EXPECT_EQ(
        document["printers"][1]["items"],
        nlohmann::json::parse(R"([{"item": "CONFIG.LOCK", "golden": "NONE", "printer": "ALL"}])"));
    EXPECT_EQ(document["printers"][0]["result"], "matches");
    EXPECT_EQ(document["printers"][5]["result"], "unreachable");

    const std::string page = dir.path("audit.html");
    // With -o the report goes to the file, so stdout stays empty, and the exit code is the same as
    // the table's.
    const auto html = with({"--format", "html", "-o", page});
    EXPECT_EQ(html.code, 3) << html.err;
    EXPECT_EQ(html.out, "");
    const std::string screenshot = std::string(SCREENSHOT_DIR) + "/audit-report.png";
    const std::string text = renderedText(page, screenshot, dir);
    // The summary as the browser shows it, and every printer with its result.
    EXPECT_THAT(text, HasSubstr("<tr><td>matches</td><td>3</td></tr>"));
    EXPECT_THAT(text, HasSubstr("<tr><td>drifts</td><td>2</td></tr>"));
    EXPECT_THAT(text, HasSubstr("<tr><td>not reached</td><td>1</td></tr>"));
    // Five reached printers share this model and level; the unreachable one is not counted.
    EXPECT_THAT(text, HasSubstr("<tr><td>PANSETA2 level 0</td><td>5</td></tr>"));
    EXPECT_THAT(text, HasSubstr("<h3 id=\"lan:127.0.18.4\">lan:127.0.18.4</h3>"));
    EXPECT_THAT(text, HasSubstr("<td>MENU1.FONT</td><td>COUR 10</td><td>OCR-B</td>"));
    // Self-contained: nothing is fetched from elsewhere.
    EXPECT_THAT(slurp(page), testing::Not(HasSubstr("src=")));
    EXPECT_THAT(slurp(page), testing::Not(HasSubstr("href=\"http")));
    // More than 1000 bytes shows an actual image was written.
    EXPECT_GT(slurp(screenshot).size(), 1000u);
}

}  // namespace
}  // namespace panset
