// The open, save, load and store flows against an in-memory host.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/setting_file.h"
#include "settings/profile.h"
#include "support/memory_host.h"

namespace panset {
namespace {

// The data folder every Flow's context names; working file paths in these tests are built from it.
const char kFolder[] = "C:\\Data";

// Gathers one profile, its value buffer, the file context and an in-memory host. Members are built
// in declaration order, so profile and values exist before context is built from them; moving
// context above them would hand it members not yet built.
struct Flow {
    explicit Flow(const ModelProfile& p, PanelType panel = PanelType::Led)
        : profile(p), values(p.catalogue->defaults()), context{profile, panel,
                                                               kFolder, p.defaultModelCode,
                                                               0,       values} {
        // The host's page collection writes its pageSelections into these values, standing in for
        // what the page shows.
        host.pageTarget = &values;
    }
    std::size_t length() const { return settingFileLength(profile); }
    // An image different from the defaults in every byte's low bit.
    std::vector<std::uint8_t> pattern(std::size_t size, int seed) const {
        std::vector<std::uint8_t> image(size);
        for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>((i + seed) % 3);
        return image;
    }
    const ModelProfile& profile;
    SettingValues values;
    SettingFileContext context;
    MemoryHost host;
};

// Runs once per profile with the LCD panel type, whose extension the saved name uses.
TEST(SettingFileFlows, SaveThenOpenGivesBackTheSameBytesInEveryBuild) {
    for (const ModelProfile* profile : allProfiles()) {
        SCOPED_TRACE(profile->programStem);
        Flow flow(*profile, PanelType::Lcd);
        const std::string name =
            std::string(kFolder) + "\\kept." + settingFileExtension(*profile, PanelType::Lcd);
        // What the page shows differs from the values until it is collected.
        flow.host.pageSelections = {{0, 1}, {static_cast<int>(flow.length()) - 1, 2}};
        // The host answers the next file dialog with this name.
        flow.host.dialogAnswers = {name};
        saveSettingFile(flow.host, flow.context);

        // The page is collected exactly once per save.
        ASSERT_EQ(flow.host.collects, 1);
        ASSERT_EQ(flow.host.files.count(name), 1u);
        const std::vector<std::uint8_t> saved = flow.host.files[name];
        EXPECT_EQ(saved.size(), flow.length());
        EXPECT_EQ(saved, flow.values);
        EXPECT_EQ(saved.front(), 1);
        EXPECT_EQ(saved.back(), 2);
        EXPECT_TRUE(flow.host.errors.empty());

        // Overwrites the values with a pattern, so the open can only pass by restoring the saved
        // bytes.
        flow.values = flow.pattern(flow.length(), 1);
        flow.host.dialogAnswers = {name};
        openSettingFile(flow.host, flow.context);
        EXPECT_EQ(flow.values, saved);
        // One refresh after a successful load.
        EXPECT_EQ(flow.host.refreshes, 1);
        EXPECT_TRUE(flow.host.errors.empty());
        EXPECT_TRUE(flow.host.cursorBalanced());
        // The host records every dialog shown: the save's, then the open's.
        ASSERT_EQ(flow.host.dialogs.size(), 2u);
        EXPECT_EQ(flow.host.dialogs[0].title, "Save");
        EXPECT_EQ(flow.host.dialogs[1].title, "OPEN");
    }
}

// Each case sets up the chosen file, answers the open dialog with its name and checks the message,
// whether the values changed and the refresh count.
TEST(SettingFileFlows, OpenOutcomes) {
    struct Case {
        const char* what;
        bool exists;
        bool unreadable;
        // Added to the file length and clamped at zero: with the 137-byte length, -1 gives 136,
        // +40 gives 177 and -1000 gives an empty file.
        int sizeFromLength;  // file size relative to the file length
        const char* error;   // nullptr: no message
        bool loads;
    };
    // A failing read call shows no message and loads nothing; a short or empty file shows the same
    // message as the length verdicts.
    const Case cases[] = {
        {"missing file", false, false, 0,
         "Failed to read the setting file. The setting file "
         "is not existing",
         false},
        {"read call fails", true, true, 0, nullptr, false},
        {"exact length", true, false, 0, nullptr, true},
        {"longer file loads its first bytes", true, false, 40, nullptr, true},
        {"one byte short", true, false, -1, "Failed to get the setting file", false},
        {"empty file", true, false, -1000, "Failed to get the setting file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow flow(profilePanseta2());
        const std::string name = "C:\\elsewhere\\values.txt";  // any extension is taken
        const long size = std::max(0L, static_cast<long>(flow.length()) + c.sizeFromLength);
        const std::vector<std::uint8_t> content = flow.pattern(static_cast<std::size_t>(size), 2);
        if (c.exists) flow.host.files[name] = content;
        if (c.unreadable) flow.host.unreadable.insert(name);
        const SettingValues before = flow.values;
        flow.host.dialogAnswers = {name};

        openSettingFile(flow.host, flow.context);

        if (c.error == nullptr) {
            EXPECT_TRUE(flow.host.errors.empty());
        } else {
            ASSERT_EQ(flow.host.errors.size(), 1u);
            EXPECT_EQ(flow.host.errors[0], c.error);
        }
        if (c.loads) {
            // A longer file loads only its first length bytes.
            EXPECT_EQ(flow.values, SettingValues(content.begin(), content.begin() + flow.length()));
            EXPECT_EQ(flow.host.refreshes, 1);
        } else {
            EXPECT_EQ(flow.values, before);
            EXPECT_EQ(flow.host.refreshes, 0);
        }
        EXPECT_TRUE(flow.host.cursorBalanced());
        // The busy calls happen whenever a name was given, even when the open then fails; the
        // cancelled-dialog test below expects none.
        EXPECT_FALSE(flow.host.busyCalls.empty());
    }
}

// With no dialog answers both dialogs count as cancelled: each is shown once, and nothing is read,
// written, reported or marked busy.
TEST(SettingFileFlows, CancelledDialogsChangeNothing) {
    Flow flow(profilePansetb2());
    const SettingValues before = flow.values;
    openSettingFile(flow.host, flow.context);
    saveSettingFile(flow.host, flow.context);
    EXPECT_EQ(flow.values, before);
    EXPECT_TRUE(flow.host.files.empty());
    EXPECT_TRUE(flow.host.errors.empty());
    EXPECT_TRUE(flow.host.busyCalls.empty());
    EXPECT_EQ(flow.host.dialogs.size(), 2u);
}

// The host answers the save dialog from dialogAnswers and the overwrite question from
// questionAnswers. Each case then checks the counts of dialogs and questions, the error and what
// each name holds at the end.
TEST(SettingFileFlows, SaveOverExistingAndUnwritableFiles) {
    const char kProhibited[] =
        "The current setting file is prohibited for overwriting.  \n\n Change the attribute of "
        "the file or select another file";
    struct Case {
        const char* what;
        bool exists;
        bool readOnly;
        bool writeFails;
        std::deque<std::string> dialogAnswers;
        std::deque<bool> questionAnswers;
        std::size_t dialogsShown;
        std::size_t questionsAsked;
        std::string error;
        bool written;
    };
    const std::string target = "C:\\Data\\old.a2f";
    const std::string other = "C:\\Data\\new.a2f";
    // Answering No to the overwrite question shows the dialog again. "No twice" gives three
    // dialogs and two questions; an answer to a name that does not exist asks nothing, as in "No,
    // then another name".
    const Case cases[] = {
        {"new file", false, false, false, {target}, {}, 1, 0, "", true},
        {"Yes replaces", true, false, false, {target}, {true}, 1, 1, "", true},
        {"No brings the dialog back, then cancel",
         true,
         false,
         false,
         {target},
         {false},
         2,
         1,
         "",
         false},
        {"No, then another name", true, false, false, {target, other}, {false}, 2, 1, "", false},
        {"No twice", true, false, false, {target, target}, {false, false}, 3, 2, "", false},
        {"Yes on a read-only file", true, true, false, {target}, {true}, 1, 1, kProhibited, false},
        {"cannot create a new file", false, true, false, {target}, {}, 1, 0, kProhibited, false},
        {"write fails on replace",
         true,
         false,
         true,
         {target},
         {true},
         1,
         1,
         "Failed to write the setting file. The setting file is not saved",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow flow(profilePanseta2());
        // The values and the old file come from different seeds, so the target's bytes show
        // whether the write happened.
        flow.values = flow.pattern(flow.length(), 1);
        const std::vector<std::uint8_t> old = flow.pattern(flow.length(), 2);
        if (c.exists) flow.host.files[target] = old;
        if (c.readOnly) flow.host.readOnly.insert(target);
        if (c.writeFails) flow.host.failWritesTo.insert(target);
        flow.host.dialogAnswers = c.dialogAnswers;
        flow.host.questionAnswers = c.questionAnswers;

        saveSettingFile(flow.host, flow.context);

        EXPECT_EQ(flow.host.dialogs.size(), c.dialogsShown);
        for (const FileDialogRequest& request : flow.host.dialogs) EXPECT_EQ(request.title, "Save");
        ASSERT_EQ(flow.host.questions.size(), c.questionsAsked);
        for (const std::string& question : flow.host.questions)
            EXPECT_EQ(question,
                      "The setting file of the specified name is already existing. Is it OK to "
                      "overwrite?");
        if (c.error.empty()) {
            EXPECT_TRUE(flow.host.errors.empty());
        } else {
            ASSERT_EQ(flow.host.errors.size(), 1u);
            EXPECT_EQ(flow.host.errors[0], c.error);
        }
        if (c.written) {
            EXPECT_EQ(flow.host.files[target], flow.values);
        } else if (c.exists) {
            EXPECT_EQ(flow.host.files[target], old);
        } else {
            EXPECT_EQ(flow.host.files.count(target), 0u);
        }
        // The other name holds a file only when the last dialog answer is that name.
        EXPECT_EQ(flow.host.files.count(other),
                  c.dialogAnswers.size() > 1 && c.dialogAnswers.back() == other ? 1u : 0u);
        EXPECT_TRUE(flow.host.cursorBalanced());
    }
}

TEST(WorkingSettingsFlows, StoreThenLoadByPanelType) {
    // Quit with an LCD panel known: the LCD file is written.
    Flow quit(profilePanseta2(), PanelType::Lcd);
    // Collection sets byte 3 to 2 before the store; byte 3 of the stored file shows the page was
    // collected.
    quit.host.pageSelections = {{3, 2}};
    quit.values = quit.pattern(quit.length(), 1);
    storeWorkingSettings(quit.host, quit.context);
    EXPECT_EQ(quit.host.collects, 1);
    EXPECT_TRUE(quit.host.errors.empty());
    ASSERT_EQ(quit.host.files.size(), 1u);
    // The LCD working file of profilePanseta2, as listed in kFileNames.
    const std::string lcdFile = "C:\\Data\\tr51acel.ini";
    ASSERT_EQ(quit.host.files.count(lcdFile), 1u);
    EXPECT_EQ(quit.host.files[lcdFile], quit.values);
    EXPECT_EQ(quit.host.files[lcdFile][3], 2);

    // A later run on the Ignore path with an LED panel reads the LED file,
    // which is missing: the defaults, no message.
    Flow led(profilePanseta2(), PanelType::Led);
    // The later run starts with the files the quit left behind.
    led.host.files = quit.host.files;
    led.values = led.pattern(led.length(), 2);
    loadWorkingSettings(led.host, led.context);
    // A missing working file gives the defaults, with no message, and still refreshes once.
    EXPECT_EQ(led.values, profilePanseta2().catalogue->defaults());
    EXPECT_TRUE(led.host.errors.empty());
    EXPECT_EQ(led.host.refreshes, 1);
    EXPECT_TRUE(led.host.cursorBalanced());

    // The same panel type gets exactly the values present at quit.
    Flow lcd(profilePanseta2(), PanelType::Lcd);
    lcd.host.files = quit.host.files;
    loadWorkingSettings(lcd.host, lcd.context);
    EXPECT_EQ(lcd.values, quit.values);
    EXPECT_EQ(lcd.host.refreshes, 1);
}

TEST(WorkingSettingsFlows, ShortOrUnreadableFileGivesDefaultsSilently) {
    struct Case {
        const char* what;
        std::size_t size;
        bool unreadable;
    };
    // 100 bytes is short of the 137-byte length; the unreadable case has the full length but fails
    // to read.
    const Case cases[] = {{"short", 100, false}, {"empty", 0, false}, {"unreadable", 137, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Flow flow(profilePanseta2());
        // The LED working file of profilePanseta2; Flow's panel type defaults to Led.
        const std::string name = "C:\\Data\\tr51ace.ini";
        flow.host.files[name] = flow.pattern(c.size, 1);
        if (c.unreadable) flow.host.unreadable.insert(name);
        flow.values = flow.pattern(flow.length(), 2);
        loadWorkingSettings(flow.host, flow.context);
        EXPECT_EQ(flow.values, profilePanseta2().catalogue->defaults());
        EXPECT_TRUE(flow.host.errors.empty());
    }
}

TEST(WorkingSettingsFlows, StoreFailuresAreReported) {
    struct Case {
        const char* what;
        bool readOnly;
        bool writeFails;
        const char* error;
    };
    // Both profiles expect the same messages, naming "panset.ini" whichever file failed.
    const Case cases[] = {
        {"cannot create", true, false, "Failed to open the temporary setting file \"panset.ini\" "},
        {"write fails", false, true, "Failed to write the temporary setting file \"panset.ini\" "},
    };
    for (const ModelProfile* profile : {&profilePansetb1(), &profilePanseta2()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(profile->programStem + ": " + c.what);
            Flow flow(*profile);
            const std::string name = workingSettingsPath(kFolder, *profile, PanelType::Led);
            if (c.readOnly) flow.host.readOnly.insert(name);
            if (c.writeFails) flow.host.failWritesTo.insert(name);
            storeWorkingSettings(flow.host, flow.context);
            ASSERT_EQ(flow.host.errors.size(), 1u);
            EXPECT_EQ(flow.host.errors[0], c.error);
            // A failed store leaves no file under the working name.
            EXPECT_EQ(flow.host.files.count(name), 0u);
            EXPECT_TRUE(flow.host.cursorBalanced());
        }
    }
}

// Arbitrary bytes through the loaders: afterwards the values still have one
// byte per item, and every byte either names an option of its item's current
// list or has no option text at all.
TEST(SettingFileFlows, LoadersOverArbitraryBytesKeepEveryIndexInsideItsList) {
    // A fixed seed makes every run feed the same bytes.
    std::mt19937 random(20240517);
    // Covers 0 and 255, which the acceptance table cases treat as an undecided and another model,
    // and 17 and 19, which it checks.
    const int modelCodes[] = {0, 16, 17, 19, 255};
    for (const ModelProfile* profile : allProfiles()) {
        SCOPED_TRACE(profile->programStem);
        const SettingCatalogue& catalogue = *profile->catalogue;
        for (int round = 0; round < 1500; ++round) {
            const PanelType panel = random() % 2 ? PanelType::Lcd : PanelType::Led;
            Flow flow(*profile, panel);
            flow.context.modelCode = modelCodes[random() % 5];
            // Firmware levels -1 to 7.
            flow.context.firmwareLevel = static_cast<int>(random() % 9) - 1;
            // Sizes from 0 to 2 × length + 2, so some files are short, some exact and some longer.
            const std::size_t size = random() % (2 * flow.length() + 3);
            // Mostly small bytes, so that many files pass every check.
            std::vector<std::uint8_t> bytes(size);
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(random() % 4 ? random() % 12 : random() % 256);
            // Odd rounds open an arbitrary name through the open flow; even rounds load the
            // panel's working file.
            const std::string name =
                round % 2 ? "C:\\any.bin" : workingSettingsPath(kFolder, *profile, panel);
            flow.host.files[name] = bytes;
            flow.host.dialogAnswers = {name};
            const SettingValues before = flow.values;
            if (round % 2)
                openSettingFile(flow.host, flow.context);
            else
                loadWorkingSettings(flow.host, flow.context);

            ASSERT_EQ(flow.values.size(), static_cast<std::size_t>(catalogue.itemCount()));
            // A working file long enough is expected to give its first length bytes. An opened
            // file gives them only when no error was shown, since the acceptance checks may refuse
            // it.
            if (size >= flow.length() && (round % 2 == 0 || flow.host.errors.empty())) {
                EXPECT_EQ(flow.values, SettingValues(bytes.begin(), bytes.begin() + flow.length()));
            } else if (round % 2) {
                EXPECT_EQ(flow.values, before);
            }
            // Each item is asked for its option list and text under the values just loaded; every
            // index inside its list must give that list's entry, and any other value must give no
            // text.
            for (int i = 0; i < catalogue.itemCount(); ++i) {
                const OptionList* list = catalogue.optionList(i, flow.values, panel);
                const OptionText* text = catalogue.optionText(i, flow.values, panel);
                if (list != nullptr && flow.values[i] < list->size()) {
                    ASSERT_NE(text, nullptr);
                    EXPECT_EQ(*text, (*list)[flow.values[i]]);
                } else {
                    EXPECT_EQ(text, nullptr);
                }
            }
        }
    }
}

}  // namespace
}  // namespace panset
