// The setting file image, its checks, the names and paths of the files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/setting_file.h"
#include "session/paths.h"
#include "settings/profile.h"

namespace panset {
namespace {

// The expected names and length for one profile; each two-entry array has the LED entry first and
// the LCD one second, taken by casting the panel type.
struct FileNames {
    const ModelProfile& (*profile)();
    std::size_t length;
    const char* extension[2];
    const char* filterText[2];
    const char* ini[2];
};

// profilePanset gives the same extension and working file to both panel types.
const FileNames kFileNames[] = {
    {profilePanseta2,
     137,
     {"a2f", "a2c"},
     {"A2F(*.a2f)", "A2C(*.a2c)"},
     {"tr51ace.ini", "tr51acel.ini"}},
    {profilePansetb2,
     138,
     {"b2f", "b2c"},
     {"B2F(*.b2f)", "B2C(*.b2c)"},
     {"tr53ace.ini", "tr53acel.ini"}},
    {profilePanset, 88, {"c1f", "c1f"}, {"C1F(*.c1f)", "C1F(*.c1f)"}, {"panset.ini", "panset.ini"}},
    {profilePansetb1,
     119,
     {"b1f", "b1c"},
     {"B1F(*.b1f)", "B1C(*.b1c)"},
     {"pansetb1.ini", "pansetb1c.ini"}},
    {profilePanseta1,
     116,
     {"a1f", "a1c"},
     {"A1F(*.a1f)", "A1C(*.a1c)"},
     {"panseta1.ini", "panseta1c.ini"}},
};

// Builds the dialog filter form: the shown text, a NUL, "*." and the extension, then two NULs.
// "A2F(*.a2f)" with "a2f" gives "A2F(*.a2f)\0*.a2f\0\0".
std::string filterBytes(const char* text, const char* extension) {
    std::string filter = text;
    filter.push_back('\0');
    filter += std::string("*.") + extension;
    filter.append(2, '\0');
    return filter;
}

TEST(SettingFileNames, LengthDialogsAndWorkingFilePerBuildAndPanelType) {
    for (const FileNames& c : kFileNames) {
        const ModelProfile& profile = c.profile();
        SCOPED_TRACE(profile.programStem);
        EXPECT_EQ(settingFileLength(profile), c.length);
        for (PanelType panel : {PanelType::Led, PanelType::Lcd}) {
            const int slot = static_cast<int>(panel);
            const FileDialogRequest open = openDialogRequest(profile, panel, "C:\\data");
            const FileDialogRequest save = saveDialogRequest(profile, panel, "C:\\data");
            EXPECT_EQ(open.title, "OPEN");
            EXPECT_EQ(save.title, "Save");
            for (const FileDialogRequest* request : {&open, &save}) {
                EXPECT_EQ(request->filter, filterBytes(c.filterText[slot], c.extension[slot]));
                EXPECT_EQ(request->defaultExt, c.extension[slot]);
                EXPECT_EQ(request->initialFolder, "C:\\data");
            }
            EXPECT_EQ(workingSettingsPath("C:\\data", profile, panel),
                      std::string("C:\\data\\") + c.ini[slot]);
        }
    }
}

// Zero bytes give Empty; 1 or length - 1 bytes give Short; exactly length bytes give Accepted.
TEST(SettingFileImage, VerdictByLengthInEveryBuild) {
    for (const FileNames& c : kFileNames) {
        const ModelProfile& profile = c.profile();
        SCOPED_TRACE(profile.programStem);
        // Zero bytes are a valid choice for every item the acceptance table looks at.
        const std::vector<std::uint8_t> bytes(c.length + 10, 0);
        EXPECT_EQ(judgeSettingFile(profile, bytes.data(), 0, 19, 7), FileVerdict::Empty);
        EXPECT_EQ(judgeSettingFile(profile, bytes.data(), 1, 19, 7), FileVerdict::Short);
        EXPECT_EQ(judgeSettingFile(profile, bytes.data(), c.length - 1, 19, 7), FileVerdict::Short);
        EXPECT_EQ(judgeSettingFile(profile, bytes.data(), c.length, 19, 7), FileVerdict::Accepted);
    }
    // Empty and Short show the same message; an accepted file has none.
    EXPECT_STREQ(verdictMessage(FileVerdict::Empty), "Failed to get the setting file");
    EXPECT_STREQ(verdictMessage(FileVerdict::Short), "Failed to get the setting file");
    EXPECT_EQ(verdictMessage(FileVerdict::Accepted), nullptr);
}

// One row of the TR2950+/TR2850+ acceptance table.
struct AcceptanceCase {
    const char* what;
    int modelCode;
    int firmwareLevel;
    // Written over an all-zero image of the given length, which is itself acceptable.
    std::vector<std::pair<int, std::uint8_t>> bytes;  // offset, value over a neutral image
    std::size_t length;
    FileVerdict verdict;
};

// All rows judge against profilePanset, whose file length is 88. 81 and 83 bytes are refused as
// Unacceptable whatever they hold, while 82 bytes are only Short.
TEST(SettingFileImage, Tr2950AndTr2850AcceptanceTable) {
    const AcceptanceCase cases[] = {
        {"81 bytes whatever they hold", 19, 7, {}, 81, FileVerdict::Unacceptable},
        {"83 bytes whatever they hold", 17, 6, {}, 83, FileVerdict::Unacceptable},
        {"82 bytes are only short", 19, 7, {}, 82, FileVerdict::Short},
        {"TR2850+ 02B: CNT-ADJ GRAPHIC", 17, 1, {{68, 9}}, 88, FileVerdict::Unacceptable},
        {"TR2850+ 04D: CNT-ADJ GRAPHIC", 17, 3, {{68, 9}}, 88, FileVerdict::Accepted},
        {"TR2850+ 03C: CNT-ADJ GRAPHIC", 17, 2, {{68, 9}}, 88, FileVerdict::Accepted},
        {"TR2850+ 01A: CUT-ADJ GRAPHIC", 17, 0, {{66, 7}}, 88, FileVerdict::Unacceptable},
        {"TR2850+ 01A: CSF-ADJ GRAPHIC", 17, 0, {{67, 7}}, 88, FileVerdict::Unacceptable},
        {"TR2850+ 01A: CNTADJL GRAPHIC", 17, 0, {{69, 7}}, 88, FileVerdict::Unacceptable},
        {"TR2850+ 01A: CNT-ADJ 21/360", 17, 0, {{68, 7}}, 88, FileVerdict::Accepted},
        {"TR2950+ 01A: CNT-ADJ GRAPHIC", 19, 0, {{68, 9}}, 88, FileVerdict::Accepted},
        {"TR2950+ unread: MENU1 PAGE LG LINE", 19, 0, {{8, 14}}, 88, FileVerdict::Unacceptable},
        {"TR2950+ 02B: MENU1 PAGE LG LINE", 19, 1, {{8, 14}}, 88, FileVerdict::Accepted},
        {"TR2950+ unread: MENU2 PAGE LG LINE", 19, 0, {{31, 14}}, 88, FileVerdict::Unacceptable},
        {"TR2950+ unread: ESC/P2 LINE is 37",
         19,
         0,
         {{0, 2}, {8, 37}},
         88,
         FileVerdict::Unacceptable},
        {"TR2950+ unread: ESC/P2 index 14 is no LINE",
         19,
         0,
         {{0, 2}, {8, 14}},
         88,
         FileVerdict::Accepted},
        {"TR2950+ unread: MENU2 ESC/P2 LINE",
         19,
         0,
         {{23, 2}, {31, 37}},
         88,
         FileVerdict::Unacceptable},
        {"TR2950+ unread: MENU1 ESC/P2 does not govern MENU2",
         19,
         0,
         {{0, 2}, {31, 37}},
         88,
         FileVerdict::Accepted},
        {"TR2850+ 03C: PAGE LG LINE", 17, 2, {{8, 14}}, 88, FileVerdict::Unacceptable},
        {"TR2850+ 04D: PAGE LG LINE", 17, 3, {{8, 14}}, 88, FileVerdict::Accepted},
        {"other model: everything", 255, 0, {{8, 14}, {68, 9}}, 88, FileVerdict::Accepted},
        {"undecided model: everything", 0, 0, {{31, 14}, {66, 7}}, 88, FileVerdict::Accepted},
    };
    const ModelProfile& profile = profilePanset();
    for (const AcceptanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> image(c.length, 0);
        for (const auto& [offset, value] : c.bytes) image.at(offset) = value;
        EXPECT_EQ(
            judgeSettingFile(profile, image.data(), image.size(), c.modelCode, c.firmwareLevel),
            c.verdict);
    }
    // The newer builds take what the TR2850+ refuses.
    std::vector<std::uint8_t> image(settingFileLength(profilePanseta2()), 0);
    // The same page-length and graphic values that model code 17 at firmware level 0 refuses in
    // the 88-byte profile.
    image[8] = 14;
    image[68] = 9;
    EXPECT_EQ(judgeSettingFile(profilePanseta2(), image.data(), image.size(), 17, 0),
              FileVerdict::Accepted);
    EXPECT_STREQ(verdictMessage(FileVerdict::Unacceptable),
                 "It is unacceptable to read the file which contains the setting value of\nwhich "
                 "the current connected printer cannot be set.\n\nProcessing is stopped.");
}

// printerRefusesFile is handed fewer bytes than the image holds; an offset at or past the count
// must not decide the result.
TEST(SettingFileImage, AcceptanceTableReadsNothingBeyondTheBytesRead) {
    // A refused value right after what was read must not be looked at.
    const SettingCatalogue& catalogue = *profilePanset().catalogue;
    std::vector<std::uint8_t> pageLength(88, 0);
    pageLength[8] = 14;
    // With 8 bytes read, offset 8 lies outside and the file is not refused; with 9 bytes it is
    // inside and is refused.
    EXPECT_FALSE(printerRefusesFile(catalogue, pageLength.data(), 8, 17, 0));
    EXPECT_TRUE(printerRefusesFile(catalogue, pageLength.data(), 9, 17, 0));
    std::vector<std::uint8_t> graphic(88, 0);
    graphic[68] = 9;
    EXPECT_FALSE(printerRefusesFile(catalogue, graphic.data(), 68, 17, 0));
    EXPECT_TRUE(printerRefusesFile(catalogue, graphic.data(), 69, 17, 0));
}

// The image is taken only when the file was read and is at least length bytes; then only the first
// length bytes count.
TEST(SettingFileImage, WorkingImageIsTheFileOnlyWhenReadWhole) {
    const ModelProfile& profile = profilePanseta2();
    const std::size_t length = settingFileLength(profile);
    const SettingValues defaults = profile.catalogue->defaults();
    std::vector<std::uint8_t> bytes(length + 3);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i % 5);

    EXPECT_EQ(workingSettingsFromFile(profile, true, bytes.data(), length),
              SettingValues(bytes.begin(), bytes.begin() + length));
    EXPECT_EQ(workingSettingsFromFile(profile, true, bytes.data(), length + 3),
              SettingValues(bytes.begin(), bytes.begin() + length));
    EXPECT_EQ(workingSettingsFromFile(profile, true, bytes.data(), length - 1), defaults);
    EXPECT_EQ(workingSettingsFromFile(profile, true, bytes.data(), 0), defaults);
    // A read reported as failed gives the defaults even with enough bytes.
    EXPECT_EQ(workingSettingsFromFile(profile, false, bytes.data(), length), defaults);
}

// Each path is the folder, a backslash and the name, cut to at most kPathLimit - 1 characters.
TEST(WorkingSettingsPath, LongFolderIsCutToThePathLimit) {
    struct Case {
        std::size_t folderLength;
        const char* name;
    };
    const Case cases[] = {{200, "tr51ace.ini"}, {247, "tr51ace.ini"}, {248, "tr51ace.ini"},
                          {258, "panset.ini"},  {259, "panset.ini"},  {400, "panset.ini"},
                          {0, "panset.ini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderLength);
        const std::string folder = "C:" + std::string(c.folderLength, 'f');
        const std::string whole = folder + "\\" + c.name;
        const std::string path = pathInFolder(folder, c.name);
        EXPECT_EQ(path, whole.substr(0, std::min(whole.size(), kPathLimit - 1)));
    }
    // A 300-character folder leaves only its first 259 characters, so neither the backslash nor
    // the file name remains.
    const std::string cut =
        workingSettingsPath(std::string(300, 'd'), profilePanseta2(), PanelType::Lcd);
    EXPECT_EQ(cut, std::string(259, 'd'));
}

}  // namespace
}  // namespace panset

namespace panset {
namespace {

// The offsets and indices the acceptance table looks at are those of the
// TR2950+/TR2850+ catalogue: PAGE LG's "LINE   " and the last "GRAPHIC".
TEST(SettingFileImage, AcceptanceTableMatchesTheTr2950Catalogue) {
    const SettingCatalogue& catalogue = *profilePanset().catalogue;
    // The 88 items match the 88-byte file length of this profile.
    ASSERT_EQ(catalogue.itemCount(), 88);
    // Two pairs of page-length offset and emulation offset: 8 with 0, and 31 with 23, the offsets
    // the acceptance table writes.
    for (const auto& [pageLength, emulate] : {std::pair<int, int>{8, 0}, {31, 23}}) {
        EXPECT_EQ(catalogue.item(emulate).name, "EMULATE");
        EXPECT_EQ(catalogue.item(pageLength).name, "PAGE LG");
        SettingValues values = catalogue.defaults();
        for (std::uint8_t emulation = 0; emulation < kEmulationCount; ++emulation) {
            values[emulate] = emulation;
            // In every emulation the page-length index the table refuses reads "LINE   ": 37 under
            // emulation 2, 14 under every other.
            values[pageLength] = emulation == 2 ? 37 : 14;
            const OptionText* text = catalogue.optionText(pageLength, values, PanelType::Led);
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(*text, "LINE   ");
        }
    }
    const std::pair<int, const char*> graphicItems[] = {
        {66, "CUT-ADJ"}, {67, "CSF-ADJ"}, {68, "CNT-ADJ"}, {69, "CNTADJL"}};
    // The last index of each graphic item's list, so each list has that many entries plus one and
    // ends in "GRAPHIC".
    const std::uint8_t graphicIndex[] = {7, 7, 9, 7};
    for (int i = 0; i < 4; ++i) {
        const auto& [offset, name] = graphicItems[i];
        EXPECT_EQ(catalogue.item(offset).name, name);
        const OptionList* list = catalogue.optionList(offset, catalogue.defaults(), PanelType::Led);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), graphicIndex[i] + 1u);
        EXPECT_EQ(list->back(), "GRAPHIC");
    }
}

}  // namespace
}  // namespace panset
