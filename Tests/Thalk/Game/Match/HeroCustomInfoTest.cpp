/*
 * Checks how a hero's look is read from a text, how its colours are snapped to palettes decoded
 * from TGA images, and how parts, weapon and shadow are put on a hero model. The text and palette
 * tests work on strings in memory. The HeroSkin tests write small models and images into a
 * temporary folder and make it the current directory, because the file rules give relative paths.
 * There a look goes from ParseCustomText to AssembleSkin, and the result is read back as named
 * nodes and as colour data on their geometry. The last test does the same with the project's own
 * heroes.
 */
#include "Thalk/Game/Actors/Match/HeroCustomInfo.h"
#include "Gfx/Object.h"
#include "Gfx/Renderer.h"
#include "ModelBuilder.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Support/TempDir.h"
#include "Thalk/Gui/GuiCustom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
using Thalk::CHeroCustomInfo;
using Thalk::GuiCustom::CCustomColour;
using Thalk::GuiCustom::CPalette;

CCustomColour Rgb(float fRed, float fGreen, float fBlue)
{
    return CCustomColour{fRed, fGreen, fBlue, 1.0f};
}

// What the tests expect for a part colour the text leaves out and for a colour with a wrong number
// of digits. The hero's own colour G, in contrast, is black until a text has been read.
const CCustomColour WHITE = Rgb(1.0f, 1.0f, 1.0f);

// The tolerance is about half of one byte step (1/255 is about 0.0039), so rounding passes but a
// neighbouring byte value does not. Alpha is never computed from bytes here and is compared
// exactly.
void ExpectColour(const CCustomColour& kSeen, const CCustomColour& kWanted, const std::string& strWhat)
{
    EXPECT_NEAR(kSeen.m_fRed, kWanted.m_fRed, 0.002f) << strWhat;
    EXPECT_NEAR(kSeen.m_fGreen, kWanted.m_fGreen, 0.002f) << strWhat;
    EXPECT_NEAR(kSeen.m_fBlue, kWanted.m_fBlue, 0.002f) << strWhat;
    EXPECT_EQ(kSeen.m_fAlpha, kWanted.m_fAlpha) << strWhat;
}

// A TGA image of the pixels (red, green, blue bytes), true colour, 24 or 32
// bits, uncompressed or run-length coded as one literal packet.
std::string Tga(const std::vector<std::array<unsigned char, 3>>& vPixels, unsigned char ucDepth = 24,
                unsigned char ucType = 2)
{
    // A TGA header has 18 bytes. Those left at zero mean no id field and no colour map, so the
    // pixel data follows directly at offset 18.
    std::string strBytes(18, '\0');
    strBytes[2] = static_cast<char>(ucType);
    // The width is stored low byte first and the height is always 1, so the image is one row:
    // three pixels give the bytes 3, 0, 1, 0.
    strBytes[12] = static_cast<char>(vPixels.size() & 0xFF);
    strBytes[13] = static_cast<char>(vPixels.size() >> 8);
    strBytes[14] = 1;
    strBytes[16] = static_cast<char>(ucDepth);
    // The head of a run-length packet holds its pixel count minus one, with the top bit clear for
    // a literal packet: three pixels give 2. One packet holds at most 128 pixels, so longer lists
    // do not fit this type.
    if (ucType == 10)
        strBytes += static_cast<char>(vPixels.size() - 1);
    for (const auto& kPixel : vPixels)
    {
        // TGA stores a pixel as blue, green, red, the reverse of the order in the list.
        strBytes += static_cast<char>(kPixel[2]);
        strBytes += static_cast<char>(kPixel[1]);
        strBytes += static_cast<char>(kPixel[0]);
        if (ucDepth == 32)
            strBytes += '\xFF';
    }
    return strBytes;
}

TEST(HeroCustomText, ReadsColoursWeaponAndPartsAsChildrenOrAttributes)
{
    CHeroCustomInfo kInfo("Wizard", 0);
    ExpectColour(kInfo.GetColourG(), Rgb(0.0f, 0.0f, 0.0f), "before any text");
    // The text mixes both spellings on purpose: Head uses attributes, Body uses child elements,
    // and COLOR_G is in upper case where other tests write color_g.
    ASSERT_TRUE(kInfo.ParseCustomText("<custom>\n\t<weapon>2</weapon>\n\t<COLOR_G>ff8000</COLOR_G>\n"
                                      "\t<part name=\"Head\" index=\"3\" color_r=\"00ff00\"/>\n"
                                      "\t<part><name>Body</name><index>1</index></part>\n</custom>\n"));
    EXPECT_EQ(kInfo.GetWeapon(), 2);
    // ff8000 is 255, 128, 0, which gives 1, about 0.502 and 0.
    ExpectColour(kInfo.GetColourG(), Rgb(1.0f, 128.0f / 255.0f, 0.0f), "colour G");
    const CHeroCustomInfo::CPartMap& mapParts = kInfo.GetParts();
    // Two parts come from the text; the third is the common part, which is added whether or not
    // the text names it.
    ASSERT_EQ(mapParts.size(), 3u);
    EXPECT_EQ(mapParts.at("Body").m_iIndex, 1);
    ExpectColour(mapParts.at("Body").m_kColourR, WHITE, "Body R");
    EXPECT_EQ(mapParts.at("Head").m_iIndex, 3);
    ExpectColour(mapParts.at("Head").m_kColourR, Rgb(0.0f, 1.0f, 0.0f), "Head R");
    ExpectColour(mapParts.at("Head").m_kColourB, WHITE, "Head B");
    EXPECT_EQ(mapParts.at("common").m_iIndex, 0);
    ExpectColour(mapParts.at("common").m_kColourR, WHITE, "a common part the text does not describe");
    // Byte-wise order: upper-case names come before "common".
    EXPECT_EQ(mapParts.begin()->first, "Body");
}

// The text comes from peers and replays: what cannot be trusted is left out,
// and a text that is no document or is too long changes nothing (the
// reader's own rules are GuiCustomText's tests).
TEST(HeroCustomText, HostileTextsAreBoundedAndLeftOut)
{
    // The expected number of parts includes the common one. It is there even when a text is
    // refused, which is why those rows expect 1 and not 0.
    struct SCase
    {
        const char* szWhat;
        std::string strText;
        bool bRead;
        std::size_t uiParts;
        int32_t iWeapon;
    };
    std::string strSeventeen = "<custom>";
    for (int i = 0; i < 17; ++i)
        strSeventeen += "<part name=\"P" + std::to_string(i) + "\"/>";
    strSeventeen += "</custom>";
    // Above the byte limit the text would be refused for its length, and the row would no longer
    // test the number of parts.
    ASSERT_LE(strSeventeen.size(), Thalk::GuiCustom::MAX_CUSTOM_TEXT_BYTES);
    // The first row pads with as many spaces as the limit allows, so it is too long whatever the
    // limit is. The path row loses only its bad part: Cape and the common part make 2. A weapon
    // number is kept as read, even 999, since the parser does not know which weapons exist.
    const SCase aCases[] = {
        {"too long",
         "<custom><weapon>3</weapon>" + std::string(Thalk::GuiCustom::MAX_CUSTOM_TEXT_BYTES, ' ') + "</custom>", false,
         1, 0},
        {"no document", "<custom><weapon>3", false, 1, 0},
        {"a path as part name", "<custom><part name=\"../../x\"/><part name=\"Cape\"/></custom>", true, 2, 0},
        // The menus' reader keeps eight parts; the common part comes on top.
        {"seventeen parts", strSeventeen, true, CHeroCustomInfo::MAX_PARTS, 0},
        {"weapon 999", "<custom><weapon>999</weapon></custom>", true, 1, 999},
    };
    for (const SCase& kCase : aCases)
    {
        CHeroCustomInfo kInfo("Thief", 1);
        EXPECT_EQ(kInfo.ParseCustomText(kCase.strText), kCase.bRead) << kCase.szWhat;
        EXPECT_EQ(kInfo.GetParts().size(), kCase.uiParts) << kCase.szWhat;
        EXPECT_EQ(kInfo.GetWeapon(), kCase.iWeapon) << kCase.szWhat;
        // Black is the colour from before any text, so a refused text must not have touched it.
        if (!kCase.bRead)
            ExpectColour(kInfo.GetColourG(), Rgb(0.0f, 0.0f, 0.0f), kCase.szWhat);
    }
    // A colour counts only with exactly six digits. Four or eight give white, but the rest of the
    // text is still read.
    CHeroCustomInfo kShort("Thief", 1);
    ASSERT_TRUE(kShort.ParseCustomText("<custom><color_g>ff80</color_g><part name=\"Cape\" color_b=\"0000ffff\"/>"
                                       "</custom>"));
    ExpectColour(kShort.GetColourG(), WHITE, "a colour of four digits");
    ExpectColour(kShort.GetParts().at("Cape").m_kColourB, WHITE, "a colour of eight digits");
}

TEST(HeroPalette, ReadsTrueColourImagesInPixelOrderAndNothingElse)
{
    const std::vector<std::array<unsigned char, 3>> vPixels = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    struct SCase
    {
        const char* szWhat;
        std::string strBytes;
        std::size_t uiColours;
    };
    std::string strCut = Tga(vPixels);
    // One byte short, so the last pixel lacks its red byte. The image must then give no colours at
    // all, not the two that are complete.
    strCut.resize(strCut.size() - 1);
    std::string strHuge = Tga(vPixels);
    // Width and height both read 65535, while only nine bytes of pixels follow: the header's size
    // must not be believed without the data for it.
    strHuge[12] = strHuge[13] = strHuge[14] = strHuge[15] = '\xFF';
    std::string strRun = Tga({{10, 20, 30}}, 24, 10);
    // The header now claims five pixels although only one colour is stored.
    strRun[12] = 5;
    // The packet head sits right after the 18 header bytes. In 0x84 the top bit marks a repeat and
    // the low bits hold 4, which means 4 + 1 = 5 pixels.
    strRun[18] = static_cast<char>(0x84); // one colour repeated five times
    const SCase aCases[] = {
        {"24 bits", Tga(vPixels), 3},
        {"32 bits", Tga(vPixels, 32), 3},
        {"run-length coded", Tga(vPixels, 24, 10), 3},
        {"a repeated run", strRun, 5},
        {"16 bits", Tga(vPixels, 16), 0},
        {"a colour-mapped image", Tga(vPixels, 24, 1), 0},
        {"cut short", strCut, 0},
        {"65535 x 65535 pixels", strHuge, 0},
        {"no header", "TGA", 0},
    };
    for (const SCase& kCase : aCases)
    {
        // A fresh palette for each row, so that a refused image cannot show colours from the row
        // before.
        CPalette vPalette;
        Thalk::GuiCustom::DecodePalette(kCase.strBytes, vPalette);
        EXPECT_EQ(vPalette.size(), kCase.uiColours) << kCase.szWhat;
    }
    CPalette vPalette;
    ASSERT_TRUE(Thalk::GuiCustom::DecodePalette(Tga(vPixels), vPalette));
    // Red first and blue last proves two things at once: the pixels keep their order, and the
    // blue, green, red bytes are turned back.
    ExpectColour(vPalette[0], Rgb(1.0f, 0.0f, 0.0f), "first pixel");
    ExpectColour(vPalette[2], Rgb(0.0f, 0.0f, 1.0f), "last pixel");
}

TEST(HeroPalette, SnapsToTheNearestEntryTheFirstOnTies)
{
    const CPalette vPalette = {Rgb(0.0f, 0.0f, 0.0f), Rgb(1.0f, 0.0f, 0.0f), Rgb(0.0f, 0.0f, 1.0f)};
    // By squared distance, red is 0.01 + 0.01 = 0.02 away, black 0.82 and blue 1.82, so index 1
    // wins.
    EXPECT_EQ(Thalk::GuiCustom::FindNearestColor(Rgb(0.9f, 0.1f, 0.0f), vPalette), 1);
    // All three entries are 0.25 + 0.25 = 0.5 away, so the lowest index has to win.
    EXPECT_EQ(Thalk::GuiCustom::FindNearestColor(Rgb(0.5f, 0.0f, 0.5f), vPalette), 0) << "black ties first";
    // An empty palette has no index to give, so callers must check for -1 before they use the
    // result.
    EXPECT_EQ(Thalk::GuiCustom::FindNearestColor(Rgb(0.5f, 0.0f, 0.5f), {}), -1);
    // The unusual alpha shows that the colour comes back whole and not rebuilt with an alpha of 1.
    const CCustomColour kHalf{0.5f, 0.5f, 0.5f, 0.25f};
    EXPECT_EQ(Thalk::GuiCustom::SnapToPalette(kHalf, {}), kHalf) << "an empty palette keeps the colour";
    // Blue is 0.01 + 0.01 + 0.04 = 0.06 away and black 0.66, so the colour becomes pure blue.
    ExpectColour(Thalk::GuiCustom::SnapToPalette(Rgb(0.1f, 0.1f, 0.8f), vPalette), Rgb(0.0f, 0.0f, 1.0f), "snap");
}

// Stands for the class's parts.xml. The hidden_2 element says that the Cape in variant 2 hides the
// Hood; other variants of the Cape hide nothing here.
bool TestHeroParts(std::string& strOut)
{
    strOut = "<parts><part><name>Cape</name><hidden_2>Hood</hidden_2></part>"
             "<part><name>Body</name></part></parts>";
    return true;
}

// A hero folder of its own, made in a temporary folder that the test works in.
class HeroSkin : public ::testing::Test
{
protected:
    // Serves as the folder name and as the prefix of the part files, so every path written by
    // these tests has to spell it the same way.
    static constexpr const char* CLASS = "Skintester";

    // The old directory is remembered before the body changes it, because the destructor has to go
    // back there.
    HeroSkin() : m_previous(std::filesystem::current_path())
    {
        // From here on every relative path, in the tests and in the code they call, refers to the
        // temporary folder.
        std::filesystem::current_path(m_kDir.Path());
        // Registered under the lower-case path, unlike the files on disk, which are written as
        // Skintester.
        Sdk::RegisterEmbeddedFile("data/3d/heroes/skintester/parts.xml", &TestHeroParts);
        NiNodePtr spHero = ModelGen::MakeCharacter("Hero", "");
        // The weapon node hangs under the right hand, and AssembleSkin later puts the weapon below
        // it. It must be attached before the model is written, or the file would lack it.
        NiNode* pHand = NiDynamicCast<NiNode>(spHero->GetObjectByName("Bip01 R Hand"));
        NiNodePtr spWeapon = new NiNode;
        spWeapon->SetName("Weapon");
        pHand->AttachChild(spWeapon);
        Write("Data/3d/Heroes/Skintester/Hero.nif", spHero);
    }
    // Runs before the members are destroyed, so the process has left the temporary folder by the
    // time m_kDir goes; some systems do not remove a folder that is the current directory.
    ~HeroSkin() override { std::filesystem::current_path(m_previous); }

    // A part model: one box named after it, under the model's pelvis.
    void WritePart(const std::string& strFile, const std::string& strMesh)
    {
        NiNodePtr spRoot = new NiNode;
        spRoot->SetName("Part");
        NiNodePtr spPelvis = new NiNode;
        spPelvis->SetName("Bip01");
        spRoot->AttachChild(spPelvis);
        spPelvis->AttachChild(ModelGen::MakeBox(strMesh, 0.1f));
        Write(strFile, spRoot);
    }
    void Write(const std::string& strFile, NiNode* pRoot)
    {
        // Each test writes into folders of its own choosing, so they are made on demand; existing
        // ones are left as they are.
        std::filesystem::create_directories(std::filesystem::path(strFile).parent_path());
        ASSERT_TRUE(ModelGen::WriteNif(strFile, {pRoot}));
    }
    void WriteImage(const std::string& strFile, const std::vector<std::array<unsigned char, 3>>& vPixels)
    {
        // The image goes through the temporary folder's own writer, while models use relative
        // paths; both reach the same place because that folder is the current directory.
        m_kDir.WriteFile(strFile, Tga(vPixels));
    }

    // The colour a geometry of the mesh got for "g_vColorR", "g_vColorG" or "g_vColorB".
    static CCustomColour ColourOf(Gfx::CObject& kHero, const std::string& strMesh, const char* szName)
    {
        NiAVObject* pMesh = kHero.GetRoot()->GetObjectByName(strMesh.c_str());
        NiNode* pNode = NiDynamicCast<NiNode>(pMesh);
        // The name may belong to the geometry or to a node above it. A node with children gives
        // its first child, and anything else is taken as the geometry itself.
        NiAVObject* pGeometry = pNode && pNode->GetArrayCount() > 0 ? pNode->GetAt(0) : pMesh;
        // -1 in every channel means that no colour was found. No real colour is negative, so tests
        // can use it to check that a colour is absent.
        if (!pGeometry)
            return CCustomColour{-1.0f, -1.0f, -1.0f, -1.0f};
        // A colour may be stored as colour data or as an array of floats; both are read, so the
        // tests do not depend on which one is used.
        if (auto* pColour = NiDynamicCast<NiColorExtraData>(pGeometry->GetExtraData(szName)))
            return CCustomColour{pColour->GetValue().r, pColour->GetValue().g, pColour->GetValue().b,
                                 pColour->GetValue().a};
        if (auto* pFloats = NiDynamicCast<NiFloatsExtraData>(pGeometry->GetExtraData(szName)))
            return CCustomColour{pFloats->GetArray()[0], pFloats->GetArray()[1], pFloats->GetArray()[2],
                                 pFloats->GetArray()[3]};
        return CCustomColour{-1.0f, -1.0f, -1.0f, -1.0f};
    }

    ::Test::CTempDir m_kDir;
    std::filesystem::path m_previous;
    Gfx::CRenderer m_kRenderer;
};

TEST_F(HeroSkin, TheFileRulesTryTheirCandidatesInOrder)
{
    namespace GC = Thalk::GuiCustom;
    // Files are added from the least wanted to the most wanted, and each new one must win over
    // those already there. For Head 3 the order of choice is Skintester_Head_3,
    // Skintester_Head_03, Skintester_Head, then Common_Head. With none of them the path is empty.
    EXPECT_EQ(GC::HeroPartPath(CLASS, "Head", 3, ".nif"), "");
    WritePart("Data/3d/Heroes/Common/Common_Head.nif", "CommonHead");
    EXPECT_EQ(GC::HeroPartPath(CLASS, "Head", 3, ".nif"), "Data/3d/Heroes/Common/Common_Head.nif");
    WritePart("Data/3d/Heroes/Skintester/Skintester_Head.nif", "Head");
    EXPECT_EQ(GC::HeroPartPath(CLASS, "Head", 3, ".nif"), "Data/3d/Heroes/Skintester/Skintester_Head.nif");
    WritePart("Data/3d/Heroes/Skintester/Skintester_Head_03.nif", "Head03");
    EXPECT_EQ(GC::HeroPartPath(CLASS, "Head", 3, ".nif"), "Data/3d/Heroes/Skintester/Skintester_Head_03.nif");
    WritePart("Data/3d/Heroes/Skintester/Skintester_Head_3.nif", "Head3");
    EXPECT_EQ(GC::HeroPartPath(CLASS, "Head", 3, ".nif"), "Data/3d/Heroes/Skintester/Skintester_Head_3.nif");

    // Base files follow a shorter rule: the class's own folder first, then the common one.
    EXPECT_EQ(GC::HeroBaseFilePath(CLASS, "base_colors.tga"), "");
    WriteImage("Data/3d/Heroes/Common/base_colors.tga", {{1, 2, 3}});
    EXPECT_EQ(GC::HeroBaseFilePath(CLASS, "base_colors.tga"), "Data/3d/Heroes/Common/base_colors.tga");
    WriteImage("Data/3d/Heroes/Skintester/base_colors.tga", {{1, 2, 3}});
    EXPECT_EQ(GC::HeroBaseFilePath(CLASS, "base_colors.tga"), "Data/3d/Heroes/Skintester/base_colors.tga");

    // Listed from last choice to first, and none is removed again. So the last round, with all
    // four present, proves that the plain 4.nif beats every other name.
    const char* const aszWeapons[] = {"Data/3d/Weapons/Wizard/Wizard_04.nif", "Data/3d/Weapons/Wizard/Wiz_04.nif",
                                      "Data/3d/Weapons/Wizard/04.nif", "Data/3d/Weapons/Wizard/4.nif"};
    EXPECT_EQ(GC::WeaponPath("Wizard", 4), "");
    for (const char* szWeapon : aszWeapons)
    {
        WritePart(szWeapon, "Blade");
        EXPECT_EQ(GC::WeaponPath("Wizard", 4), szWeapon);
    }
}

// Parts in byte-wise order each take a slot, hidden or not; a two-digit
// variant and the common folder's part load; the weapon goes under "Weapon"
// and the shadow under the root; colours snap to the palettes there are.
TEST_F(HeroSkin, PartsTakeTheirSlotsInOrderAndTheirColoursFromTheirPalettes)
{
    const std::string strFolder = "Data/3d/Heroes/Skintester/Skintester_";
    WritePart(strFolder + "Body_1.nif", "BodyMesh");
    WritePart(strFolder + "Cape_02.nif", "CapeMesh");
    WritePart("Data/3d/Heroes/Common/Common_Belt.nif", "BeltMesh");
    WritePart(strFolder + "Hood.nif", "HoodMesh");
    WritePart(strFolder + "common_0.nif", "CommonMesh");
    // A palette is named after the part file that was found, plus a letter: a snaps colour R and b
    // snaps colour B. Body's chosen red 255 is 55 away from the 200 entry and 255 from black, so
    // it becomes 200.
    WriteImage(strFolder + "Body_1_a.tga", {{0, 0, 0}, {200, 0, 0}});
    // The name follows the two-digit model file. The chosen 00ee00 has green 238, only 12 away
    // from the 250 of the second entry.
    WriteImage(strFolder + "Cape_02_b.tga", {{0, 0, 250}, {0, 250, 0}});
    // The text does not describe the common part, so its R starts as white. With a single entry in
    // the palette it can only become that entry.
    WriteImage(strFolder + "common_0_a.tga", {{0, 0, 90}});
    // The palette for the hero's colour G, which all parts share. f0f0f0 is 240 in each channel,
    // 10 away from 250 and 140 from 100, so it becomes 250.
    WriteImage("Data/3d/Heroes/Skintester/base_colors.tga", {{100, 100, 100}, {250, 250, 250}});
    WritePart("Data/3d/Weapons/Wizard/01.nif", "Staff");
    WritePart("Data/Cursors/Shadow.nif", "ShadowMesh");

    CHeroCustomInfo kInfo(CLASS, 0);
    // The order in the text does not matter: sorted byte-wise, the parts run Belt, Body, Cape,
    // Hood, common.
    ASSERT_TRUE(kInfo.ParseCustomText("<custom><weapon>1</weapon><color_g>f0f0f0</color_g>"
                                      "<part name=\"Body\" index=\"1\" color_r=\"ff0000\" color_b=\"00ff00\"/>"
                                      "<part name=\"Cape\" index=\"2\" color_r=\"123456\" color_b=\"00ee00\"/>"
                                      "<part name=\"Hood\" index=\"0\"/><part name=\"Belt\" index=\"0\"/>"
                                      "</custom>"));
    Gfx::CObject kHero;
    Gfx::CObjectInit kInit(Sdk::CPath("Data/3d/Heroes/Skintester/Hero.nif"), {}, &m_kRenderer, 0);
    // The hero must be loaded first, as AssembleSkin attaches the parts to its existing nodes.
    ASSERT_TRUE(kHero.Init(kInit));
    ASSERT_TRUE(kInfo.AssembleSkin(kInit, kHero));
    NiNode* pRoot = kHero.GetRoot();

    EXPECT_NE(pRoot->GetObjectByName("BodyMesh"), nullptr);
    EXPECT_NE(pRoot->GetObjectByName("CapeMesh"), nullptr) << "a variant named on two digits";
    EXPECT_NE(pRoot->GetObjectByName("BeltMesh"), nullptr) << "the common folder's part";
    EXPECT_NE(pRoot->GetObjectByName("CommonMesh"), nullptr);
    EXPECT_EQ(pRoot->GetObjectByName("HoodMesh"), nullptr) << "the cape in variant 2 hides the hood";
    NiAVObject* pStaff = pRoot->GetObjectByName("Staff");
    ASSERT_NE(pStaff, nullptr);
    // The weapon model brings nodes of its own, so the staff need not be a direct child. The walk
    // up the parents finds the Weapon node at any depth.
    bool bUnderWeapon = false;
    for (NiAVObject* p = pStaff; p; p = p->GetParent())
        bUnderWeapon = bUnderWeapon || p->GetNameString() == "Weapon";
    EXPECT_TRUE(bUnderWeapon);
    EXPECT_NE(pRoot->GetObjectByName("ShadowMesh"), nullptr);

    const CCustomColour kG = Rgb(250.0f / 255.0f, 250.0f / 255.0f, 250.0f / 255.0f);
    // Body (slot 0): palette A only; B stays as chosen.
    ExpectColour(ColourOf(kHero, "BodyMesh", "g_vColorR"), Rgb(200.0f / 255.0f, 0.0f, 0.0f), "Body R snapped");
    ExpectColour(ColourOf(kHero, "BodyMesh", "g_vColorG"), kG, "Body G is the snapped hero colour");
    ExpectColour(ColourOf(kHero, "BodyMesh", "g_vColorB"), Rgb(0.0f, 1.0f, 0.0f), "Body B as chosen");
    // Cape (slot 2, after Belt): palette B only.
    ExpectColour(ColourOf(kHero, "CapeMesh", "g_vColorR"), Rgb(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f),
                 "Cape R as chosen");
    ExpectColour(ColourOf(kHero, "CapeMesh", "g_vColorB"), Rgb(0.0f, 250.0f / 255.0f, 0.0f), "Cape B snapped");
    // Belt has no palette: its slot gets no colours of its own.
    EXPECT_EQ(ColourOf(kHero, "BeltMesh", "g_vColorR").m_fRed, -1.0f);
    // "common" comes after the hidden hood, whose slot stays its own.
    ExpectColour(ColourOf(kHero, "CommonMesh", "g_vColorR"), Rgb(0.0f, 0.0f, 90.0f / 255.0f), "common R snapped");
    kHero.Release();
}

TEST_F(HeroSkin, AClassTheRecordDoesNotKnowAssemblesNothing)
{
    // This file would be found by the usual rules, so its absence from the hero at the end proves
    // that assembling was refused and not merely that nothing was found.
    WritePart("Data/3d/Heroes/Skintester/Skintester_common_0.nif", "CommonMesh");
    Gfx::CObject kHero;
    Gfx::CObjectInit kInit(Sdk::CPath("Data/3d/Heroes/Skintester/Hero.nif"), {}, &m_kRenderer, 0);
    ASSERT_TRUE(kHero.Init(kInit));
    // The known classes are 0 to 2, as the last test uses them; -1 and 3 are the nearest values
    // outside on each side.
    for (const int32_t iClass : {-1, 3, 7})
    {
        CHeroCustomInfo kInfo(CLASS, iClass);
        EXPECT_FALSE(kInfo.AssembleSkin(kInit, kHero)) << iClass;
        // The weapon has its own entry point and must refuse such a class by itself, without
        // AssembleSkin in front of it.
        EXPECT_FALSE(kInfo.AttachWeapon(kHero, kInit, 0)) << iClass;
    }
    EXPECT_EQ(kHero.GetRoot()->GetObjectByName("CommonMesh"), nullptr);
    kHero.Release();
}

// The committed heroes: each class wears its three parts in variant 1 (the
// belt's is a two-digit file), the wizard's hat hides its collar, and the
// weapon of the look hangs in the hand.
TEST(CommittedHeroSkins, EveryClassWearsItsPartsAndWeapon)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The committed files are reached by relative paths, so the project folder is made the current
    // directory; the last line puts the old one back for the tests that follow.
    std::filesystem::current_path(SKARVEL_PROJECT_DIR);
    Gfx::CRenderer kRenderer;
    struct SCase
    {
        const char* szClass;
        int32_t iIndex;
        bool bHeadHidden;
    };
    // The Wizard's body 1 hides its head slot.
    const SCase aCases[] = {{"Wizard", 0, true}, {"Thief", 1, false}, {"Executioner", 2, false}};
    for (const SCase& kCase : aCases)
    {
        const std::string strClass = kCase.szClass;
        // Name and index must belong together: the name leads to the files, while an index outside
        // the known classes would make AssembleSkin refuse.
        CHeroCustomInfo kInfo(strClass, kCase.iIndex);
        ASSERT_TRUE(
            kInfo.ParseCustomText("<custom><weapon>1</weapon><color_g>a06040</color_g>"
                                  "<part name=\"Body\" index=\"1\" color_r=\"ff0000\"/>"
                                  "<part name=\"Head\" index=\"1\"/><part name=\"Hero\" index=\"0\"/></custom>"));
        // A new object in each round, so that no part of one class can be found on the next.
        Gfx::CObject kHero;
        Gfx::CObjectInit kInit(Sdk::CPath("Data/3d/Heroes/" + strClass + "/" + strClass + ".nif"), {}, &kRenderer, 0);
        ASSERT_TRUE(kHero.Init(kInit)) << strClass;
        ASSERT_TRUE(kInfo.AssembleSkin(kInit, kHero)) << strClass;
        NiNode* pRoot = kHero.GetRoot();
        EXPECT_NE(pRoot->GetObjectByName((strClass + "_Body_01").c_str()), nullptr) << strClass << ": on two digits";
        // The lookup's result is turned into a yes or no and compared with the table: the Wizard's
        // head must be missing, while the other two must have theirs.
        EXPECT_EQ(pRoot->GetObjectByName((strClass + "_Head_1").c_str()) == nullptr, kCase.bHeadHidden) << strClass;
        EXPECT_NE(pRoot->GetObjectByName((strClass + "_Hero_0").c_str()), nullptr) << strClass;
        NiNode* pWeapon = NiDynamicCast<NiNode>(pRoot->GetObjectByName("Weapon"));
        ASSERT_NE(pWeapon, nullptr) << strClass;
        // More than one child would mean that the look's weapon was added beside another and did
        // not take its place.
        EXPECT_EQ(pWeapon->GetArrayCount(), 1u) << strClass << ": one weapon in the hand";
        EXPECT_NE(pRoot->GetObjectByName("Shadow"), nullptr) << strClass;
        kHero.Release();
    }
    std::filesystem::current_path(previous);
}
} // namespace
