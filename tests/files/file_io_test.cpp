// Writing file images on the POSIX file system: what a failed write leaves
// behind, and names that must not be followed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "files/file_io.h"

namespace panset {
namespace {

namespace fs = std::filesystem;
using Image = std::vector<std::uint8_t>;

class Folder {
  public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "file-io-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string path(const std::string& name) const { return root_ + "/" + name; }
    std::string write(const std::string& name, const Image& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }
    Image read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Image(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(root_))
            found.insert(entry.path().filename().string());
        return found;
    }

  private:
    std::string root_;
};

// Runs the write in a child process whose files may not grow beyond
// `limit` bytes, so that the write of the image fails part way.
WriteStatus writeWithSizeLimit(const std::string& path, const Image& image, WriteMode mode,
                               rlim_t limit) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(100);
        _exit(static_cast<int>(writeFileImage(path, image, mode)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) >= 100)
        throw std::runtime_error("the limited write did not report");
    return static_cast<WriteStatus>(WEXITSTATUS(status));
}

TEST(FileImageWriting, AWriteCutShortLeavesTheOldFileAndNoOtherName) {
    const Image old(40, 0x11);
    const Image image(137, 0x22);
    struct Case {
        WriteMode mode;
        bool oldFile;
    };
    for (const Case c : {Case{WriteMode::Replace, true}, Case{WriteMode::CreateNew, false}}) {
        Folder folder;
        if (c.oldFile) folder.write("office.a2f", old);
        EXPECT_EQ(writeWithSizeLimit(folder.path("office.a2f"), image, c.mode, 64),
                  WriteStatus::WriteFailed);
        if (c.oldFile) {
            EXPECT_EQ(folder.read("office.a2f"), old);
            EXPECT_EQ(folder.names(), std::set<std::string>{"office.a2f"});
        } else {
            EXPECT_TRUE(folder.names().empty());
        }
        // Without the limit the same write goes through.
        EXPECT_EQ(writeWithSizeLimit(folder.path("office.a2f"), image, c.mode, RLIM_INFINITY),
                  WriteStatus::Written);
        EXPECT_EQ(folder.read("office.a2f"), image);
        EXPECT_EQ(folder.names(), std::set<std::string>{"office.a2f"});
    }
}

// A link to a name that does not exist yet is taken neither as a new file
// nor as one to replace: following it would create a file of the link
// owner's choosing.
TEST(FileImageWriting, ALinkToNothingIsNotFollowed) {
    Folder folder;
    fs::create_symlink(folder.path("chosen.a2f"), folder.path("office.a2f"));
    const Image image(137, 0x22);
    EXPECT_EQ(writeFileImage(folder.path("office.a2f"), image, WriteMode::CreateNew),
              WriteStatus::Exists);
    std::string reason;
    EXPECT_EQ(writeFileImage(folder.path("office.a2f"), image, WriteMode::Replace, &reason),
              WriteStatus::CannotCreate);
    EXPECT_EQ(reason, "a symbolic link to a file that does not exist");
    EXPECT_FALSE(fs::exists(folder.path("chosen.a2f")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.path("office.a2f"))));
    EXPECT_EQ(folder.names(), std::set<std::string>{"office.a2f"});
}

}  // namespace
}  // namespace panset
