/*
 * Exercises CDataTree, a tree of named nodes that hold text, from lookup by name or path through
 * creation, typed reads and search to removal, transfer and teardown of children. Most tests build
 * a small tree with AddText, keep the raw pointers it returns and compare them with what the
 * lookups hand back, so a match proves which node was found and not merely that its text is equal.
 * The tests delete no child themselves: a node belongs to the tree it was added to, which is why a
 * move between trees has its own step.
 */
#include "Sdk/Data/DataTree.h"

#include "Sdk/Common/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using Sdk::CDataTree;

namespace
{
// Hands the new node over to parent, so the returned pointer is only for comparing and for adding
// further children, and must not be deleted.
CDataTree* AddText(CDataTree& parent, const std::string& strName, const std::string& strText = "")
{
    auto* pNode = new CDataTree(strName);
    pNode->m_Value.SetFromString(strText);
    parent.AddChild(pNode);
    return pNode;
}
} // namespace

TEST(DataTree, NewNodeHoldsEmptyText)
{
    CDataTree node;
    EXPECT_EQ("", node.m_strName);
    EXPECT_EQ(0, node.GetNbChildren());
    EXPECT_EQ("", node.GetString());
    // Empty text holds no number, so it reads as 0 and therefore as false.
    EXPECT_EQ(0, node.m_Value.ToInt());
    EXPECT_FALSE(node.m_Value.ToBool());
}

TEST(DataTree, NamesMatchWithoutCaseAndCountOccurrences)
{
    CDataTree root;
    CDataTree* pFirst = AddText(root, "Item");
    CDataTree* pSecond = AddText(root, "ITEM");
    CDataTree* pThird = AddText(root, "item");
    AddText(root, "Other");
    EXPECT_EQ(pFirst, root.GetChild("item"));
    // The second argument picks among equal names, counted from 0 in the order they were added:
    // "Item" is 0, "ITEM" is 1, "item" is 2.
    EXPECT_EQ(pSecond, root.GetChild("item", 1));
    EXPECT_EQ(pThird, root.GetChild("iTeM", 2));
    EXPECT_EQ(nullptr, root.GetChild("item", 3));
    EXPECT_EQ(3, root.CountChildren("Item"));
    // A prefix and a longer name must both miss, so the whole length has to match.
    EXPECT_EQ(nullptr, root.GetChild("ite"));
    EXPECT_EQ(nullptr, root.GetChild("items"));
}

TEST(DataTree, OnlyAsciiLettersFoldAndZeroEndsAName)
{
    EXPECT_TRUE(Sdk::DataTreeNamesEqual("Abc_1", "aBC_1"));
    EXPECT_FALSE(Sdk::DataTreeNamesEqual("\xC9t\xE9", "\xE9t\xE9")); // Latin-1 letters compare as bytes
    // '[' is 0x5B and '{' is 0x7B, the same distance of 0x20 as between 'A' and 'a'. Folding by
    // that bit without checking for a letter would make them equal.
    EXPECT_FALSE(Sdk::DataTreeNamesEqual("[", "{"));
    // The explicit length of 4 keeps the bytes behind the zero in the strings; the comparison must
    // stop before it gets to 'x' and 'y'.
    EXPECT_TRUE(Sdk::DataTreeNamesEqual(std::string("ab\0x", 4), std::string("AB\0y", 4)));
}

TEST(DataTree, PathsDescendWithEitherSeparatorAndIndexTheLastName)
{
    CDataTree root;
    CDataTree* pTop = AddText(root, "Top");
    CDataTree* pMid = AddText(*pTop, "Mid");
    CDataTree* pMid2 = AddText(*pTop, "mid");
    CDataTree* pLeaf = AddText(*pMid, "Leaf", "7");
    CDataTree* pOtherTop = AddText(root, "Top");
    AddText(*pOtherTop, "Mid");
    AddText(*pOtherTop, "Mid");

    EXPECT_EQ(pLeaf, root.GetChild("Top/Mid\\Leaf"));
    EXPECT_EQ(pLeaf, root.GetChild("top\\MID/leaf"));
    // Names before the last take their first match, and the index counts only under that parent.
    // Index 1 is "mid"; index 2 is null although the second Top holds two more, because the lookup
    // does not go back to try it.
    EXPECT_EQ(pMid2, root.GetChild("Top/Mid", 1)) << "never a Mid under the second Top";
    EXPECT_EQ(nullptr, root.GetChild("Top/Mid", 2));
    EXPECT_EQ(7, root.GetChildInt("Top/Mid/Leaf"));
    // Several arguments descend one after the other, and each may itself be a path.
    EXPECT_EQ(pLeaf, root.GetChild("Top", "Mid", "Leaf"));
    EXPECT_EQ(pLeaf, root.GetChild("Top", "Mid/Leaf"));
}

TEST(DataTree, EmptyPathComponentsAreNames)
{
    CDataTree root;
    CDataTree* pA = AddText(root, "a");
    CDataTree* pUnnamed = AddText(*pA, "");
    CDataTree* pB = AddText(*pUnnamed, "b");
    CDataTree* pTopUnnamed = AddText(root, "");
    CDataTree* pTopA = AddText(*pTopUnnamed, "a");
    // "a//b" splits into "a", "" and "b". A leading separator likewise means a child with an empty
    // name, not the root, and a trailing one asks for the unnamed child of "a", not for "a"
    // itself.
    EXPECT_EQ(pB, root.GetChild("a//b"));
    EXPECT_EQ(pTopA, root.GetChild("/a"));
    EXPECT_EQ(pUnnamed, root.GetChild("a/"));
}

TEST(DataTree, NamesWithSeparatorsAreReachedOnlyByPositionOrCount)
{
    CDataTree root;
    CDataTree* pSlashed = AddText(root, "a/b", "1");
    // GetChild splits at the slash and finds no "a", while CountChildren compares the name whole.
    EXPECT_EQ(nullptr, root.GetChild("a/b"));
    EXPECT_EQ(1, root.CountChildren("a/b"));
    EXPECT_EQ(pSlashed, root.GetChildAt(0));
}

TEST(DataTree, GetChildOrEmptyGivesTheSharedEmptyNode)
{
    CDataTree root;
    const CDataTree* pEmpty = root.GetChildOrEmpty("Missing");
    ASSERT_NE(nullptr, pEmpty);
    // Comparing addresses shows that one node serves for what is missing, so the result can be
    // read without a null check.
    EXPECT_EQ(&CDataTree::GetEmpty(), pEmpty);
    EXPECT_EQ(0, pEmpty->GetChildInt("Anything"));
    EXPECT_EQ(0, pEmpty->GetNbChildren());
    EXPECT_EQ(nullptr, root.GetChild("Missing", "Deeper", "Leaf"));
    EXPECT_EQ(0, root.GetNbChildren()) << "lookups create nothing";
}

TEST(DataTree, GetOrCreateChildMakesTheMissingPathOnce)
{
    CDataTree root;
    CDataTree* pWidth = root.GetOrCreateChild("Video/Width");
    ASSERT_NE(nullptr, pWidth);
    EXPECT_EQ("Width", pWidth->m_strName);
    EXPECT_EQ("", pWidth->GetString());
    EXPECT_EQ(1, root.GetNbChildren());
    EXPECT_EQ("Video", root.GetChildAt(0)->m_strName);
    // Another case and separator must lead to the same two nodes, not to a second branch.
    EXPECT_EQ(pWidth, root.GetOrCreateChild("video\\WIDTH"));
    EXPECT_EQ(1, root.GetChild("Video")->GetNbChildren());

    // A missing occurrence creates exactly one node, which is occurrence 0.
    CDataTree* pNew = root.GetOrCreateChild("Item", 2);
    EXPECT_EQ(pNew, root.GetChild("Item", 0));
    // With one Item present occurrence 2 is still missing, so the same call adds another node
    // instead of returning pNew.
    EXPECT_NE(pNew, root.GetOrCreateChild("Item", 2));
    EXPECT_EQ(2, root.CountChildren("Item"));
}

TEST(DataTree, TypedAccessorsConvertTextOrGiveTheDefault)
{
    CDataTree root;
    AddText(root, "FlagTrue", "true");
    AddText(root, "FlagOne", "1");
    AddText(root, "FlagMinus", "-3");
    AddText(root, "Float", "2.5abc");
    AddText(root, "Int", "  42x");
    AddText(root, "Big", "70000");
    AddText(root, "Name", "Skarvel");

    // "true" has no leading number and reads as 0. The default of true is not used, since the node
    // exists.
    EXPECT_FALSE(root.GetChildBool("FlagTrue", true)) << "only numbers count as flags";
    EXPECT_TRUE(root.GetChildBool("FlagOne", false));
    EXPECT_TRUE(root.GetChildBool("FlagMinus", false));
    EXPECT_TRUE(root.GetChildBool("Missing", true));
    EXPECT_FLOAT_EQ(2.5f, root.GetChildFloat("Float"));
    EXPECT_FLOAT_EQ(0.0f, root.GetChildFloat("Missing"));
    EXPECT_FLOAT_EQ(1.5f, root.GetChildFloat("Missing", 1.5f));
    EXPECT_EQ(42, root.GetChildInt("Int"));
    EXPECT_EQ(-1, root.GetChildInt("Missing", -1));
    // 70000 - 65536 = 4464: the low 16 bits are kept, with no clamping to 65535.
    EXPECT_EQ(uint16_t(70000 & 0xFFFF), root.GetChildUShort("Big"));
    EXPECT_EQ("Skarvel", root.GetChildString("NAME"));
    EXPECT_EQ("dflt", root.GetChildString("Missing", "dflt"));
    EXPECT_EQ("", root.GetChildString("Missing"));
}

TEST(DataTree, ANonFiniteNumberGivesTheDefaultAndIsTold)
{
    struct CCase
    {
        const char* m_szText;
        bool m_bNonFinite;
    };
    ::Test::CCaptureLog log;
    std::size_t uiNonFinite = 0;
    // "1e400" is too large for a double and becomes infinite. "none" starts like "nan" but is
    // plain text that reads as 0.
    for (const CCase& k : {CCase{"nan", true}, CCase{" NaN", true}, CCase{"-inf", true}, CCase{"Infinity", true},
                           CCase{"1e400", true}, CCase{"7", false}, CCase{"2.5", false}, CCase{"none", false}})
    {
        CDataTree root;
        AddText(root, "Timer", k.m_szText);
        // Taken before both reads, so that a finite value can be shown to log nothing.
        const std::size_t uiLinesBefore = log.m_output.Texts().size();
        const int iRead = root.GetChildInt("Timer", 30);
        const float fRead = root.GetChildFloat("Timer", 1.5f);
        if (k.m_bNonFinite)
        {
            EXPECT_EQ(iRead, 30) << k.m_szText;
            EXPECT_EQ(fRead, 1.5f) << k.m_szText;
            uiNonFinite += 2;
        }
        else
        {
            EXPECT_EQ(iRead, std::atoi(k.m_szText)) << k.m_szText;
            EXPECT_EQ(fRead, static_cast<float>(std::atof(k.m_szText))) << k.m_szText;
            EXPECT_EQ(log.m_output.Texts().size(), uiLinesBefore) << k.m_szText;
        }
    }
    // Told, but not once a value: a file full of them writes a few lines.
    std::size_t uiTold = 0;
    for (const std::string& strText : log.m_output.Texts())
        uiTold += strText.find("Data: Timer \"") != std::string::npos &&
                  strText.find("\" is not a finite number, ") != std::string::npos;
    EXPECT_GE(uiTold, 1u);
    // Five non-finite cases with two reads each make 10, so between 1 and 9 lines pass.
    EXPECT_LT(uiTold, uiNonFinite);
}

TEST(DataTree, VectorsReadTheListSyntaxLoosely)
{
    CDataTree root;
    AddText(root, "Paren", "(1,2,3)");
    AddText(root, "Bare", "1,2,3");
    AddText(root, "Spaced", "(1, 2, 3)");
    AddText(root, "Single", "5");
    AddText(root, "Pair", "(1.5,-2)");
    const Sdk::Math::CVector3 vDefault = {9, 9, 9};
    for (const char* szName : {"Paren", "Bare", "Spaced"})
    {
        SCOPED_TRACE(szName);
        const Sdk::Math::CVector3 v = root.GetChildVector3(szName, vDefault);
        EXPECT_FLOAT_EQ(1, v.x);
        EXPECT_FLOAT_EQ(2, v.y);
        EXPECT_FLOAT_EQ(3, v.z);
    }
    // A lone number fills all components; the default's nines are not mixed in.
    const Sdk::Math::CVector3 vSingle = root.GetChildVector3("Single", vDefault);
    EXPECT_FLOAT_EQ(5, vSingle.x);
    EXPECT_FLOAT_EQ(5, vSingle.y);
    EXPECT_FLOAT_EQ(5, vSingle.z);
    EXPECT_FLOAT_EQ(9, root.GetChildVector3("Missing", vDefault).y);

    const Sdk::Math::CVector2 vPair = root.GetChildVector2("Pair", {0, 0});
    EXPECT_FLOAT_EQ(1.5f, vPair.x);
    EXPECT_FLOAT_EQ(-2.0f, vPair.y);
    EXPECT_FLOAT_EQ(4.0f, root.GetChildVector2("Missing", {4, 4}).x);
}

TEST(DataTree, FindChildSearchesPreOrderPerParent)
{
    CDataTree root;
    CDataTree* pA = AddText(root, "A");
    AddText(*pA, "x", "a0");
    CDataTree* pB = AddText(*pA, "B");
    AddText(*pB, "x", "b0");
    AddText(*pB, "x", "b1");
    CDataTree* pC = AddText(root, "C");
    AddText(*pC, "x", "c0");
    AddText(*pC, "x", "c1");

    // The count restarts at each parent: A has one "x", so index 1 is first met in B. Counting
    // across the tree would give "b0".
    EXPECT_EQ("b1", root.FindChild("x", 1)->GetString()) << "first parent with two matches, in pre-order";
    EXPECT_EQ("a0", root.FindChild("x")->GetString());
    EXPECT_EQ(nullptr, root.FindChild("x", 2));
    EXPECT_EQ(pB, root.FindChild("b"));
}

TEST(DataTree, RemoveChildOnlyTakesItsOwnChildren)
{
    CDataTree root;
    CDataTree other;
    CDataTree* pMine = AddText(root, "a");
    AddText(root, "b");
    CDataTree* pForeign = AddText(other, "a");
    // Both nodes are named "a", so removal by name would take the wrong one.
    EXPECT_FALSE(root.RemoveChild(pForeign));
    EXPECT_EQ(1, other.GetNbChildren());
    EXPECT_TRUE(root.RemoveChild(pMine));
    EXPECT_EQ(1, root.GetNbChildren());
    EXPECT_EQ("b", root.GetChildAt(0)->m_strName);
    EXPECT_EQ(nullptr, root.GetChildAt(-1));
    EXPECT_EQ(nullptr, root.GetChildAt(root.GetNbChildren()));
}

TEST(DataTree, DetachedChildrenMoveToAnotherParent)
{
    CDataTree source;
    AddText(source, "x", "1");
    AddText(source, "y", "2");
    CDataTree target;
    AddText(target, "first");
    for (int i = 0; i < source.GetNbChildren(); ++i)
        target.AddChild(source.GetChildAt(i));
    // AddChild leaves the source's list alone, so both trees hold the same nodes after the loop.
    // Source must let go of them here, or they would be destroyed twice.
    source.DetachChildren();
    EXPECT_EQ(0, source.GetNbChildren());
    ASSERT_EQ(3, target.GetNbChildren());
    EXPECT_EQ(2, target.GetChildInt("y"));
}

TEST(DataTree, SetIntAndSetBoolReplaceText)
{
    CDataTree node;
    node.m_Value.SetFromString("text");
    node.SetInt(12);
    EXPECT_EQ("12", node.GetString());
    // The flag is stored as "1" because the text "true" would read back as false.
    node.SetBool(true);
    EXPECT_EQ("1", node.GetString());
}

TEST(DataTree, VeryDeepTreesAreDestroyedWithoutRecursion)
{
    auto pRoot = std::make_unique<CDataTree>();
    CDataTree* pNode = pRoot.get();
    // Each step goes one level down, giving a chain of 300000 nodes. A search or destructor that
    // called itself per level could run out of stack.
    for (int i = 0; i < 300000; ++i)
        pNode = pNode->GetOrCreateChild("n");
    EXPECT_EQ(nullptr, pRoot->FindChild("missing"));
    pRoot.reset();
}
