#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/data_files.h"
#include "platform/keys.h"
#include "records/game_options.h"
#include "services/audio.h"
#include "services/captions.h"
#include "services/font_text.h"
#include "services/menu.h"
#include "services/screens.h"
#include "shell/main_menu.h"
#include "shell/options_screen.h"
#include "support/game_fixture.h"

namespace {

using namespace platform::vk;
using records::GameOptions;
using testsupport::GlyphColour;
using testsupport::PictureColour;

// The options screen opened from the main menu, in a window, music and sound on, no text.
class OptionsScreen : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        mkdir("Data/Music", 0755);
        folder->Write("Data/Music/Menu.xm", "Extended Module: menu");
        folder->Write("Data/Save/options", "0\r\n1\r\n1\r\n\r\n\r\n");
        GameTest::StartUp();
        Tick();
        shell::MenuSelected = shell::miOptions;
        Click();
        Tick();
    }
    void Select(int item) {
        shell::MenuSelected = item;
        Tick();
    }
    // Item 4 selected and its entry switched on, one frame drawn.
    void StartTyping() {
        Select(shell::oiFreeText);
        Click();
        Tick();
        ASSERT_TRUE(shell::TextCursor->Active);
    }
    void Press(char c) { form->Application().KeyPress(c); }
    // A key as the keyboard gives it: its key-down, its character, then a frame.
    void Type(char c) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        KeyDown(static_cast<uint8_t>(upper));
        Press(c);
        Tick();
    }
    bool CursorShown() {
        return Pixel(static_cast<int>(shell::TextCursor->X), 390) == PictureColour("Cursor");
    }
    static uint16_t Glyph(int font, char c) { return GlyphColour(font, c - 47); }
};

TEST_F(OptionsScreen, OpensWithBackSelectedAndTheEntryOff) {
    EXPECT_EQ(shell::CurrentScreen, shell::scOptions);
    EXPECT_EQ(shell::MenuButtonCount, 5);
    EXPECT_EQ(shell::MenuSelected, shell::oiBack);
    ASSERT_NE(shell::TextCursor, nullptr);
    EXPECT_EQ(shell::TextCursor->X, 292);
    EXPECT_EQ(shell::TextCursor->Y, 390);
    EXPECT_EQ(shell::TextCursor->Z(), 7);
    EXPECT_FALSE(shell::TextCursor->Active);
    ASSERT_NE(shell::OptionsTitle, nullptr);
    EXPECT_EQ(Pixel(26, 126), PictureColour("OptionsTable"));
    // Here the highlighted button shows its "_Active" picture.
    EXPECT_EQ(Pixel(57, 460), PictureColour("Options_BackButton_Active", 1));
    for (int y : {221, 269, 317, 365})
        EXPECT_EQ(Pixel(31, y), PictureColour("Options_Button_Inactive", 1));
    EXPECT_EQ(Pixel(292, 390), PictureColour("MainMenuBackground")); // no cursor while off
}

struct TValuesCase {
    const char* name;
    bool fullScreen, musicOn, soundOn;
};

class OptionsValues : public OptionsScreen, public ::testing::WithParamInterface<TValuesCase> {};

// Of each pair the current value is lit (style 2); the other and the slash are not (style 1).
TEST_P(OptionsValues, DrawTheCurrentValueOfEachPairLit) {
    const TValuesCase& c = GetParam();
    GameOptions.FullScreen = c.fullScreen;
    GameOptions.MusicOn = c.musicOn;
    GameOptions.SoundOn = c.soundOn;
    GameOptions.AddText = "HI THERE";
    Tick();
    auto lit = [](bool current) { return current ? 2 : 1; };
    EXPECT_EQ(Pixel(292, 226), Glyph(lit(!c.fullScreen), 'W'));
    EXPECT_EQ(Pixel(394, 226), Glyph(1, '/'));
    EXPECT_EQ(Pixel(406, 226), Glyph(lit(c.fullScreen), 'F'));
    for (auto row : {std::make_pair(274, c.musicOn), std::make_pair(322, c.soundOn)}) {
        EXPECT_EQ(Pixel(292, row.first), Glyph(lit(row.second), 'O'));
        EXPECT_EQ(Pixel(326, row.first), Glyph(1, '/'));
        EXPECT_EQ(Pixel(339, row.first), Glyph(lit(!row.second), 'O'));
    }
    // The free text in the big font: "H" at 294, "I" after H's advance less 2.
    EXPECT_EQ(Pixel(294, 367), Glyph(3, 'H'));
    EXPECT_EQ(Pixel(312, 367), Glyph(3, 'I'));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsValues,
    ::testing::Values(TValuesCase{"WindowMusicOnSoundOn", false, true, true},
                      TValuesCase{"FullScreenMusicOffSoundOff", true, false, false},
                      TValuesCase{"WindowMusicOffSoundOn", false, false, true}),
    [](const ::testing::TestParamInfo<TValuesCase>& p) { return std::string(p.param.name); });

TEST_F(OptionsScreen, TypingWhileTheEntryIsOffChangesNothing) {
    GameOptions.AddText = "AB";
    Select(shell::oiFreeText);
    for (char c : {'a', 'Z', ' ', '\b'}) Type(c);
    EXPECT_EQ(GameOptions.AddText, "AB");
}

struct TCharCase {
    const char* name;
    char key;
    const char* stored; // what an empty text becomes
};

class OptionsCharacters : public OptionsScreen, public ::testing::WithParamInterface<TCharCase> {};

TEST_P(OptionsCharacters, OnlyLettersAndSpacesGoIn) {
    GameOptions.AddText = "";
    StartTyping();
    Press(GetParam().key);
    EXPECT_EQ(GameOptions.AddText, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsCharacters,
    ::testing::Values(TCharCase{"LowerA", 'a', "A"}, TCharCase{"LowerZ", 'z', "Z"},
                      TCharCase{"UpperA", 'A', "A"}, TCharCase{"UpperZ", 'Z', "Z"},
                      TCharCase{"Space", ' ', " "}, TCharCase{"Digit0", '0', ""},
                      TCharCase{"Digit9", '9', ""}, TCharCase{"Slash", '/', ""},
                      TCharCase{"Dot", '.', ""}, TCharCase{"Question", '?', ""},
                      // the neighbours of both letter ranges
                      TCharCase{"At", '@', ""}, TCharCase{"OpenBracket", '[', ""},
                      TCharCase{"Backtick", '`', ""}, TCharCase{"OpenBrace", '{', ""},
                      // control characters, Enter among them
                      TCharCase{"Nul", '\0', ""}, TCharCase{"Tab", '\t', ""},
                      TCharCase{"Enter", '\r', ""}, TCharCase{"Escape", '\x1b', ""},
                      TCharCase{"Delete", '\x7f', ""},
                      // letters of other alphabets, in their 8-bit codes
                      TCharCase{"LowerAUmlaut", '\xe4', ""}, TCharCase{"UpperAUmlaut", '\xc4', ""},
                      TCharCase{"SharpS", '\xdf', ""}),
    [](const ::testing::TestParamInfo<TCharCase>& p) { return std::string(p.param.name); });

TEST_F(OptionsScreen, TheEmptyTextsFirstLetterIsMeasuredFromTheSoundRowsOff) {
    GameOptions.AddText = "AB";
    StartTyping();
    Type('\b');
    Type('\b');
    ASSERT_EQ(GameOptions.AddText, "");
    Tick();
    // Nothing drawn for the free text: the pen stands after "OFF" at 339.
    EXPECT_EQ(shell::LastCharX, 384);
    Type('q');
    EXPECT_EQ(GameOptions.AddText, "Q");
}

TEST_F(OptionsScreen, BackspaceRemovesExactlyOneCharacterAndNothingOnAnEmptyText) {
    GameOptions.AddText = "A B  ";
    StartTyping();
    std::vector<std::string> texts;
    for (int i = 0; i < 7; ++i) {
        Type('\b');
        texts.push_back(GameOptions.AddText);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"A B ", "A B", "A ", "A", "", "", ""}));
}

TEST_F(OptionsScreen, AtTheWidthLimitLettersAreRefusedButSpacesStillGoIn) {
    GameOptions.AddText = "";
    StartTyping();
    // Each "W" moves the pen by 27 from 294; the cursor is 16 wide, so letters stop once
    // the text ends at 510 or beyond.
    std::vector<int32_t> ends;
    for (int i = 0; i < 12; ++i) {
        Type('W');
        ends.push_back(shell::LastCharX);
    }
    EXPECT_EQ(GameOptions.AddText, "WWWWWWWW");
    EXPECT_EQ(ends[6], 483); // the eighth letter still went in after this
    EXPECT_EQ(ends[7], 510);
    for (int i = 0; i < 40; ++i) Type(' '); // on past the edge of the screen
    EXPECT_EQ(GameOptions.AddText, "WWWWWWWW" + std::string(40, ' '));
    EXPECT_EQ(shell::LastCharX, 510 + 40 * 8);
    Type('A');
    EXPECT_EQ(GameOptions.AddText.size(), 48u);
    // After a space the cursor is centred under a space's gap.
    EXPECT_DOUBLE_EQ(shell::TextCursor->X, (830 + 2) - 8 - (16 - 8) / 2.0);
}

TEST_F(OptionsScreen, TheLimitComparesTheLastFramesEndWithTheMarginLessTheCursor) {
    StartTyping();
    for (auto c : {std::make_pair(509, "AB"), std::make_pair(510, "A")}) {
        GameOptions.AddText = "A";
        shell::LastCharX = c.first;
        Press('b');
        EXPECT_EQ(GameOptions.AddText, c.second) << "text ending at " << c.first;
    }
}

TEST_F(OptionsScreen, TheCursorFollowsTheTextAsThePreviousFrameDrewIt) {
    GameOptions.AddText = "";
    StartTyping();
    EXPECT_EQ(shell::TextCursor->X, 292); // an empty text puts it at its left end
    GameOptions.AddText = "AB";
    Tick();
    // Placed before the text is drawn: still measured from the sound row's "OFF" (F's
    // advance 18, pen 384).
    EXPECT_DOUBLE_EQ(shell::TextCursor->X, (384 + 2) - 18 - (16 - 18) / 2.0);
    Tick();
    // "AB" from 294 ends at 331; B's advance is 20.
    EXPECT_DOUBLE_EQ(shell::TextCursor->X, (331 + 2) - 20 - (16 - 20) / 2.0);
    GameOptions.AddText = "";
    Tick();
    EXPECT_EQ(shell::TextCursor->X, 292);
}

TEST_F(OptionsScreen, TheCursorBlinksWhileTypingAndHidesWhenTheEntryEnds) {
    GameOptions.AddText = "AB";
    StartTyping();
    Tick();
    std::vector<bool> shown;
    for (int i = 0; i < 60; ++i) {
        Tick();
        shown.push_back(CursorShown());
    }
    EXPECT_EQ(shown.front(), true);
    int changes = 0;
    for (size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1];
    // Half a second shown, half a second hidden, at 30 ms a frame.
    EXPECT_EQ(changes, 3);
    Click(); // item 4 again: typing off
    EXPECT_FALSE(shell::TextCursor->Active);
    for (int i = 0; i < 20; ++i) {
        Tick();
        EXPECT_FALSE(CursorShown());
    }
}

struct TEntryKeyCase {
    const char* name;
    int32_t selected; // as the keys or the pointer left it
    uint16_t key;
    int32_t selectedAfter;
    bool typingAfter;
};

class OptionsEntryKeys : public OptionsScreen,
                         public ::testing::WithParamInterface<TEntryKeyCase> {};

TEST_P(OptionsEntryKeys, AKeyDownEndsTheEntryUnlessTheFreeTextStaysSelected) {
    const TEntryKeyCase& c = GetParam();
    GameOptions.AddText = "";
    StartTyping();
    shell::MenuSelected = c.selected;
    KeyDown(c.key);
    EXPECT_EQ(shell::MenuSelected, c.selectedAfter);
    EXPECT_EQ(shell::TextCursor->Active, c.typingAfter);
    Press('x');
    EXPECT_EQ(GameOptions.AddText, c.typingAfter ? "X" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsEntryKeys,
    ::testing::Values(
        TEntryKeyCase{"DownToBack", 4, Down, 5, false}, TEntryKeyCase{"UpToSound", 4, Up, 3, false},
        TEntryKeyCase{"LeftStays", 4, Left, 4, true},
        TEntryKeyCase{"RightStays", 4, Right, 4, true},
        TEntryKeyCase{"LetterTyped", 4, 'X', 4, true},
        // the pointer moved the selection away: the key ends the entry and is not typed
        TEntryKeyCase{"LetterOnMusic", 2, 'X', 2, false},
        TEntryKeyCase{"ShiftOnBack", 5, Shift, 5, false}),
    [](const ::testing::TestParamInfo<TEntryKeyCase>& p) { return std::string(p.param.name); });

TEST_F(OptionsScreen, EnterSwitchesTheEntryAndIsNeverTyped) {
    GameOptions.AddText = "";
    Select(shell::oiFreeText);
    KeyDown(Return);
    Press('\r');
    EXPECT_TRUE(shell::TextCursor->Active);
    KeyDown(Return);
    Press('\r');
    EXPECT_FALSE(shell::TextCursor->Active);
    EXPECT_EQ(GameOptions.AddText, "");
}

TEST_F(OptionsScreen, PointingAtAnotherButtonLeavesTheEntryOnUntilAKey) {
    StartTyping();
    const shell::TMenuButton* music = shell::MenuButtons[shell::oiMusic];
    MouseMove(static_cast<int>(music->X) + 3, static_cast<int>(music->Y) + 3);
    Tick();
    EXPECT_EQ(shell::MenuSelected, shell::oiMusic);
    EXPECT_TRUE(shell::TextCursor->Active);
    // The key's own key-down ends the entry before its character comes.
    Type('k');
    EXPECT_FALSE(shell::TextCursor->Active);
    EXPECT_EQ(GameOptions.AddText, "");
}

TEST_F(OptionsScreen, MusicStopsAtOnceAndRestartsFromTheBeginning) {
    ASSERT_EQ(machine.Music.Log, (std::vector<std::string>{"load Data/Music/Menu.xm", "play 1"}));
    Select(shell::oiMusic);
    Click();
    EXPECT_FALSE(GameOptions.MusicOn);
    EXPECT_EQ(machine.Music.Playing, 0);
    EXPECT_EQ(shell::SongHandle, 0);
    Ticks(5);
    Click();
    EXPECT_TRUE(GameOptions.MusicOn);
    EXPECT_EQ(machine.Music.Log,
              (std::vector<std::string>{"load Data/Music/Menu.xm", "play 1", "free 1",
                                        "load Data/Music/Menu.xm", "play 2"}));
    EXPECT_EQ(machine.Music.Playing, 2);
}

TEST_F(OptionsScreen, SwitchingSoundOffStillClicksAndSwitchingItOnPlaysNothingYet) {
    Select(shell::oiSound);
    const int pressed = CountSounds("Button_Pressed");
    Click();
    EXPECT_FALSE(GameOptions.SoundOn);
    EXPECT_EQ(CountSounds("Button_Pressed"), pressed + 1);
    Click();
    EXPECT_TRUE(GameOptions.SoundOn);
    EXPECT_EQ(CountSounds("Button_Pressed"), pressed + 1);
    const int activated = CountSounds("Button_Activated");
    Select(shell::oiMusic); // the next sound plays again
    EXPECT_EQ(CountSounds("Button_Activated"), activated + 1);
}

TEST_F(OptionsScreen, TheDisplayModeChangesAtOnceAndLeavingUndoesNothing) {
    Select(shell::oiDisplayMode);
    Click();
    EXPECT_TRUE(GameOptions.FullScreen);
    EXPECT_TRUE(machine.Display.IsFullScreen());
    Select(shell::oiMusic);
    Click();
    Select(shell::oiSound);
    Click();
    StartTyping();
    Type('o');
    Type('k');
    Select(shell::oiBack);
    Click();
    EXPECT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miOptions);
    EXPECT_EQ(shell::TextCursor, nullptr);
    EXPECT_EQ(shell::OptionsTitle, nullptr);
    Tick();
    EXPECT_TRUE(machine.Display.IsFullScreen());
    EXPECT_TRUE(GameOptions.FullScreen);
    EXPECT_FALSE(GameOptions.MusicOn);
    EXPECT_FALSE(GameOptions.SoundOn);
    EXPECT_EQ(GameOptions.AddText, "OK");
    EXPECT_EQ(machine.Music.Playing, 0); // the main menu does not start the music again
}

TEST_F(OptionsScreen, AltEnterOnTheDisplayModeSwitchesTwice) {
    Select(shell::oiDisplayMode);
    KeyDown(Return, platform::ssAlt);
    EXPECT_FALSE(GameOptions.FullScreen);
    EXPECT_FALSE(machine.Display.IsFullScreen());
}

TEST_F(OptionsScreen, ADoubleClickOnTheMenusOptionsItemComesStraightBack) {
    Select(shell::oiBack);
    Click();
    ASSERT_EQ(shell::MenuSelected, shell::miOptions);
    Click();
    Click();
    EXPECT_EQ(shell::CurrentScreen, shell::scMainMenu);
    EXPECT_EQ(shell::MenuSelected, shell::miOptions);
    Tick();
    // A new visit opens as the first did, the entry off.
    Click();
    Tick();
    EXPECT_EQ(shell::MenuSelected, shell::oiBack);
    EXPECT_FALSE(shell::TextCursor->Active);
}

// Pictures without the text cursor: the set-up stops at it with the error shown.
class OptionsWithoutCursor : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        std::vector<platform::TPictureRecord> pictures;
        for (const platform::TPictureRecord& p : testsupport::TestImages1())
            if (p.Name != "Cursor") pictures.push_back(p);
        platform::WritePictureList("Data/Res/Images1.dxg", pictures);
        GameTest::StartUp();
        Tick();
    }
};

TEST_F(OptionsWithoutCursor, TheScreenCutShortStillTicksTakesKeysAndGoesBack) {
    shell::MenuSelected = shell::miOptions;
    Click();
    ASSERT_EQ(machine.System.Messages, (std::vector<std::string>{"Image 'Cursor' not found"}));
    EXPECT_EQ(shell::CurrentScreen, shell::scOptions);
    EXPECT_EQ(shell::TextCursor, nullptr);
    GameOptions.AddText = "";
    Tick();
    KeyDown(Up);
    EXPECT_EQ(shell::MenuSelected, shell::oiFreeText);
    Click(); // no entry to switch on
    form->Application().KeyPress('a');
    Tick();
    EXPECT_EQ(GameOptions.AddText, "");
    KeyDown(Down);
    KeyDown(Return);
    EXPECT_EQ(shell::CurrentScreen, shell::scMainMenu);
    Tick();
    EXPECT_EQ(machine.System.Messages.size(), 1u);
}

} // namespace
