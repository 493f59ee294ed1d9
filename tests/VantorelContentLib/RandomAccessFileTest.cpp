// The desktop random-access file keeps the platform class's semantics for "r" and "rwd".
#include "VantorelContentLib/RandomAccessFile.h"
#include "tests/VantorelContentLib/ContentTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace VantorelContentLib {
namespace {

using namespace testing;

TEST(RandomAccessFile, ReadsAtThePointerAndAnswersMinusOneAtTheEnd) {
    TempFolder folder;
    WriteBytes(folder.File("f.bin"), PatternBytes(10));
    RandomAccessFile file(folder.File("f.bin"), "r");
    EXPECT_EQ(file.length(), 10);
    Bytes buffer(8);
    file.seek(6);
    // Only four of the ten bytes lie past offset 6, so the count returned is 4 and not the
    // buffer's 8; -1 is kept for a read that starts at the end.
    EXPECT_EQ(file.read(buffer), 4);
    EXPECT_EQ(file.getFilePointer(), 10);
    EXPECT_EQ(file.read(buffer), -1);
    EXPECT_THROW(file.write(buffer), ContentIOError);
}

TEST(RandomAccessFile, ReadWriteModeWritesAtThePointerAndSetsTheLength) {
    TempFolder folder;
    std::string path = folder.File("f.bin");
    WriteBytes(path, Bytes(8, 0));
    RandomAccessFile file(path, "rwd");
    file.seek(6);
    // Four bytes from offset 6 run two past the old end at 8, so the file grows to 10.
    file.write(Bytes{1, 2, 3, 4});
    EXPECT_EQ(file.length(), 10);
    file.setLength(7);
    // The write left the pointer at 10; cutting the file to 7 pulls it back to the new end.
    EXPECT_EQ(file.getFilePointer(), 7);
    file.close();
    EXPECT_TRUE(SameBytes(ReadBytes(path), (Bytes{0, 0, 0, 0, 0, 0, 1})));
}

TEST(RandomAccessFile, RejectsOtherModesAndMissingFiles) {
    TempFolder folder;
    WriteBytes(folder.File("f.bin"), Bytes(4, 0));
    EXPECT_THROW(RandomAccessFile(folder.File("f.bin"), "rw+"), std::invalid_argument);
    EXPECT_THROW(RandomAccessFile(folder.File("missing.bin"), "rwd"), ContentIOError);
    // The failed "rwd" open must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing.bin")));
}

}  // namespace
}  // namespace VantorelContentLib
