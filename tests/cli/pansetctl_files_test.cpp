// pansetctl on setting files: show, diff and set, in-process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/pansetctl.h"
#include "cli/setting_views.h"
#include "tests/cli/support/cli_run.h"

namespace panset {
namespace {

using testing::HasSubstr;
using testing_support::CliDir;
using testing_support::indexOf;
using testing_support::runCli;

// Each test gets its own CliDir and the PANSETA2 profile.
class PansetctlFiles : public ::testing::Test {
  protected:
    const ModelProfile& a2 = profilePanseta2();
    CliDir dir;
};

TEST_F(PansetctlFiles, NewEmulationResetsItsMenuAndLaterChangesApplyAfterTheReset) {
    SettingValues values = a2.catalogue->defaults();
    const int font1 = indexOf(a2, PageId::Menu1, "FONT");
    const int font2 = indexOf(a2, PageId::Menu2, "FONT");
    const int lfCode1 = indexOf(a2, PageId::Menu1, "LF-CODE");
    // Both menus start with FONT 5, so a reset of MENU1 and an untouched MENU2 can be told apart
    // afterwards.
    values[font1] = 5;
    values[font2] = 5;
    const std::string file = dir.write("office.a2f", values);

    // The FONT change is given first but lands after the reset of MENU1.
    const auto run = runCli({"set", file, "MENU1.FONT=OCR-B", "MENU1.EMULATE=XL24E"});
    ASSERT_EQ(run.code, 0) << run.err;

    const SettingValues after = dir.read("office.a2f");
    // The rewritten file keeps the model's 137 bytes.
    ASSERT_EQ(after.size(), 137u);
    // Index 0 is the MENU1 EMULATE byte here: 1 is the value the test expects after
    // `EMULATE=XL24E`.
    EXPECT_EQ(after[0], 1);        // XL24E
    EXPECT_EQ(after[font1], 6);    // "OCR-B  " in the 18 fonts
    // LF-CODE was not named in the command, so its 0 comes from the reset that the emulation
    // change makes.
    EXPECT_EQ(after[lfCode1], 0);  // the XL24E reset: "LF ONLY"
    EXPECT_EQ(after[font2], 5);    // MENU2 is another menu
    // A value given as the panel spells it, blanks and all, is taken too.
    ASSERT_EQ(runCli({"set", file, "MENU2.PAGE LG=11.6 IN"}).code, 0);
    EXPECT_EQ(dir.read("office.a2f")[indexOf(a2, PageId::Menu2, "PAGE LG")], 10);
}

TEST_F(PansetctlFiles, AnyInvalidChangeLeavesTheFileAsItWas) {
    struct Case {
        std::vector<std::string> changes;
        std::string message;
    };
    const Case cases[] = {
        // DOWNLD1 exists under DPL24C+ only; the valid EMULATE change is not written either.
        {{"MENU1.EMULATE=XL24E", "MENU1.FONT=DOWNLD1"},
         "\"DOWNLD1\" is not a value of MENU1.FONT; allowed: COUR 10, PRSTG12"},
        {{"MENU1.EMULATE=XL24E", "NOSUCH=1"}, "unknown item \"NOSUCH\""},
        {{"FONT=OCR-B"}, "write MENU1.FONT or MENU2.FONT"},
        {{"MENU1.EMULATE"}, "\"MENU1.EMULATE\" is not ITEM=VALUE"},
        {{"CONFIG.TEAROFF=SOMETIMES"}, "allowed: AUTO, MANUAL"},
        // One item twice, however it is spelt, even with the same value.
        {{"TEAROFF=AUTO", "CONFIG.TEAROFF=MANUAL"},
         "CONFIG.TEAROFF is given twice: \"TEAROFF=AUTO\" and \"CONFIG.TEAROFF=MANUAL\""},
        {{"CONFIG.LOCK=ALL", "config.lock=ALL"}, "CONFIG.LOCK is given twice"},
        {{"MENU1.EMULATE=XL24E", "MENU1.FONT=COUR 10", "Menu1.Emulate=ESC/P2"},
         "MENU1.EMULATE is given twice"},
    };
    // Each case rewrites `keep.a2f` with the defaults, and every case expects it unchanged, so the
    // whole list of changes is checked before anything is written.
    const SettingValues values = a2.catalogue->defaults();
    for (const Case& c : cases) {
        const std::string file = dir.write("keep.a2f", values);
        std::vector<std::string> args{"set", file};
        args.insert(args.end(), c.changes.begin(), c.changes.end());
        const auto run = runCli(args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_EQ(dir.read("keep.a2f"), values) << c.message;
    }
}

TEST_F(PansetctlFiles, DisabledItemsStayAsThePagesLeaveThem) {
    // TEAR-EN follows TEAROFF: with the default MANUAL the page disables it.
    const std::string file = dir.write("tear.a2f", a2.catalogue->defaults());
    const int tearEn = indexOf(a2, PageId::Config, "TEAR-EN");
    // With TEAROFF at MANUAL the item cannot be set at all.
    const auto refused = runCli({"set", file, "TEAR-EN=4 SEC"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_THAT(refused.err, HasSubstr("CONFIG.TEAR-EN cannot be set"));
    // The order of changes matters: TEAR-EN given before TEAROFF=AUTO is still refused, and given
    // after it, it is accepted and stored as byte 3.
    ASSERT_EQ(runCli({"set", file, "TEAR-EN=4 SEC", "TEAROFF=AUTO"}).code, 2);
    ASSERT_EQ(runCli({"set", file, "TEAROFF=AUTO", "TEAR-EN=4 SEC"}).code, 0);
    EXPECT_EQ(dir.read("tear.a2f")[tearEn], 3);
}

TEST_F(PansetctlFiles, ShowAndDiffReadTheFileAsItsModelAndPanelType) {
    SettingValues values = a2.catalogue->defaults();
    const int amount = indexOf(a2, PageId::Adjust, "AMOUNT");
    values[amount] = 3;
    // The same model's bytes in two files: `.a2c` is read as an LCD panel and `.a2f` as LED, which
    // decides how ADJUST AMOUNT is named.
    const std::string lcd = dir.write("gap.a2c", values);
    values[amount] = 1;
    values[indexOf(a2, PageId::Config, "LOCK")] = 2;
    const std::string led = dir.write("manual.a2f", values);

    const auto shown = runCli({"show", lcd, "--format", "json"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const auto view = nlohmann::json::parse(shown.out);
    EXPECT_EQ(view["model"], "PANSETA2");
    EXPECT_EQ(view["panel"], "LCD");
    EXPECT_EQ(view["items"]["ADJUST"]["AMOUNT"], "GAP-3");
    EXPECT_EQ(view["items"]["MENU2"]["EMULATE"], "DPL24C+");
    // The CONFIG page of a PANSETA2 file shows 41 items in the JSON view.
    EXPECT_EQ(view["items"]["CONFIG"].size(), 41u);

    const auto diff = runCli({"diff", lcd, led});
    // diff exits 1 when the files differ and prints one row per differing item (page, item, left
    // value, right value); for identical files it exits 0 with empty output.
    EXPECT_EQ(diff.code, 1);
    EXPECT_EQ(diff.out,
              "ADJUST    AMOUNT   GAP-3    MANUAL\n"
              "CONFIG    LOCK     NONE     ALL\n");
    const auto same = runCli({"diff", led, led});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.out, "");
}

TEST_F(PansetctlFiles, InputErrorsEndWithStatusTwo) {
    const SettingValues values = a2.catalogue->defaults();
    // A truncated 100-byte file, a file whose extension names no model, and a PANSETB1 file that
    // is compared with a PANSETA2 file.
    dir.write("short.a2f", SettingValues(values.begin(), values.begin() + 100));
    dir.write("plain.bin", profilePansetb1().catalogue->defaults());
    dir.write("other.b1f", profilePansetb1().catalogue->defaults());
    const std::string shortFile = dir.path("short.a2f");
    const std::string plain = dir.path("plain.bin");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"show", shortFile}, "Failed to get the setting file"},
        {{"show", plain}, "the extension names no model; give --model"},
        {{"show", dir.path("missing.a2f")}, "not existing"},
        {{"diff", dir.write("b.a2f", values), "lan:127.0.12.250:99999"}, "port must be a number"},
        {{"diff", dir.path("other.b1f"), dir.write("a.a2f", values)}, "holds PANSETB1 settings"},
        {{"read", "printer:Office"}, "printer:NAME targets are for Windows"},
        {{"apply", dir.path("other.b1f"), "lan:127.0.12.250", "--jobs", "0"}, "--jobs"},
        {{"show", plain, "--model", "PANSETX"}, "unknown model \"PANSETX\""},
        {{"frobnicate"}, "A subcommand is required"},
    };
    // Every case, whether a file, target, option or subcommand error, must end with status 2 and
    // its message.
    for (const Case& c : cases) {
        const auto run = runCli(c.args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // With --model the same bytes are a TR5300 file.
    const auto model = runCli({"show", plain, "--model", "tr5300"});
    EXPECT_EQ(model.code, 0) << model.err;
    EXPECT_THAT(model.out, HasSubstr("CONFIG"));
}

TEST_F(PansetctlFiles, AFileThatCannotBeReadSaysWhy) {
    std::filesystem::create_directory(dir.path("folder.a2f"));
    const std::string plain = dir.write("plain.a2f", a2.catalogue->defaults());
    const std::string locked = dir.write("locked.a2f", a2.catalogue->defaults());
    // Not even its owner may read it; an unprivileged run shows it (root reads anything).
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Group and others keep only search permission on the folder, enough for the unprivileged run
    // to reach the files inside it by path.
    std::filesystem::permissions(dir.root(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {dir.path("missing.a2f"), "The setting file is not existing"},
        {dir.path("folder.a2f"), "folder.a2f is a folder"},
        {dir.path(std::string(300, 'n') + ".a2f"), "File name too long"},
        {plain + "/inside.a2f", "Not a directory"},
        {locked, "locked.a2f: Permission denied"},
    };
    for (const Case& c : cases) {
        const auto run = testing_support::runCliUnprivileged({"show", c.path});
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // Each case other than the missing file must not be reported as "not existing", so the
        // message matches the real error.
        if (c.message.find("not existing") == std::string::npos) {
            EXPECT_THAT(run.err, testing::Not(HasSubstr("not existing"))) << c.message;
        }
    }
}

TEST_F(PansetctlFiles, AFileOfAnotherSizeThanItsModelsIsRefusedAndKept) {
    const SettingValues a2Values = a2.catalogue->defaults();
    struct Case {
        std::string name;
        SettingValues bytes;
        std::string message;
    };
    // File size is checked against the model the extension names: 137 bytes in a `.c1f` file, 138
    // in a `.a2f` file, and 100 in a `.a2f` file are all refused.
    const Case cases[] = {
        // A PANSETA2 file renamed for the PANSET program.
        {"renamed.c1f", a2Values, "137 bytes, but a PANSET setting file has 88 bytes"},
        {"longer.a2f", profilePansetb2().catalogue->defaults(),
         "138 bytes, but a PANSETA2 setting file has 137 bytes"},
        {"short.a2f", SettingValues(a2Values.begin(), a2Values.begin() + 100),
         "(100 bytes, a PANSETA2 setting file has 137 bytes)"},
    };
    for (const Case& c : cases) {
        const std::string file = dir.write(c.name, c.bytes);
        const auto show = runCli({"show", file});
        EXPECT_EQ(show.code, 2) << c.name;
        EXPECT_THAT(show.err, HasSubstr(c.message));
        // A refused `show` prints nothing to stdout, and a refused `set` leaves the bytes exactly
        // as written.
        EXPECT_EQ(show.out, "");
        const auto set = runCli({"set", file, "CONFIG.LOCK=ALL"});
        EXPECT_EQ(set.code, 2) << c.name;
        EXPECT_THAT(set.err, HasSubstr(c.message));
        EXPECT_EQ(dir.read(c.name), c.bytes);
    }
}

TEST_F(PansetctlFiles, ValuesOutsideTheirListsAreShownAsInvalid) {
    const int lock = indexOf(a2, PageId::Config, "LOCK");
    SettingValues oneBad = a2.catalogue->defaults();
    oneBad[lock] = 200;
    struct Case {
        std::string name;
        SettingValues bytes;
        std::size_t invalid;
        std::string line;
        std::string message;
        std::string firstItem;
        int firstByte;
    };
    const Case cases[] = {
        {"blank.a2f", SettingValues(137, 0xFF), 137, "MENU1     EMULATE  INVALID (255)\n",
         "137 items hold values outside their option lists: MENU1.EMULATE (255), MENU1.FONT "
         "(255), MENU1.QUALITY (255), MENU1.PITCH (255), MENU1.LINE SP (255) and 132 more",
         "MENU1.EMULATE", 255},
        {"one.a2f", oneBad, 1, "CONFIG    LOCK     INVALID (200)\n",
         "1 item holds a value outside its option list: CONFIG.LOCK (200)\n", "CONFIG.LOCK", 200},
    };
    for (const Case& c : cases) {
        const std::string file = dir.write(c.name, c.bytes);
        const auto table = runCli({"show", file});
        // Out-of-list values still show, with INVALID and the byte in the table, but end with
        // status 1 instead of 0.
        EXPECT_EQ(table.code, 1) << c.name;
        EXPECT_THAT(table.out, HasSubstr(c.line));
        EXPECT_THAT(table.err, HasSubstr(c.message));

        const auto json = runCli({"show", file, "--format", "json"});
        EXPECT_EQ(json.code, 1) << c.name;
        const auto view = nlohmann::json::parse(json.out);
        EXPECT_EQ(view.value("valid", true), false);
        ASSERT_TRUE(view.contains("invalid"));
        ASSERT_EQ(view["invalid"].size(), c.invalid);
        EXPECT_EQ(view["invalid"][0]["item"], c.firstItem);
        EXPECT_EQ(view["invalid"][0]["byte"], c.firstByte);
        // In the JSON view an invalid item's value is null, and its byte is listed under
        // "invalid".
        EXPECT_TRUE(view["items"]["CONFIG"]["LOCK"].is_null());
    }
}

// Every model's defaults, and every emulation a menu can be set to, show
// as valid: a false alarm would make apply refuse good files.
TEST_F(PansetctlFiles, DefaultsAndEveryEmulationOfEveryModelAreValid) {
    for (const ModelProfile* profile : allProfiles()) {
        for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
            const std::string name = "defaults." + settingFileExtension(*profile, panel);
            const std::string file = dir.write(name, profile->catalogue->defaults());
            const auto shown = runCli({"show", file, "--format", "json"});
            EXPECT_EQ(shown.code, 0) << name << shown.err;
            EXPECT_EQ(nlohmann::json::parse(shown.out)["valid"], true) << name;
            for (const SettingItem& item : profile->catalogue->items()) {
                // Only items whose emulateIndex equals their valueIndex are tried; each option of
                // their first list is set in turn on the same file, so the checks build on one
                // another.
                if (item.emulateIndex != item.valueIndex) continue;
                for (const OptionText& option : *item.lists[0]) {
                    const std::string change = pageName(item.page) + "." + item.name + "=" + option;
                    ASSERT_EQ(runCli({"set", file, change}).code, 0) << name << " " << change;
                    const auto after = runCli({"show", file});
                    EXPECT_EQ(after.code, 0) << name << " " << change << "\n" << after.err;
                    EXPECT_THAT(after.out, testing::Not(HasSubstr("INVALID")));
                }
            }
        }
    }
}

}  // namespace
}  // namespace panset
