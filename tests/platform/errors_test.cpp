/*
 * Checks that %s is replaced and that text without it stays unchanged.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"

TEST(FormatMessage, SubstitutesTheName) {
    EXPECT_EQ(platform::FormatMessage("Image '%s' not found", "Cloud"), "Image 'Cloud' not found");
    EXPECT_EQ(platform::FormatMessage("no slot", "x"), "no slot");
}
