/*
 * Checks how shortcut files are read and recognised, and how the system layer handles the cursor,
 * files, the clock and messages. The shortcut functions work on plain strings and need no setup,
 * whereas the system tests open a session first and build the system object with a null argument.
 * The file test creates what it looks for in a scratch folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_url_file.h"
#include "support/scratch_folder.h"

using platform::sdl::IsShortcutFile;
using platform::sdl::UrlOfShortcut;

TEST(SdlUrlFile, ReadsTheUrlLine) {
    EXPECT_EQ(UrlOfShortcut("[InternetShortcut]\nURL=http://localhost:8080/play\n"),
              "http://localhost:8080/play");
    EXPECT_EQ(
        UrlOfShortcut("[InternetShortcut]\r\nURL=http://example.org/a?b=c\r\nIconIndex=0\r\n"),
        "http://example.org/a?b=c");
    // The key matches in any case, spaces around the equals sign and after the address are
    // dropped, and other keys may come first.
    EXPECT_EQ(UrlOfShortcut("[InternetShortcut]\r\nIconIndex=0\r\nurl = http://x.test/ \r\n"),
              "http://x.test/");
    // A byte order mark is skipped and no section header is needed. The hex escape ends before the
    // U because U is no hex digit.
    EXPECT_EQ(UrlOfShortcut("\xEF\xBB\xBFURL=http://bom.test/"), "http://bom.test/");
    // BASEURL also ends in URL=, so the whole key has to match, not just a part of the line.
    EXPECT_EQ(UrlOfShortcut("[DEFAULT]\nBASEURL=http://wrong.test/\nURL=http://right.test/\n"),
              "http://right.test/");
}

TEST(SdlUrlFile, NoUrlLineGivesNothing) {
    EXPECT_EQ(UrlOfShortcut(""), "");
    EXPECT_EQ(UrlOfShortcut("[InternetShortcut]\r\nIconIndex=0\r\n"), "");
    EXPECT_EQ(UrlOfShortcut("URL http://no.equals/\n"), "");
    EXPECT_EQ(UrlOfShortcut("URLS=http://other.key/\n"), "");
}

TEST(SdlUrlFile, ShortcutFilesByExtension) {
    EXPECT_TRUE(IsShortcutFile("play.url"));
    EXPECT_TRUE(IsShortcutFile("Data/PLAY.URL"));
    EXPECT_FALSE(IsShortcutFile("play.urls"));
    // Without a dot the name has no extension, even though it ends in the right letters.
    EXPECT_FALSE(IsShortcutFile("url"));
}

TEST(SdlSystem, CursorKeepsAWindowsDisplayCount) {
    platform::sdl::TSdlSession session;
    platform::sdl::TSystem system(nullptr);
    EXPECT_EQ(system.CursorCount(), 0);
    EXPECT_TRUE(system.CursorShown());
    // Returns the new count, and the cursor is shown while that count is 0 or more. A hide
    // therefore needs a matching show, and a surplus show (count 1) absorbs the next hide.
    EXPECT_EQ(system.ShowCursor(false), -1);
    EXPECT_FALSE(system.CursorShown());
    EXPECT_EQ(system.ShowCursor(false), -2);
    EXPECT_EQ(system.ShowCursor(true), -1);
    EXPECT_FALSE(system.CursorShown()); // still below 0
    EXPECT_EQ(system.ShowCursor(true), 0);
    EXPECT_TRUE(system.CursorShown());
    EXPECT_EQ(system.ShowCursor(true), 1);
    EXPECT_TRUE(system.CursorShown());
    EXPECT_EQ(system.ShowCursor(false), 0);
    EXPECT_TRUE(system.CursorShown());
}

TEST(SdlSystem, FilesClockAndMessages) {
    platform::sdl::TSdlSession session;
    platform::sdl::TSystem system(nullptr);
    const testsupport::TScratchFolder scratch;
    const std::string dir = scratch.Path() + "/";
    const std::string path = dir + "exists.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // check.
    std::ofstream(path) << "x";
    EXPECT_TRUE(system.FileExists(path));
    EXPECT_FALSE(system.FileExists(dir + "missing.txt"));
    EXPECT_FALSE(system.FileExists(dir)); // a folder is no file

    // A shortcut without a URL line opens nothing and does not fail.
    std::ofstream(dir + "empty.url") << "[InternetShortcut]\r\n";
    system.OpenFile(dir + "empty.url");
    system.OpenFile(dir + "missing.url");

    const uint32_t t0 = system.Milliseconds();
    // Both readings may fall in the same millisecond, so equal is allowed.
    EXPECT_GE(system.Milliseconds(), t0);

    ::testing::internal::CaptureStderr();
    // The text must come out on stderr unchanged, with one newline added.
    system.MessageBox("Image 'Cloud' not found");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Image 'Cloud' not found\n");
}
