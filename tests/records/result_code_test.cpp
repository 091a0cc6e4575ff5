/*
 * Tests how a result becomes a code: ResultMessage builds a text of named fields, TextToBits turns
 * its bytes into "0" and "1" characters, and BitsToCode maps each five bits to one symbol of
 * CodeAlphabet. The message is padded to a multiple of five bytes, so the bits divide into whole
 * groups. The random test sends codes through the score server's decoder and parser, which ties
 * both sides to the same format.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "records/code_alphabet.h"
#include "records/result_code.h"
#include "scoreserver/result_message.h"

using namespace records;

TEST(CodeAlphabet, ThirtyTwoDifferentUnreservedCharacters) {
    const std::string unreserved =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    std::set<char> seen;
    for (int g = 0; g < CodeAlphabetSize; ++g) {
        EXPECT_NE(unreserved.find(CodeAlphabet[g]), std::string::npos) << CodeAlphabet[g];
        seen.insert(CodeAlphabet[g]);
    }
    // The set drops duplicates, so a size of 32 proves that the symbols differ and a code can be
    // decoded without ambiguity.
    EXPECT_EQ(seen.size(), 32u);
}

TEST(ResultCode, ByteBitsTableAndItsInverse) {
    std::array<std::string, 256> table;
    BuildByteBitsTable(table);
    EXPECT_EQ(table[0], "00000000");
    EXPECT_EQ(table[1], "00000001");
    EXPECT_EQ(table[0xA5], "10100101");
    EXPECT_EQ(table[255], "11111111");
    for (int v = 0; v < 256; ++v) EXPECT_EQ(BitsToByte(table[v]), v);
    EXPECT_EQ(BitsToByte("1000000011"), 0x80); // only the first eight count
    // The explicit length of 3 keeps the final zero byte, which would otherwise end the string.
    EXPECT_EQ(TextToBits(std::string("A\xff\0", 3)), "010000011111111100000000");
}

TEST(ResultCode, GroupIndexAndCode) {
    struct TCase {
        const char* Group;
        int Index;
    };
    for (const TCase& c :
         {TCase{"00000", 1}, {"00001", 2}, {"10000", 17}, {"11110", 31}, {"11111", 32}}) {
        // Indexes count from 1: "10000" is 16 and gives 17. Using one on CodeAlphabet, which
        // counts from 0, needs a subtraction of 1.
        EXPECT_EQ(BitGroupIndex(c.Group), c.Index) << c.Group;
    }
    // A bit text that is not whole groups is filled with "0" in front.
    EXPECT_EQ(BitsToCode("1"), std::string(1, CodeAlphabet[1]));
    // Six bits are filled to "0000111111" and split into "00001" and "11111", which are offsets 1
    // and 31.
    EXPECT_EQ(BitsToCode("111111"), (std::string{CodeAlphabet[1], CodeAlphabet[31]}));
    EXPECT_EQ(BitsToCode(""), "");
}

TEST(ResultCode, VersionAnswerField) {
    struct TCase {
        const char* Answer;
        const char* P;
    };
    const TCase cases[] = {
        {"OK", ""},
        {"OK|1|2|3|4|5", "4"},
        {"OK|1|2|3|4", ""},
        {"OK|1|2|3|4|", "4"},
        {"OK|a|b|c|token|rest|more", "token"},
        {"OK|||||", ""},
        {"OK|1|2|3||5", ""},
    };
    // The field is the fifth, counting "OK" as the first, and must be closed by another "|". So
    // "OK|1|2|3|4" gives nothing, while "OK|1|2|3|4|" gives "4".
    for (const TCase& c : cases) EXPECT_EQ(VersionAnswerField(c.Answer), c.P) << c.Answer;
}

TEST(ResultCode, EmptyMessageIsPaddedToFortyAndCodedToSixtyFour) {
    const std::string msg = ResultMessage("", 0, "", "");
    // The text up to "z=" has 37 bytes, so three "0" are added to reach 40. That makes 320 bits,
    // or 64 symbols.
    EXPECT_EQ(msg, "type=0|name=|score=0|key=K|p=|add=|z=000");
    const std::string code = BitsToCode(TextToBits(msg));
    EXPECT_EQ(code, "EHWQ0S9X61Y6WRBDCMYQRWV3DXS6AF9GFHNPAY9X9DY70FBWC5J68FBWF8YK0C1G");
    // Every code starts with the symbols of "type=".
    const int typeIndexes[] = {15, 18, 29, 24, 1, 26, 10, 30};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(code[static_cast<size_t>(i)], CodeAlphabet[typeIndexes[i] - 1]);
}

TEST(ResultCode, MessageFieldsInOrderWithPaddingOnlyWhereNeeded) {
    EXPECT_EQ(ResultMessage("BOB", 0, "", ""), "type=0|name=BOB|score=0|key=K|p=|add=|z=");
    const std::string msg = ResultMessage("ANNA", -1234, "4", "HI | THERE=1");
    EXPECT_EQ(msg, "type=0|name=ANNA|score=-1234|key=K|p=4|add=HI | THERE=1|z=00");
    // The same bits as base 32 of RFC 4648, in our alphabet.
    EXPECT_EQ(BitsToCode(TextToBits(msg)),
              "EHWQ0S9X61Y6WRBDCMYM2KJE85Y76RVFE9JKTB9H68SK8Z3BCNWKTJVWE0YK8Z31CHJ3TJ2941Y20N288N94"
              "AF9HFHX3TC1G");
}

TEST(ResultCode, RandomMessagesCodeInLengthAndAlphabetAndDecodeBack) {
    // The fixed seed gives the same messages on each run, so a failure can be repeated.
    std::mt19937 rng(20261219);
    const std::string alphabet(CodeAlphabet, CodeAlphabetSize);
    for (int round = 0; round < 300; ++round) {
        std::string name, add;
        for (int n = static_cast<int>(rng() % 12); n > 0; --n)
            name += static_cast<char>('A' + rng() % 26);
        // Bytes from 1 to 255 include "|" and "=", so the parser has to recover the text even when
        // it contains the separators.
        for (int n = static_cast<int>(rng() % 40); n > 0; --n)
            add += static_cast<char>(1 + rng() % 255);
        const int32_t score = static_cast<int32_t>(rng());
        const std::string token = std::to_string(rng());
        const std::string msg = ResultMessage(name, score, token, add);
        ASSERT_EQ(msg.size() % 5, 0u);
        const std::string code = BitsToCode(TextToBits(msg));
        ASSERT_EQ(code.size(), msg.size() / 5 * 8);
        ASSERT_EQ(code.find_first_not_of(alphabet), std::string::npos);

        std::string decoded, why;
        ASSERT_TRUE(scoreserver::CodeToText(code, decoded));
        ASSERT_EQ(decoded, msg);
        scoreserver::TResult r;
        ASSERT_TRUE(scoreserver::ParseResultMessage(decoded, r, why)) << why << " " << msg;
        EXPECT_EQ(r.Name, name);
        EXPECT_EQ(r.Score, score);
        EXPECT_EQ(r.Token, token);
        EXPECT_EQ(r.AddText, add);
    }
}
