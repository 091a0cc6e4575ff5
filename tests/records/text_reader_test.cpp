/*
 * Checks how text from the save files is turned into numbers and lines. ParseNumber judges a whole
 * string, while TTextReader walks through a file with ReadLine and ReadNumberLine, which share one
 * position, so the order of the calls decides what each returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "records/text_reader.h"
#include "records_files_fixture.h"

namespace {

using RecordsTextReader = RecordsFiles;

TEST(RecordsParseNumber, AcceptsOnlySigned32BitDecimals) {
    // Values out of range give BadNumberValue and are not clamped to the nearest limit. The lowest
    // value is written as a subtraction because 2147483648 by itself does not fit a 32-bit int.
    const struct {
        const char* Text;
        std::int32_t Expected;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", records::BadNumberValue},
        {"-2147483649", records::BadNumberValue},
        {"99999999999999999999", records::BadNumberValue},
        {"12abc", records::BadNumberValue},
        {"abc", records::BadNumberValue},
        {"-", records::BadNumberValue},
        {"+", records::BadNumberValue},
        {"--1", records::BadNumberValue},
        {"1.5", records::BadNumberValue},
        {"0x10", records::BadNumberValue},
        {"", records::BadNumberValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(records::ParseNumber(c.Text), c.Expected) << '"' << c.Text << '"';
    }
}

TEST_F(RecordsTextReader, LinesEndAtLfWithOrWithoutCr) {
    WriteFile("t", "one\r\ntwo\nthree\rstill three\r\n\r\n  six  \nlast");
    records::TTextReader reader(Folder + "/t");
    EXPECT_EQ(reader.ReadLine(), "one");
    EXPECT_EQ(reader.ReadLine(), "two");
    EXPECT_EQ(reader.ReadLine(), "three\rstill three");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadLine(), "  six  ");
    EXPECT_EQ(reader.ReadLine(), "last");
    // Past the end, a line is empty and a number 0, so neither can be told from an empty line or a
    // real 0.
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadNumberLine(), 0);
}

TEST_F(RecordsTextReader, NumbersSkipBlanksAndEmptyLinesAndTheRestOfTheirLine) {
    WriteFile("t", "\r\n \t\n\t  -17\tand more\r\nafter\n+5\n12 34\nnext\n  \n");
    records::TTextReader reader(Folder + "/t");
    // Skips two blank lines and the indent, reads up to the tab and drops "and more", which leaves
    // the next call at "after".
    EXPECT_EQ(reader.ReadNumberLine(), -17);
    EXPECT_EQ(reader.ReadLine(), "after");
    EXPECT_EQ(reader.ReadNumberLine(), 5);
    EXPECT_EQ(reader.ReadNumberLine(), 12); // " 34" is the rest of the line
    EXPECT_EQ(reader.ReadLine(), "next");
    EXPECT_EQ(reader.ReadNumberLine(), 0); // only blanks left
    EXPECT_EQ(reader.ReadLine(), "");
}

TEST_F(RecordsTextReader, ABadNumberStillUsesUpItsLine) {
    // The 7 must not be taken as the next number, or the name after it would be read one line out
    // of step.
    WriteFile("t", "12x 7\nNAME\n");
    records::TTextReader reader(Folder + "/t");
    EXPECT_EQ(reader.ReadNumberLine(), records::BadNumberValue);
    EXPECT_EQ(reader.ReadLine(), "NAME");
}

TEST_F(RecordsTextReader, AFileThatCannotBeOpenedReadsAsEmpty) {
    records::TTextReader missing(Folder + "/nothing here");
    EXPECT_EQ(missing.ReadLine(), "");
    EXPECT_EQ(missing.ReadNumberLine(), 0);

    records::TTextReader folder(Folder); // a folder is not a file
    EXPECT_EQ(folder.ReadLine(), "");
    EXPECT_EQ(folder.ReadNumberLine(), 0);
}

} // namespace
