#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/special_files.h"

namespace {

using testsupport::GameTest;
using testsupport::TSpecialFile;

class SpecialDataFile : public GameTest {};

// A data file that is not a regular file stops the start-up with a message naming it,
// at once: a FIFO does not hold the window back and /dev/zero is not read to the end.
TEST_F(SpecialDataFile, IsRefusedWithAMessageNamingIt) {
    for (const char* file :
         {"Data/Res/Images1.dxg", "Data/Res/Images2.dxg", "Data/Res/Sounds.dxw"}) {
        for (TSpecialFile kind :
             {TSpecialFile::Fifo, TSpecialFile::LinkToDevZero, TSpecialFile::Folder}) {
            SCOPED_TRACE(std::string(file) + " is " + testsupport::SpecialFileName(kind));
            std::filesystem::remove_all("Data");
            WriteDataFiles();
            testsupport::MakeSpecialFile(kind, file);
            testsupport::TFifoRelease release(file);
            form.reset();
            machine.System.Messages.clear();
            GameTest::StartUp();
            EXPECT_FALSE(release.HadToRelease());
            ASSERT_EQ(machine.System.Messages.size(), 1u);
            EXPECT_EQ(machine.System.Messages[0], std::string(file) + ": is not a regular file");
            EXPECT_FALSE(form->StartedUp());
        }
    }
}

} // namespace
