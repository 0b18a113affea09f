/*
 * Checks how key-binding text becomes the table of action shortcuts and their key display indexes.
 * The tests build a small binding tree, let ReadBindings parse it into the shared table, and
 * compare the entries. That table outlives a single read, so each test that fills it must end with
 * a release.
 */
#include "Thalk/App/ActionKeys.h"

#include "Sdk/Data/DataTree.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// A key-binding context holding the given children.
std::unique_ptr<Sdk::CDataTree> Context(const std::vector<std::pair<const char*, const char*>>& vBindings)
{
    auto pContext = std::make_unique<Sdk::CDataTree>("MarrakKey");
    for (const auto& [szName, szBinding] : vBindings)
        pContext->GetOrCreateChild(szName)->m_Value.SetFromString(szBinding);
    return pContext;
}

// Releases the shared table after each test, also when an assertion failed, so that no binding
// reaches the next one.
class ActionKeyShortcutsTest : public testing::Test
{
protected:
    void TearDown() override { Thalk::ReleaseActionKeyTable(); }
};
} // namespace

TEST(ActionKeyTable, OneTableUntilReleasedThenANewEmptyOne)
{
    Thalk::CActionKeyTable* pFirst = Thalk::GetActionKeyTable();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->empty());
    (*pFirst)[5] = 12;
    // A second call gives the same table with the entry still in it.
    EXPECT_EQ(Thalk::GetActionKeyTable(), pFirst);
    EXPECT_EQ(Thalk::GetActionKeyTable()->at(5), 12);

    Thalk::ReleaseActionKeyTable();
    Thalk::CActionKeyTable* pSecond = Thalk::GetActionKeyTable();
    ASSERT_NE(pSecond, nullptr);
    // Emptiness is what shows a new table: the addresses are not compared, because the allocator
    // may hand out the freed one again.
    EXPECT_TRUE(pSecond->empty());
    Thalk::ReleaseActionKeyTable();
}

TEST(KeyDisplayIndex, NamesAreExactAndCaseSensitive)
{
    // Digits take 0 to 9 and letters follow from 10, so KEY_Z is 10 + 25 = 35 and KEY_F15 is 36 +
    // 14 = 50. Lower case, a trailing space, an empty name or a whole binding give -1.
    const std::pair<const char*, int> CASES[] = {{"KEY_0", 0},           {"KEY_9", 9},         {"KEY_A", 10},
                                                 {"KEY_Z", 35},          {"KEY_F1", 36},       {"KEY_F15", 50},
                                                 {"KEY_NUMPAD0", 51},    {"KEY_ESCAPE", 64},   {"KEY_RETURN", 72},
                                                 {"KEY_TAB", 65},        {"KEY_RBRACKET", 70}, {"KEY_MEDIASELECT", 143},
                                                 {"key_m", -1},          {"KEY_M ", -1},       {"", -1},
                                                 {"(SINGLE,KEY_F4)", -1}};
    for (const auto& [szName, iIndex] : CASES)
        EXPECT_EQ(Thalk::KeyDisplayIndexFromName(szName), iIndex) << szName;
    // The round trip also proves that the 144 names are all different; index 144 is the first one
    // past the end and has no name.
    for (int iIndex = 0; iIndex < 144; ++iIndex)
        EXPECT_EQ(Thalk::KeyDisplayIndexFromName(Thalk::GetKeyDisplayName(iIndex)), iIndex);
    EXPECT_EQ(Thalk::GetKeyDisplayName(144), nullptr);
}

TEST_F(ActionKeyShortcutsTest, SingleKeyBindingsFillTheirActionsOnly)
{
    // Spaces around the key are accepted, DOWN works like SINGLE, and two actions may share a key.
    // The lower-case key, the MOD combination, the texts with missing or misplaced brackets, and
    // TeleportAction leave no entry.
    const auto pContext = Context({{"UseItem1", "(SINGLE, KEY_1 )"},
                                   {"UseFx1", "(SINGLE,KEY_1)"},
                                   {"OpenMap", "(DOWN,KEY_TAB)"},
                                   {"AttackAction", "(SINGLE,key_a)"},
                                   {"StopAction", "(MOD,(SINGLE,KEY_F4),(SINGLE,KEY_LMENU))"},
                                   {"RestAction", "SINGLE KEY_T"},
                                   {"MoveAction", ")KEY_R,"},
                                   {"ManipulateAction", "(SINGLE,KEY_C)"},
                                   {"TeleportAction", "(SINGLE,KEY_P)"}});
    Thalk::ActionKeyShortcuts::ReadBindings(*pContext);
    // The whole table is compared, so an unexpected extra entry fails as well. KEY_C is 10 + 2 =
    // 12.
    const Thalk::CActionKeyTable kExpected = {{Thalk::SHORTCUT_OPEN_MAP, 65},
                                              {Thalk::SHORTCUT_USE_FX1, 1},
                                              {Thalk::SHORTCUT_USE_ITEM1, 1},
                                              {Thalk::SHORTCUT_MANIPULATE, 12}};
    EXPECT_EQ(*Thalk::ActionKeyShortcuts::GetInstance(), kExpected);
    EXPECT_EQ(Thalk::ActionKeyShortcuts::GetKey(Thalk::SHORTCUT_ATTACK), 0) << "no entry reads as the first key";
    EXPECT_EQ(Thalk::ActionKeyShortcuts::GetKey(Thalk::SHORTCUT_USE_ITEM1), 1);
}

TEST_F(ActionKeyShortcutsTest, OpenChatShowsTheTeamChatKeyUnlessBoundItself)
{
    Thalk::ActionKeyShortcuts::ReadBindings(
        *Context({{"OpenTeamChat", "(SINGLE,KEY_RETURN) | (SINGLE,KEY_NUMPADENTER)"}}));
    // The first of the two alternatives counts: KEY_RETURN, 72.
    EXPECT_EQ(Thalk::ActionKeyShortcuts::GetKey(Thalk::SHORTCUT_OPEN_CHAT), 72);

    Thalk::ActionKeyShortcuts::ReadBindings(
        *Context({{"OpenTeamChat", "(SINGLE,KEY_RETURN)"}, {"OpenChat", "(SINGLE,KEY_Y)"}}));
    // OpenChat's own key replaces the one taken from OpenTeamChat: KEY_Y is 10 + 24 = 34.
    EXPECT_EQ(Thalk::ActionKeyShortcuts::GetKey(Thalk::SHORTCUT_OPEN_CHAT), 34);
}

TEST_F(ActionKeyShortcutsTest, ALaterReadReplacesAnEntryAndKeepsTheOthers)
{
    Thalk::ActionKeyShortcuts::ReadBindings(
        *Context({{"UseItem6", "(SINGLE,KEY_RBRACKET)"}, {"UseItem5", "(SINGLE,KEY_0)"}}));
    Thalk::ActionKeyShortcuts::ReadBindings(*Context({{"UseItem6", "(SINGLE,KEY_Q)"}}));
    // KEY_Q is 10 + 16 = 26, in place of the bracket key's 70.
    EXPECT_EQ(Thalk::ActionKeyShortcuts::GetKey(Thalk::SHORTCUT_USE_ITEM6), 26);
    EXPECT_EQ(Thalk::ActionKeyShortcuts::GetKey(Thalk::SHORTCUT_USE_ITEM5), 0);
    // GetKey answers 0 both for KEY_0 and for a missing entry, so only the count shows that
    // UseItem5 was kept.
    EXPECT_EQ(Thalk::ActionKeyShortcuts::GetInstance()->count(Thalk::SHORTCUT_USE_ITEM5), 1u);
}
