/*
 * Checks that files are read only if they are regular and within a size limit, and that refusals
 * carry exact messages. The tests work on files made in a scratch folder, from the low-level
 * reader up to the data file loaders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/regular_file.h"
#include "support/game_fixture.h"
#include "support/special_files.h"

using namespace platform;
using testsupport::TSpecialFile;

namespace {

TEST(RegularFile, OnlyRegularFilesWithinTheLimitAreRead) {
    testsupport::TScratchFolder folder(testsupport::TScratchFolder::Entered);
    folder.Write("ten", "0123456789");
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadRegularFile("ten", 10, bytes), TFileRead::Ok);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    // The limit is inclusive: ten bytes pass with 10 and fail with 9. The refusal must also clear
    // the bytes left by the read before.
    EXPECT_EQ(ReadRegularFile("ten", 9, bytes), TFileRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadRegularFile("missing", 10, bytes), TFileRead::CannotOpen);
    folder.Write("empty", "");
    EXPECT_EQ(ReadRegularFile("empty", 0, bytes), TFileRead::Ok);
    EXPECT_TRUE(IsReadableRegularFile("ten"));
    EXPECT_FALSE(IsReadableRegularFile("missing"));

    for (TSpecialFile kind :
         {TSpecialFile::Fifo, TSpecialFile::LinkToDevZero, TSpecialFile::Folder}) {
        SCOPED_TRACE(testsupport::SpecialFileName(kind));
        testsupport::MakeSpecialFile(kind, "special");
        // Opening a FIFO for reading normally blocks until a writer comes. This guard must exist
        // before the reads, and is asked afterwards whether it had to step in.
        testsupport::TFifoRelease release("special");
        EXPECT_EQ(ReadRegularFile("special", 1 << 20, bytes), TFileRead::NotRegular);
        EXPECT_FALSE(IsReadableRegularFile("special"));
        try {
            ReadWholeFile("special");
            ADD_FAILURE() << "read";
        } catch (const EError& e) {
            EXPECT_STREQ(e.what(), "special: is not a regular file");
        }
        EXPECT_FALSE(release.HadToRelease());
        // The next kind is made under the same name.
        std::filesystem::remove_all("special");
    }
}

TEST(RegularFile, ADataFileFarBeyondAnyRealSizeIsRefused) {
    testsupport::TScratchFolder folder(testsupport::TScratchFolder::Entered);
    {
        // The inner scope closes the stream, so the file has its full size of 67,108,866 bytes
        // before it is read.
        std::ofstream out("huge.dxg", std::ios::binary);
        out.seekp((64 << 20) + 1); // sparse: no real disk space
        out.put('x');
    }
    try {
        ReadPictureList("huge.dxg");
        FAIL();
    } catch (const EError& e) {
        EXPECT_STREQ(e.what(), "huge.dxg: is too large");
    }
}

} // namespace
