// pansetctl replacing setting files: what `set` does to a file that must be
// kept as it is, and what `read -o` finds wrong with its output before it
// talks to a printer. The printer of `read` is a closed port, so a read that
// gets past the output check ends unreachable (3) at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "tests/cli/support/cli_run.h"

namespace panset {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing_support::CliDir;
using testing_support::indexOf;
using testing_support::runCli;
using testing_support::runCliUnprivileged;
using testing_support::testsRunAsRoot;

// A read that gets past the output check fails at this printer with "not read: No response", so
// the tests tell a refusal of the output file apart from a later failure by whether that text is
// in stderr.
const char kClosedPrinter[] = "lan:127.0.0.1:1";
// Both `set` and `read -o` print this when they refuse a file, and each case's own `refusal` text
// is checked next to it.
const char kProhibited[] = "The current setting file is prohibited for overwriting";

// Uses lstat rather than stat, so a symbolic link is examined itself and not its target; a failing
// lstat is reported with the path as a test failure, and the zero-filled struct is returned
// anyway.
struct stat statusOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

// Lists only the direct entries of the folder, by bare file name; tests compare the result to an
// exact set, so any leftover temporary or extra file makes them fail.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What a case leaves in a fresh folder: the name given to pansetctl and the
// file that holds the values behind it (another one for a link).
struct Layout {
    // The path argument given to pansetctl; for the symbolic link case this is the link itself.
    std::string name;
    // The file whose bytes show whether the values changed: the link's target for the symbolic
    // link case, and the second name `copy.a2f` for the hard link case, so a write through the
    // shared inode would show there.
    std::string valuesFile;
};

// Each row drives both the `set` test and the `read -o` test, so one table fixes what both writers
// do with the same kind of file.
struct ProtectionCase {
    // Label passed to SCOPED_TRACE so a failure names its row.
    const char* what;
    std::function<Layout(const CliDir&, const SettingValues&)> setUp;
    bool replaced;        // set writes the new values; read -o goes on to the printer
    const char* refusal;  // the message of both writers otherwise
    // Runs after the command in both outcomes and checks that the file kept its mode, owner, link
    // or link count.
    std::function<void(const CliDir&)> stillHolds;
};

// Used as uid and gid only when the tests run as root, so a replaced file must come back with an
// owner other than the one running pansetctl.
constexpr uid_t kOtherOwner = 4321;

// Four rows expect the file replaced (plain, owner-only, symbolic link, planted temporary link)
// and two expect a refusal (read-only, second hard link).
const ProtectionCase kProtectionCases[] = {
    {"a plain file",
     [](const CliDir& dir, const SettingValues& v) {
         // The plain case's check expects exactly one name in the folder afterwards, so `set` must
         // leave no temporary file beside it.
         dir.write("office.a2f", v);
         return Layout{"office.a2f", "office.a2f"};
     },
     true, "", [](const CliDir& dir) { EXPECT_EQ(namesIn(dir.root()).size(), 1u); }},
    {"a file only its owner may read",
     [](const CliDir& dir, const SettingValues& v) {
         dir.write("office.a2f", v);
         chmod(dir.path("office.a2f").c_str(), 0600);
         // Only root may give a file away, so without root the owner part of this case is skipped
         // both here and in its check.
         if (testsRunAsRoot()) {
             EXPECT_EQ(chown(dir.path("office.a2f").c_str(), kOtherOwner, kOtherOwner), 0);
         }
         return Layout{"office.a2f", "office.a2f"};
     },
     true, "",
     [](const CliDir& dir) {
         const struct stat status = statusOf(dir.path("office.a2f"));
         // Masking with 07777 drops the file-type bits of st_mode and keeps the permission,
         // setuid, setgid and sticky bits, so 0600 must survive exactly.
         EXPECT_EQ(status.st_mode & 07777, 0600u);
         if (testsRunAsRoot()) {
             EXPECT_EQ(status.st_uid, kOtherOwner);
             EXPECT_EQ(status.st_gid, kOtherOwner);
         }
     }},
    {"a read-only file",
     [](const CliDir& dir, const SettingValues& v) {
         dir.write("office.a2f", v);
         // Mode 0444 makes both writers refuse with "(read-only)", and the check confirms they did
         // not alter the mode.
         chmod(dir.path("office.a2f").c_str(), 0444);
         return Layout{"office.a2f", "office.a2f"};
     },
     false, "(read-only)",
     [](const CliDir& dir) { EXPECT_EQ(statusOf(dir.path("office.a2f")).st_mode & 07777, 0444u); }},
    {"a symbolic link",
     [](const CliDir& dir, const SettingValues& v) {
         fs::create_directory(dir.path("real"));
         dir.write("real/office.a2f", v);
         // The link target is relative, so it resolves against the folder holding the link; the
         // check compares the stored text, so rewriting it as an absolute path would fail.
         fs::create_symlink("real/office.a2f", dir.path("office.a2f"));
         return Layout{"office.a2f", "real/office.a2f"};
     },
     true, "",
     [](const CliDir& dir) {
         // ASSERT stops this check if the name is no longer a link, so read_symlink is never
         // called on a regular file, which would throw.
         ASSERT_TRUE(fs::is_symlink(fs::symlink_status(dir.path("office.a2f"))));
         EXPECT_EQ(fs::read_symlink(dir.path("office.a2f")), "real/office.a2f");
         // Only `office.a2f` may remain in `real`, so the target was replaced without leaving a
         // temporary file next to it.
         EXPECT_EQ(namesIn(dir.path("real")), std::set<std::string>{"office.a2f"});
     }},
    {"a file with a second hard link",
     [](const CliDir& dir, const SettingValues& v) {
         dir.write("office.a2f", v);
         // The second name raises st_nlink to 2, which the writers name in their refusal ("2 hard
         // links").
         fs::create_hard_link(dir.path("office.a2f"), dir.path("copy.a2f"));
         return Layout{"office.a2f", "copy.a2f"};
     },
     false, "2 hard links",
     [](const CliDir& dir) {
         // Both names still share one inode with a link count of 2, so neither name was swapped
         // for a new file.
         EXPECT_EQ(statusOf(dir.path("office.a2f")).st_ino, statusOf(dir.path("copy.a2f")).st_ino);
         EXPECT_EQ(statusOf(dir.path("office.a2f")).st_nlink, 2u);
     }},
    // Another user's link at the name a fixed temporary name would take,
    // pointing at a file of its own choice.
    {"a link planted at a temporary name",
     [](const CliDir& dir, const SettingValues& v) {
         dir.write("office.a2f", v);
         // The third file is filled with a byte unlike the defaults, so a write made through the
         // planted link would change it visibly.
         dir.write("third.a2f", SettingValues(137, 0x42));
         // The planted link's target is an absolute path; this row still expects `set` to succeed,
         // only without following or removing the link.
         fs::create_symlink(dir.path("third.a2f"), dir.path("office.a2f.tmp-pansetctl"));
         return Layout{"office.a2f", "office.a2f"};
     },
     true, "",
     [](const CliDir& dir) {
         EXPECT_EQ(dir.read("third.a2f"), SettingValues(137, 0x42));
         EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path("office.a2f.tmp-pansetctl"))));
         // No temporary file is left behind either.
         EXPECT_EQ(namesIn(dir.root()),
                   (std::set<std::string>{"office.a2f", "office.a2f.tmp-pansetctl", "third.a2f"}));
     }},
};

TEST(PansetctlFileSafety, SetReplacesAFileOnlyAsItsOwnerMeantAndKeepsWhatItIs) {
    const ModelProfile& a2 = profilePanseta2();
    const SettingValues defaults = a2.catalogue->defaults();
    const int lock = indexOf(a2, PageId::Config, "LOCK");
    SettingValues locked = defaults;
    // With defaults holding NONE at LOCK, this is the only byte that differs between `defaults`
    // and the expected result of `CONFIG.LOCK=ALL`.
    locked[lock] = 2;  // ALL
    for (const ProtectionCase& c : kProtectionCases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so leftovers of one row cannot affect the next.
        CliDir dir;
        const Layout layout = c.setUp(dir, defaults);
        const auto run = runCli({"set", dir.path(layout.name), "CONFIG.LOCK=ALL"});
        if (c.replaced) {
            EXPECT_EQ(run.code, 0) << run.err;
            // For the symbolic link row this reads the target, so the new values must land behind
            // the link.
            EXPECT_EQ(dir.read(layout.valuesFile), locked);
        } else {
            // A refusal ends with status 2 and leaves both the given name and the values file at
            // the defaults.
            EXPECT_EQ(run.code, 2);
            EXPECT_THAT(run.err, HasSubstr(kProhibited));
            EXPECT_THAT(run.err, HasSubstr(c.refusal));
            EXPECT_EQ(dir.read(layout.name), defaults);
            EXPECT_EQ(dir.read(layout.valuesFile), defaults);
        }
        c.stillHolds(dir);
    }
}

TEST(PansetctlFileSafety, ReadRefusesAnOutputFileBeforeItTalksToThePrinter) {
    const SettingValues defaults = profilePanseta2().catalogue->defaults();
    for (const ProtectionCase& c : kProtectionCases) {
        SCOPED_TRACE(c.what);
        CliDir dir;
        const Layout layout = c.setUp(dir, defaults);
        // Exit 3 means the output file passed the check and only the printer failed; exit 2
        // without the printer's message means the refusal came before any connection.
        const auto run = runCli({"read", kClosedPrinter, "-o", dir.path(layout.name)});
        if (c.replaced) {
            EXPECT_EQ(run.code, 3) << run.err;
            EXPECT_THAT(run.err, HasSubstr("not read: No response"));
        } else {
            EXPECT_EQ(run.code, 2) << run.err;
            EXPECT_THAT(run.err, HasSubstr(kProhibited));
            EXPECT_THAT(run.err, HasSubstr(c.refusal));
            EXPECT_THAT(run.err, Not(HasSubstr("not read: No response")));
        }
        // Holds in every row, because the closed port never yields values to write.
        EXPECT_EQ(dir.read(layout.valuesFile), defaults);
        c.stillHolds(dir);
    }
}

TEST(PansetctlFileSafety, ReadRefusesAnOutputNameItCouldNotWrite) {
    CliDir dir;
    // The fixtures are a folder with a setting-file name, a link to a file that does not exist,
    // and a read-only PANSET file reached only through a name without an extension.
    fs::create_directory(dir.path("folder.a2f"));
    fs::create_symlink(dir.path("gone.a2f"), dir.path("dangling.a2f"));
    dir.write("fixed.c1f", profilePanset().catalogue->defaults());
    chmod(dir.path("fixed.c1f").c_str(), 0444);
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    const Case cases[] = {
        {{"-o", ""}, "-o needs the name of a file"},
        {{"-o", dir.path("office.txt")}, "go in a file of its model's extension (.a2f, .a2c, "},
        {{"--model", "PANSETA2", "-o", dir.path("office.b1f")},
         "the settings of a PANSETA2 printer go in a file of its model's extension (.a2f or .a2c)"},
        {{"-o", dir.path("no folder/office")},
         "cannot create " + dir.path("no folder/office.a2f") + ": the folder " +
             dir.path("no folder") + " does not exist"},
        {{"-o", dir.path("folder.a2f")}, "(a folder)"},
        {{"-o", dir.path("dangling.a2f")}, "(a symbolic link to a file that does not exist)"},
        // Without an extension, the file of every model the printer could be.
        {{"-o", dir.path("fixed")}, dir.path("fixed.c1f") + " (read-only)"},
    };
    // Each case must be refused with status 2 before the printer is tried, which the absence of
    // "not read: No response" shows.
    for (const Case& c : cases) {
        std::vector<std::string> args{"read", kClosedPrinter};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto run = runCli(args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_THAT(run.err, Not(HasSubstr("not read: No response"))) << c.message;
    }
    // The dangling link's target is still absent, so `read` did not create a file through the
    // link.
    EXPECT_FALSE(fs::exists(dir.path("gone.a2f")));
}

// Root passes over file modes, so these run as an ordinary user.
TEST(PansetctlFileSafety, AUserWritesNoFileNorFolderThatIsNotHis) {
    // Giving the files to root while pansetctl runs as another user needs root, so the test skips
    // otherwise.
    if (!testsRunAsRoot()) GTEST_SKIP() << "needs root to give the files another owner";
    const SettingValues defaults = profilePanseta2().catalogue->defaults();
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        std::string message;
    };
    // The files are root's; the user is nobody.
    const Case cases[] = {
        {"root's file in a folder open to all", 0777, 0644, "(no permission to write it)"},
        {"a file open to all in root's folder", 0755, 0666,
         "no new file can be made in the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CliDir dir;
        const std::string file = dir.write("office.a2f", defaults);
        // The file is written by root before its mode is set, and the folder mode is set last so
        // the write itself is not blocked.
        chmod(file.c_str(), c.fileMode);
        chmod(dir.root().c_str(), c.folderMode);
        // In the second case the file's mode would let the user write it in place, yet status 2
        // and the unchanged bytes show both writers refuse because no new file can be made in the
        // folder.
        const auto set = runCliUnprivileged({"set", file, "CONFIG.LOCK=ALL"});
        EXPECT_EQ(set.code, 2) << set.err;
        EXPECT_THAT(set.err, HasSubstr(c.message));
        const auto read = runCliUnprivileged({"read", kClosedPrinter, "-o", file});
        EXPECT_EQ(read.code, 2) << read.err;
        EXPECT_THAT(read.err, HasSubstr(c.message));
        EXPECT_EQ(dir.read("office.a2f"), defaults);
        // The file still belongs to root (uid 0) and the folder still holds only `office.a2f`, so
        // neither writer replaced it nor left a temporary file.
        EXPECT_EQ(statusOf(file).st_uid, 0u);
        EXPECT_EQ(namesIn(dir.root()), std::set<std::string>{"office.a2f"});
    }
}

}  // namespace
}  // namespace panset
