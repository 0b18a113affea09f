/*
 * Checks the text form of a custom look and the table of part slots, from single colours and names
 * up to whole documents. The colour and name tests pin the small conversions that the look text
 * relies on. The look tests then write a CCustomLook, parse the result and feed in broken texts to
 * see what is refused as a whole and what is left out piece by piece. The slot tests build their
 * XML with Slot, load it through ReadSlots and look at the positions, counts and item numbers that
 * come out.
 */
#include "Thalk/Gui/GuiCustomText.h"

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Support/OutputCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace Thalk::GuiCustom;

namespace
{
// Alpha is fixed at 1, which is also what ExpectColour demands of the colour under test.
CCustomColour Rgb(float fRed, float fGreen, float fBlue)
{
    return CCustomColour{fRed, fGreen, fBlue, 1.0f};
}

// Alpha is held to 1 whatever kWanted carries, so a colour that fell back to a default must come
// out opaque too. The float comparison leaves room for rounding in values such as 128/255.
void ExpectColour(const CCustomColour& kGot, const CCustomColour& kWanted, const std::string& strWhat)
{
    EXPECT_FLOAT_EQ(kGot.m_fRed, kWanted.m_fRed) << strWhat;
    EXPECT_FLOAT_EQ(kGot.m_fGreen, kWanted.m_fGreen) << strWhat;
    EXPECT_FLOAT_EQ(kGot.m_fBlue, kWanted.m_fBlue) << strWhat;
    EXPECT_FLOAT_EQ(kGot.m_fAlpha, 1.0f) << strWhat;
}

// The fallback colour: a hex text of the wrong length reads as it, and so does a colour that a
// part does not give.
const CCustomColour WHITE = Rgb(1.0f, 1.0f, 1.0f);
} // namespace

TEST(GuiCustomColours, HexTextsReadSixDigitsAndAnyOtherLengthIsWhite)
{
    struct SCase
    {
        const char* szText;
        CCustomColour kColour;
    };
    // Two digits make one component, divided by 255: 80 is 128, so 128/255 and not quite 0.5,
    // while 33 is 51 and gives 0.2. Upper and lower case read alike. The length is judged before
    // the digits: "0000ffff" is made of good digits but has eight of them, so it gives white.
    const SCase aCases[] = {
        {"ff8000", Rgb(1.0f, 128.0f / 255.0f, 0.0f)},
        {"336699", Rgb(0.2f, 0.4f, 0.6f)},
        {"FF0000", Rgb(1.0f, 0.0f, 0.0f)},
        // Digits that do not read leave their components at 0.
        {"zzzzzz", Rgb(0.0f, 0.0f, 0.0f)},
        {"ff80", WHITE},
        {"", WHITE},
        {"0000ffff", WHITE},
    };
    for (const SCase& kCase : aCases)
        ExpectColour(ParseHexColor(kCase.szText), kCase.kColour, kCase.szText);
}

TEST(GuiCustomColours, PackedColoursTruncateTheirComponentsAndComeBackWhole)
{
    struct SCase
    {
        CCustomColour kColour;
        uint32_t uiPacked;
    };
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    // Components are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7f. Below 0 and
    // NaN give 00, above 1 gives ff. Without that clamp a large red or blue would spill into the
    // bits of its neighbours.
    const SCase aCases[] = {
        {Rgb(1.0f, 0.5f, 0.0f), 0xff7f00u},
        {Rgb(0.2f, 0.4f, 0.6f), 0x336699u},
        {Rgb(0.0f, 0.0f, 0.0f), 0x000000u},
        // Out of range components stay in their own byte.
        {Rgb(2.0f, -1.0f, fNan), 0xff0000u},
        {Rgb(1e30f, 0.0f, 1e30f), 0xff00ffu},
    };
    for (const SCase& kCase : aCases)
        EXPECT_EQ(PackColor(kCase.kColour), kCase.uiPacked) << std::hex << kCase.uiPacked;
    ExpectColour(ColorFromRgb((51u << 16u) | (102u << 8u) | 153u), Rgb(0.2f, 0.4f, 0.6f), "51 102 153");
    // The alpha byte of a packed colour is not a component.
    ExpectColour(ColorFromRgb(0xff000000u), Rgb(0.0f, 0.0f, 0.0f), "alpha byte only");
    // Packing cuts the fraction, so n/255 times 255 must not land just below n, or the byte would
    // come back one lower. The loop tries each byte value. Green runs down while red and blue run
    // up, so mixed up channels show.
    for (uint32_t uiValue = 0; uiValue < 256u; ++uiValue)
    {
        const uint32_t uiPacked = (uiValue << 16u) | ((255u - uiValue) << 8u) | uiValue;
        EXPECT_EQ(PackColor(ColorFromRgb(uiPacked)), uiPacked) << uiValue;
    }
}

TEST(GuiCustomNames, ClassNumbersAndItemKeys)
{
    EXPECT_STREQ(GetClassNameOfNumber(0), "Unknown");
    EXPECT_STREQ(GetClassNameOfNumber(1), "Wizard");
    EXPECT_STREQ(GetClassNameOfNumber(2), "Thief");
    EXPECT_STREQ(GetClassNameOfNumber(3), "Executioner");
    // A number outside 0 to 3 gives a null pointer, unlike 0, which has a name. A caller has to
    // test for null before building a key from the result.
    EXPECT_EQ(GetClassNameOfNumber(4), nullptr);
    EXPECT_EQ(GetClassNameOfNumber(-1), nullptr);
    // The number is padded to two digits and never cut: 3 becomes 03, 12 stays and 127 keeps its
    // three digits.
    EXPECT_EQ(MakeItemKey("Head", "Wizard", 3), "Head_Wizard_03");
    EXPECT_EQ(MakeItemKey("Body", "Thief", 12), "Body_Thief_12");
    EXPECT_EQ(MakeItemKey("Body", "Thief", 127), "Body_Thief_127");
    EXPECT_EQ(MakeItemTitleLabel("Head_Wizard_03"), "Head_Wizard_03_MinTitle");
    struct SCase
    {
        std::string strName;
        bool bPath;
    };
    // 32 characters is the longest name accepted. Dots, slashes, colons and bytes beyond ASCII are
    // refused, so a name cannot climb out of its folder or name a drive. The last case is built
    // with an explicit length of 3; without it the string would end at the zero byte and read as
    // the valid name "a".
    const SCase aNames[] = {{"Body", true},
                            {"Hat_2", true},
                            {std::string(32, 'a'), true},
                            {"", false},
                            {std::string(33, 'a'), false},
                            {"../x", false},
                            {"a/b", false},
                            {"a.b", false},
                            {"C:", false},
                            {"T\xC3\xA9", false},
                            {std::string("a\0b", 3), false}};
    for (const SCase& kCase : aNames)
        EXPECT_EQ(IsPathName(kCase.strName), kCase.bPath) << kCase.strName;
}

TEST(GuiCustomText, WritesTheLinesOfTheLookWithColoursOnlyWhereTheSlotHasThem)
{
    CCustomLook kLook;
    kLook.m_iWeapon = 7;
    kLook.m_kColourG = Rgb(1.0f, 0.5f, 0.0f);
    // The three parts cover both colours, no colour and colour B alone, so each optional attribute
    // is seen both present and absent.
    CCustomPart kBody;
    kBody.m_strName = "Body";
    kBody.m_iIndex = 2;
    kBody.m_kColourR = Rgb(0.2f, 0.4f, 0.6f);
    kBody.m_bHasColourR = true;
    kBody.m_kColourB = Rgb(0.0f, 0.0f, 1.0f);
    kBody.m_bHasColourB = true;
    CCustomPart kHat;
    kHat.m_strName = "Hat";
    kHat.m_iIndex = 0;
    CCustomPart kBelt;
    kBelt.m_strName = "Belt";
    kBelt.m_iIndex = 1;
    // White is also the fallback, yet it must be written here: the flag decides whether the
    // attribute appears, not the value of the colour.
    kBelt.m_kColourB = Rgb(1.0f, 1.0f, 1.0f);
    kBelt.m_bHasColourB = true;
    kLook.m_vParts = {kBody, kHat, kBelt};
    const std::string strText = WriteCustomText(kLook);
    EXPECT_EQ(strText, "<custom>\n"
                       "\t<weapon>7</weapon>\n"
                       "\t<color_g>ff7f00</color_g>\n"
                       "\t<part name=\"Body\" index=\"2\" color_r=\"336699\" color_b=\"0000ff\"/>\n"
                       "\t<part name=\"Hat\" index=\"0\"/>\n"
                       "\t<part name=\"Belt\" index=\"1\" color_b=\"ffffff\"/>\n"
                       "</custom>\n");
    CCustomLook kRead;
    ASSERT_TRUE(ParseCustomText(strText, kRead));
    // The first writing cuts 0.5 to 7f. Read back, that is 127/255, which packs to 7f again, so
    // the text no longer changes from the second writing on.
    EXPECT_EQ(WriteCustomText(kRead), strText);
    EXPECT_EQ(kRead.m_iWeapon, 7);
    ASSERT_EQ(kRead.m_vParts.size(), 3u);
    EXPECT_FALSE(kRead.m_vParts[1].m_bHasColourR);
    ExpectColour(kRead.m_vParts[1].m_kColourR, WHITE, "an absent colour");
    // A name that would break the attribute is written escaped and reads as
    // it was; the reader then refuses it as a path name.
    CCustomLook kQuoted;
    kQuoted.m_vParts.resize(1);
    kQuoted.m_vParts[0].m_strName = "a\"/><x y=\"";
    const std::string strQuoted = WriteCustomText(kQuoted);
    EXPECT_NE(strQuoted.find("name=\"a&quot;/&gt;&lt;x y=&quot;\""), std::string::npos) << strQuoted;
    CCustomLook kQuotedRead;
    ::Test::COutputCapture kOutput;
    // The document itself is sound, so the read succeeds. The refused name costs that one part,
    // not the look.
    ASSERT_TRUE(ParseCustomText(strQuoted, kQuotedRead));
    EXPECT_TRUE(kQuotedRead.m_vParts.empty());
}

TEST(GuiCustomText, ReadsAttributesOrChildrenAndDefaultsWhatIsAbsent)
{
    CCustomLook kLook;
    // Tag names match in any letter case, and a part may give its name as an attribute or as a
    // child element. The weapon and the first part's index are absent and must read as 0.
    ASSERT_TRUE(ParseCustomText("<custom><COLOR_G>ff8000</COLOR_G><part><name>Body</name></part>"
                                "<part name=\"Hat\" index=\"1\" color_r=\"00ff00\"/></custom>",
                                kLook));
    EXPECT_EQ(kLook.m_iWeapon, 0);
    ExpectColour(kLook.m_kColourG, Rgb(1.0f, 128.0f / 255.0f, 0.0f), "colour G");
    ASSERT_EQ(kLook.m_vParts.size(), 2u);
    EXPECT_EQ(kLook.m_vParts[0].m_strName, "Body");
    EXPECT_EQ(kLook.m_vParts[0].m_iIndex, 0);
    EXPECT_EQ(kLook.m_vParts[1].m_iIndex, 1);
    EXPECT_TRUE(kLook.m_vParts[1].m_bHasColourR);
    ExpectColour(kLook.m_vParts[1].m_kColourR, Rgb(0.0f, 1.0f, 0.0f), "colour R");
}

// Looks come from servers and peers: what cannot enter a path or an index
// is left out, a text too long or not a document changes nothing.
TEST(GuiCustomText, HostileTextsAreRefusedOrLeftOut)
{
    // A part takes at least 17 characters, so a thousand of them make more than 17000 and the text
    // is refused for its length before its parts matter.
    std::string strThousand = "<custom>";
    for (int i = 0; i < 1000; ++i)
        strThousand += "<part name=\"P" + std::to_string(i) + "\"/>";
    strThousand += "</custom>";
    // Nine parts stay within the length limit, so this read succeeds and the list stops at
    // MAX_CUSTOM_PARTS.
    std::string strNine = "<custom>";
    for (int i = 0; i < 9; ++i)
        strNine += "<part name=\"P" + std::to_string(i) + "\" index=\"" + std::to_string(i) + "\"/>";
    strNine += "</custom>";
    struct SCase
    {
        const char* szWhat;
        std::string strText;
        bool bRead;
        std::size_t uiParts;
        int32_t iWeapon;
    };
    // Where bRead is false, the last two columns repeat the values the look starts with: one part
    // and weapon 5. A bad item number drops its part, while a bad weapon falls back to 0 and the
    // rest is kept. 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits; 99999999999999
    // would wrap to an unrelated number.
    const SCase aCases[] = {
        {"a thousand parts", strThousand, false, 1, 5},
        {"over 4 KiB", "<custom>" + std::string(MAX_CUSTOM_TEXT_BYTES, ' ') + "</custom>", false, 1, 5},
        {"no document", "<custom><weapon>3", false, 1, 5},
        {"not XML", "weapon=3", false, 1, 5},
        {"empty", "", false, 1, 5},
        {"nine parts", strNine, true, MAX_CUSTOM_PARTS, 0},
        {"a parent folder", "<custom><part name=\"../../x\"/><part name=\"Cape\"/></custom>", true, 1, 0},
        {"an absolute path", "<custom><part name=\"/etc/passwd\"/></custom>", true, 0, 0},
        {"a name of 33", "<custom><part name=\"" + std::string(33, 'a') + "\"/></custom>", true, 0, 0},
        {"a huge item", "<custom><part name=\"Cape\" index=\"99999999999999\"/></custom>", true, 0, 0},
        {"item 128", "<custom><part name=\"Cape\" index=\"128\"/></custom>", true, 0, 0},
        {"item -1", "<custom><part name=\"Cape\" index=\"-1\"/></custom>", true, 0, 0},
        {"item 127", "<custom><part name=\"Cape\" index=\"127\"/></custom>", true, 1, 0},
        {"a huge weapon", "<custom><weapon>4294967296</weapon></custom>", true, 0, 0},
        {"weapon 1000", "<custom><weapon>1000</weapon></custom>", true, 0, 0},
        {"weapon 999", "<custom><weapon>999</weapon></custom>", true, 0, 999},
        {"weapon with words", "<custom><weapon>7x</weapon></custom>", true, 0, 0},
    };
    for (const SCase& kCase : aCases)
    {
        ::Test::COutputCapture kOutput;
        CCustomLook kLook;
        // Starting from values that differ from the defaults tells a look left alone (5 and one
        // part) from one that was read and reset (0 and the parts of the text).
        kLook.m_iWeapon = 5;
        kLook.m_vParts.resize(1);
        EXPECT_EQ(ParseCustomText(kCase.strText, kLook), kCase.bRead) << kCase.szWhat;
        EXPECT_EQ(kLook.m_vParts.size(), kCase.uiParts) << kCase.szWhat;
        EXPECT_EQ(kLook.m_iWeapon, kCase.iWeapon) << kCase.szWhat;
    }
}

namespace
{
// The loaded tree is owned here and freed on return, so the slots must hold their own copies of
// names and numbers. A text that does not load is reported and gives slots as constructed.
CPartsSlots ReadSlots(const std::string& strXml)
{
    CPartsSlots kSlots;
    const std::unique_ptr<Sdk::CDataTree> spTree(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, false, false));
    EXPECT_NE(spTree, nullptr) << strXml;
    if (spTree)
        ReadPartsSlots(*spTree, kSlots);
    return kSlots;
}

// Item numbers run upwards from iFirst: Slot("Body", 3, 4) lists 4, 5 and 6. With iItems at 0 the
// part has a name and no index at all.
std::string Slot(const std::string& strName, int iItems, int iFirst = 0)
{
    std::string strXml = "<part><name>" + strName + "</name>";
    for (int i = 0; i < iItems; ++i)
        strXml += "<index>" + std::to_string(iFirst + i) + "</index>";
    return strXml + "</part>";
}
} // namespace

TEST(GuiCustomParts, TheBodyTakesPositionZeroAndAHeroElementIsNotCounted)
{
    struct SCase
    {
        const char* szWhat;
        std::string strXml;
        int32_t iCount;
        std::vector<std::string> vstrNames;
    };
    // Count and positions are separate things. Without a body, position 0 keeps an empty name, Hat
    // and Collar take 1 and 2, and the count is 2. With Hero, four positions are filled and the
    // count is still 2, so the count does not bound the named positions. A part without items
    // takes no position: A moves up to 1.
    const SCase aCases[] = {
        {"Body, A, B", Slot("Body", 1) + Slot("A", 2) + Slot("B", 1), 3, {"Body", "A", "B"}},
        {"Body, A, B, Hero",
         Slot("Body", 1) + Slot("A", 2) + Slot("B", 1) + Slot("Hero", 1),
         2,
         {"Body", "A", "B", "Hero"}},
        {"A before the body", Slot("A", 1) + Slot("Body", 1), 2, {"Body", "A"}},
        {"no body", Slot("Hat", 2) + Slot("Collar", 2), 2, {"", "Hat", "Collar"}},
        {"a slot without item", Slot("Body", 1) + Slot("Empty", 0) + Slot("A", 1), 2, {"Body", "A"}},
    };
    for (const SCase& kCase : aCases)
    {
        const CPartsSlots kSlots = ReadSlots("<parts>" + kCase.strXml + "</parts>");
        EXPECT_EQ(kSlots.m_iSlotCount, kCase.iCount) << kCase.szWhat;
        for (std::size_t i = 0; i < kCase.vstrNames.size(); ++i)
            EXPECT_EQ(kSlots.m_akSlots[i].m_strName, kCase.vstrNames[i]) << kCase.szWhat << " slot " << i;
    }
    const CPartsSlots kSlots = ReadSlots("<parts>" + Slot("Body", 3, 4) + "</parts>");
    EXPECT_EQ(kSlots.m_akSlots[0].m_viNumbers, (std::vector<int32_t>{4, 5, 6}));
}

TEST(GuiCustomParts, SlotsAndItemsBeyondTheSceneAreIgnored)
{
    ::Test::COutputCapture kOutput;
    std::string strMany;
    for (int i = 0; i < 20; ++i)
        strMany += Slot("S" + std::to_string(i), 1);
    // Body and twenty more make 21 slots, and the count stops at MAX_SLOTS. Body holds position 0,
    // so S0 is at 1 and S6 at 7.
    CPartsSlots kSlots = ReadSlots("<parts>" + Slot("Body", 1) + strMany + "</parts>");
    EXPECT_EQ(kSlots.m_iSlotCount, static_cast<int32_t>(MAX_SLOTS));
    EXPECT_EQ(kSlots.m_akSlots[7].m_strName, "S6");

    // Items 0 to 199 are offered and 128 are kept, in line with 127 being the highest item number
    // a look accepts.
    kSlots = ReadSlots("<parts>" + Slot("Body", 200) + "</parts>");
    EXPECT_EQ(kSlots.m_akSlots[0].m_viNumbers.size(), 128u);
    // 128 is the first number past the range. It, the negative one, the word and the number too
    // large for 32 bits are dropped one by one; the slot survives with its good item.
    kSlots = ReadSlots("<parts><part><name>Body</name><index>3</index><index>128</index><index>-1</index>"
                       "<index>x</index><index>99999999999</index></part></parts>");
    EXPECT_EQ(kSlots.m_akSlots[0].m_viNumbers, (std::vector<int32_t>{3}));
}
