/*
 * Pins down how CPath splits, joins, orders and checks paths, mostly through tables of literal
 * cases run in a loop. Text goes in through the constructor, which turns backslashes into slashes,
 * and comes back from accessors that return strings or further paths. The tests share no state,
 * and SCOPED_TRACE names the row that failed. The last two follow an invalid path: the failed name
 * check lands on the error stack, and the path is then refused in assignments and appends.
 */
#include "Sdk/File/Path.h"

#include "Sdk/Common/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Sdk::CPath;

// One input text and the answer expected from each accessor. Accessors that return a path are
// compared through ToString.
struct SPathCase
{
    const char* szText;
    const char* szStored;
    const char* szLeaf;
    const char* szParent;
    const char* szRoot;
    const char* szRelative;
    const char* szFirst;
    const char* szWithoutFirst;
    bool bComplete;
};

// Being rooted is not yet being complete: "C:" and "/" are roots, but only a drive followed by a
// slash, or a server name, makes a path complete. A trailing slash stays in the stored text and is
// ignored for the leaf, so "a/b/" has leaf "b" and parent "a".
const SPathCase PATH_CASES[] = {
    // text          stored       leaf      parent    root    relative   first    without first  complete
    {"a\\b\\c", "a/b/c", "c", "a/b", "", "a/b/c", "a", "b/c", false},
    {"a/b/", "a/b/", "b", "a", "", "a/b/", "a", "b/", false},
    {"./Data/Gui/Main.layout", "./Data/Gui/Main.layout", "Main.layout", "./Data/Gui", "", "./Data/Gui/Main.layout", ".",
     "Data/Gui/Main.layout", false},
    {"C:/Games", "C:/Games", "Games", "C:/", "C:/", "Games", "C:/", "Games", true},
    {"C:\\Games\\x.xml", "C:/Games/x.xml", "x.xml", "C:/Games", "C:/", "Games/x.xml", "C:/", "Games/x.xml", true},
    {"C:", "C:", "C:", "", "C:", "", "C:", "", false},
    {"C:/", "C:/", "/", "C:", "C:/", "", "C:/", "", true},
    {"C:a", "C:a", "a", "C:", "C:", "a", "C:", "a", false},
    {"/Games", "/Games", "Games", "/", "/", "Games", "/", "Games", false},
    {"/", "/", "/", "", "/", "", "/", "", false},
    {"//server/share/f", "//server/share/f", "f", "//server/share", "//server/", "share/f", "//server/", "share/f",
     true},
    {"Games", "Games", "Games", "", "", "Games", "Games", "", false},
    {"", "", "", "", "", "", "", "", false},
};

TEST(PathTest, ElementsFollowTheWindowsGrammar)
{
    for (const SPathCase& c : PATH_CASES)
    {
        SCOPED_TRACE(c.szText);
        const CPath path(c.szText);
        ASSERT_TRUE(path.IsValid());
        EXPECT_EQ(path.ToString(), c.szStored);
        EXPECT_EQ(path.GetLeaf(), c.szLeaf);
        EXPECT_EQ(path.GetParent().ToString(), c.szParent);
        // Ties HasParent to GetParent: "C:/" has the parent "C:", while "C:" and "/" have none.
        EXPECT_EQ(path.HasParent(), std::string(c.szParent) != "");
        EXPECT_EQ(path.GetRoot().ToString(), c.szRoot);
        EXPECT_EQ(path.GetRelative().ToString(), c.szRelative);
        EXPECT_EQ(path.GetFirst(), c.szFirst);
        EXPECT_EQ(path.GetWithoutFirst().ToString(), c.szWithoutFirst);
        EXPECT_EQ(path.IsComplete(), c.bComplete);
    }
}

// "C:" and "c" join to "C:c", because a slash after the drive would make the path complete and so
// change its meaning. An empty side adds no separator either.
TEST(PathTest, AppendInsertsOneSeparatorOnlyWhereNeeded)
{
    const struct
    {
        const char* szLeft;
        const char* szRight;
        const char* szResult;
    } cases[] = {
        {"a/b", "c", "a/b/c"}, {"C:", "c", "C:c"}, {"a", "/c", "a/c"},     {"a/", "c", "a/c"},
        {"", "c", "c"},        {"a", "", "a"},     {"a", "b\\c", "a/b/c"}, {"C:/", "x", "C:/x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.szLeft) + " / " + c.szRight);
        EXPECT_EQ((CPath(c.szLeft) / CPath(c.szRight)).ToString(), c.szResult);
        CPath appended(c.szLeft);
        appended /= CPath(c.szRight);
        EXPECT_EQ(appended.ToString(), c.szResult);
    }
    // Appending a path to itself must not read from the text it is just extending. The result has
    // to be the old text twice, "a/b/a/b".
    CPath self("a/b");
    const CPath& sameObject = self;
    self /= sameObject;
    EXPECT_EQ(self.ToString(), "a/b/a/b");
}

// Dots in folder names don't count, so "dir.d/README" has no extension. A leaf that starts with
// its only dot is all extension: ".hidden" has an empty stem.
TEST(PathTest, ExtensionAndStemSplitTheLeafAtItsLastDot)
{
    const struct
    {
        const char* szPath;
        const char* szExtension;
        const char* szStem;
    } cases[] = {
        {"archive.tar.gz", ".gz", "archive.tar"},
        {"dir.d/README", "", "README"},
        {"Textures/Wall.tga", ".tga", "Wall"},
        {".hidden", ".hidden", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szPath);
        EXPECT_EQ(CPath(c.szPath).GetExtension(), c.szExtension);
        EXPECT_EQ(CPath(c.szPath).GetStem(), c.szStem);
    }
    EXPECT_EQ(CPath("Textures/Wall.tga").ChangeExtension(".dds").ToString(), "Textures/Wall.dds");
    EXPECT_EQ(CPath("Wall.tga").ChangeExtension(".dds").ToString(), "Wall.dds");
}

// Comparing whole strings would put "a-b" before "a/b", since '-' is a smaller byte than '/'. By
// elements, "a" is a prefix of "a-b", so "a/b" comes first. Repeated slashes and backslashes make
// no difference to the order.
TEST(PathTest, OrderComparesElementByElementAsBytes)
{
    const struct
    {
        const char* szLeft;
        const char* szRight;
        bool bLess;
    } cases[] = {
        {"a/b", "a/c", true},   {"a/c", "a/b", false}, {"a", "a/b", true},    {"a/b", "a", false},
        {"A/x", "a/x", true},   {"a/x", "A/x", false}, {"a/b", "a/b", false}, {"a/b", "a\\b", false},
        {"a/b", "a//b", false}, {"a-b", "a/b", false}, {"", "a", true},       {"./DATA/A.ZIP", "./DATA/B.RAR", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.szLeft) + " < " + c.szRight);
        EXPECT_EQ(CPath(c.szLeft) < CPath(c.szRight), c.bLess);
    }
}

// A leading "." counts as an element. From "./DATA" to "Other/x.xml" nothing is shared, so both
// base elements turn into "..", giving "../../Other/x.xml"; "./Other/x.xml" shares the "." and
// needs one step up. Equal paths give ".", but paths equal except for case give an empty one.
TEST(PathTest, MakeRelativeStripsCommonElementsWithoutRegardToCase)
{
    const struct
    {
        const char* szBase;
        const char* szTarget;
        const char* szResult;
    } cases[] = {
        {"./DATA", "./Data/Gui/Main.layout", "Gui/Main.layout"},
        {"./DATA", "Other/x.xml", "../../Other/x.xml"},
        {"./DATA", "./Other/x.xml", "../Other/x.xml"},
        {"a/b", "a/b", "."},
        {"a/B", "A/b", ""},
        {"C:/Games", "C:/Games/Data/x", "Data/x"},
        {"", "x/y", "x/y"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.szBase) + " -> " + c.szTarget);
        EXPECT_EQ(CPath::MakeRelative(CPath(c.szBase), CPath(c.szTarget)).ToString(), c.szResult);
    }
}

// The portable file rule takes "x.jpg" but neither a second dot nor a four-letter extension. A
// check value outside the enumeration, such as 42, refuses nothing here.
TEST(PathTest, NameChecksRefuseNamesOutsideTheirRule)
{
    using Check = CPath::ENameCheck;
    const struct
    {
        const char* szText;
        Check eCheck;
        bool bValid;
    } cases[] = {
        {"Data/Config.xml", CPath::NAME_CHECK_NATIVE, true},
        {"Data/Con|fig.xml", CPath::NAME_CHECK_NATIVE, false},
        {"Data/name.", CPath::NAME_CHECK_WINDOWS, false},
        {"C:/Data/x", CPath::NAME_CHECK_WINDOWS, true},
        {"../x", CPath::NAME_CHECK_PORTABLE, true},
        {"a b", CPath::NAME_CHECK_PORTABLE_POSIX, false},
        {"-x", CPath::NAME_CHECK_PORTABLE, false},
        {"dir.d/x", CPath::NAME_CHECK_PORTABLE_DIRECTORY, false},
        {"x.tar.gz", CPath::NAME_CHECK_PORTABLE_FILE, false},
        {"x.jpeg", CPath::NAME_CHECK_PORTABLE_FILE, false},
        {"x.jpg", CPath::NAME_CHECK_PORTABLE_FILE, true},
        {"a<b>|c", CPath::NAME_CHECK_NONE, true},
        {"x", static_cast<Check>(42), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.szText);
        EXPECT_EQ(CPath(c.szText, c.eCheck).IsValid(), c.bValid);
    }
}

TEST(PathTest, AFailedNameCheckIsRecordedAsPathConstruction)
{
    // The stack has to exist before the path is built, because the error is recorded during
    // construction.
    Sdk::CErrorStack stack;
    const CPath path("bad|name", CPath::NAME_CHECK_WINDOWS);
    EXPECT_FALSE(path.IsValid());
    ASSERT_EQ(stack.GetCount(), 1u);
    EXPECT_EQ(stack.Front()->GetMessage(), "path construction");
    EXPECT_EQ(stack.Front()->GetType(), 6); // invalid argument
    EXPECT_EQ(stack.Front()->GetCode(), 6);
}

TEST(PathTest, AnInvalidPathIsRefusedAsSourceAndTarget)
{
    const CPath invalid("bad|name", CPath::NAME_CHECK_WINDOWS);
    ASSERT_FALSE(invalid.IsValid());
    // Copy construction carries the invalid state over, unlike assignment, which leaves the target
    // as it was.
    const CPath copy(invalid);
    EXPECT_FALSE(copy.IsValid());

    CPath target("kept");
    target = invalid;
    EXPECT_EQ(target.ToString(), "kept");
    target /= invalid;
    EXPECT_EQ(target.ToString(), "kept");
    EXPECT_EQ((target / invalid).ToString(), "kept");
    EXPECT_FALSE(target < invalid);

    CPath invalidTarget(invalid);
    // An invalid path cannot be repaired by assigning or appending a valid one; it stays invalid.
    invalidTarget = target;
    EXPECT_FALSE(invalidTarget.IsValid());
    invalidTarget /= target;
    EXPECT_FALSE(invalidTarget.IsValid());
}
} // namespace
