#include "engine/storage/file_reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/temp_dir.hpp"

using engine::FileRead;
using engine::ReadWholeFile;
using testing_support::TempDir;

namespace {

struct ReadCase {
    const char* name;
    // Makes the thing to read in the folder and returns its path.
    std::filesystem::path (*make)(const TempDir& dir);
    std::size_t maxBytes;
    FileRead::Failure failure;
    const char* reason;  // part of the words that say why
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

std::filesystem::path Text(const TempDir& dir) {
    const std::string bytes("line 1\nline\0 2", 14);  // a zero byte is a byte like any other
    std::ofstream(dir / "t.txt", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return dir / "t.txt";
}

const ReadCase kCases[] = {
    {"Missing", [](const TempDir& d) { return d / "none.txt"; }, 100, FileRead::Failure::Missing,
     "does not exist"},
    {"UnderAFile", [](const TempDir& d) { return Text(d) / "inner"; }, 100, FileRead::Failure::Missing,
     "does not exist"},
    {"Folder",
     [](const TempDir& d) {
         std::filesystem::create_directories(d / "folder.json");
         return d / "folder.json";
     },
     100, FileRead::Failure::NotAFile, "is a folder, not a file"},
    // A pipe with nobody writing must not hang the reader.
    {"Pipe",
     [](const TempDir& d) {
         ::mkfifo((d / "pipe").c_str(), 0600);
         return d / "pipe";
     },
     100, FileRead::Failure::NotAFile, "is not a regular file"},
    {"TooLarge", Text, 4, FileRead::Failure::TooLarge, "is larger than 4 bytes"},
    // A regular file whose reading fails: the kernel refuses to read the start of our own memory.
    {"ReadFails", [](const TempDir&) { return std::filesystem::path("/proc/self/mem"); }, 100,
     FileRead::Failure::Unreadable, "cannot be read: input/output error"},
};

class FileReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileReaderTest, SaysWhyAFileCannotBeRead) {
    TempDir dir;
    const ReadCase& c = GetParam();
    const FileRead r = ReadWholeFile(c.make(dir), c.maxBytes);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failure, c.failure);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    EXPECT_TRUE(r.bytes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileReaderTest, ReadsEveryByteOfARegularFile) {
    TempDir dir;
    const FileRead r = ReadWholeFile(Text(dir), 100);
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.bytes, std::string("line 1\nline\0 2", 14));
    std::ofstream(dir / "empty");
    EXPECT_TRUE(ReadWholeFile(dir / "empty").ok());
}

}  // namespace
