// The dialogs over the playfield: their windows and the name entry's cursor.
#include <gtest/gtest.h>

#include "services/captions.h"
#include "support/game_fixture.h"
#include "world/game_dialog.h"

namespace {

// Counts the engine's sprites around opening and closing dialogs, to show that a dialog releases
// exactly what it created.
class GameDialogRelease : public testsupport::GameTest {
protected:
    // The data files must exist before start-up, which is why the two steps are separate here.
    void SetUp() override {
        GameTest::SetUp();
        WriteDataFiles();
        GameTest::StartUp();
    }
    // Whether the engine still holds the sprite, after its sweep of dead sprites.
    bool Alive(const platform::TSprite* sprite) {
        // Dead sprites stay in the engine's list until this sweep. Only addresses are compared
        // afterwards, so a pointer to a sprite already freed may be passed in.
        form->MDXSpriteEngine.FreeDead();
        for (int i = 0; i < form->MDXSpriteEngine.Count(); ++i)
            if (form->MDXSpriteEngine.Item(i) == sprite) return true;
        return false;
    }
};

// The name entry adds two sprites, its window and its cursor. Opening another dialog on top must
// drop both and add one window, hence before + 1.
TEST_F(GameDialogRelease, AReplacedNameEntryLeavesNeitherItsWindowNorItsCursorBehind) {
    const int before = form->MDXSpriteEngine.Count();
    world::ShowGameDialog(world::gdNameEntry);
    const shell::TCaption* entryWindow = world::GameDialogWindow;
    const shell::TCursorCaption* cursor = shell::TextCursor;
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->Active);

    world::ShowGameDialog(world::gdSendQuery);
    EXPECT_EQ(world::GameDialog, world::gdSendQuery);
    EXPECT_EQ(shell::TextCursor, nullptr);
    ASSERT_NE(world::GameDialogWindow, nullptr);
    EXPECT_NE(world::GameDialogWindow, entryWindow);
    EXPECT_TRUE(Alive(world::GameDialogWindow));
    EXPECT_FALSE(Alive(entryWindow));
    EXPECT_FALSE(Alive(cursor));
    // The Alive calls above have already swept out the dead sprites, so this counts live ones.
    EXPECT_EQ(form->MDXSpriteEngine.Count(), before + 1);
}

TEST_F(GameDialogRelease, ClosingTheNameEntryRemovesItsCursorAndForgetsIt) {
    const int before = form->MDXSpriteEngine.Count();
    world::ShowGameDialog(world::gdNameEntry);
    EXPECT_EQ(form->MDXSpriteEngine.Count(), before + 2);
    const shell::TCursorCaption* cursor = shell::TextCursor;

    // Closing also sets the game running again.
    world::CloseGameDialog();
    EXPECT_EQ(world::GameDialog, world::gdNone);
    EXPECT_TRUE(world::GameRunning);
    EXPECT_EQ(shell::TextCursor, nullptr);
    EXPECT_EQ(world::GameDialogWindow, nullptr);
    EXPECT_FALSE(Alive(cursor));
    EXPECT_EQ(form->MDXSpriteEngine.Count(), before);
    // A second close finds nothing left to release.
    world::CloseGameDialog();
    EXPECT_EQ(form->MDXSpriteEngine.Count(), before);
}

// The cursor is put into the global by the test and not by a dialog. Closing the pause dialog must
// leave it alone, even though TextCursor points to it.
TEST_F(GameDialogRelease, AnotherDialogsCloseLeavesACursorItDidNotMake) {
    auto* cursor = new shell::TCursorCaption("Cursor", 0, 0);
    shell::TextCursor = cursor;
    world::ShowGameDialog(world::gdPause);
    world::CloseGameDialog();
    EXPECT_EQ(shell::TextCursor, cursor);
    EXPECT_TRUE(Alive(cursor));
}

} // namespace
