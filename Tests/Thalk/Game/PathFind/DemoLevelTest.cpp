/*
 * Covers the way from a level's plan text to the grid the game walks on, and the models committed
 * under Data. The LevelPlan tests parse small plans, build scenes from them and read back nodes,
 * tags, marks and cells. The GameModels tests compare the generator's output with Data byte for
 * byte, then load committed models to check skins and animation sequences. The last two tests
 * build grids from committed levels and search paths between named points. Plan cells are 0.5
 * world units wide, and parsed rows count upwards from the lowest.
 */
#include "ModelBuilder.h"
#include "PathGridFixture.h"
#include "Support/TempDir.h"

#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"
#include "Thalk/Game/PathFind/PathFind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
const std::string PROJECT = SKARVEL_PROJECT_DIR;

std::string ReadAll(const std::string& strPath)
{
    // Binary mode keeps line endings as they are, since contents are compared byte for byte. A
    // file that cannot be opened gives an empty string, which then differs from a generated file
    // with content.
    std::ifstream kFile(strPath, std::ios::binary);
    std::stringstream kText;
    kText << kFile.rdbuf();
    return kText.str();
}

TEST(LevelPlan, RefusesMalformedPlans)
{
    // The error is matched as a substring, so a message may say more than the case names. Order
    // counts: a tag, look or mark line before its letter's name line is refused. So is a look or
    // mark file with a folder in its path, and a tilt with 120, a zero or nan among its numbers.
    const struct
    {
        const char* pcText;
        const char* pcError;
    } akCases[] = {
        {"name A Door\n", "no map"},
        {"map\n..\n...\n", "width"},
        {"map\n.x\n", "unknown cell 'x'"},
        {"map\n.A\n", "no name for 'A'"},
        {"name a Door\nmap\n..\n", "expected"},
        {"door A\nmap\n..\n", "expected"},
        {"tag A <M/>\nname A Door\nmap\nA.\n", "expected \"tag"},
        {"name A Door\ntag A\nmap\nA.\n", "expected \"tag"},
        {"look A Lever.tga\nname A Door\nmap\nA.\n", "expected \"look"},
        {"name A Door\nlook A ../Lever.tga\nmap\nA.\n", "expected \"look"},
        {"name A Door\nlook A\nmap\nA.\n", "expected \"look"},
        {"mark A Patch.tga\nname A Door\nmap\nA.\n", "expected \"mark"},
        {"name A Lever\ntilt A Switch_On 0.5 -40 120\nmap\nA.\n", "expected \"tilt"},
        {"name A Lever\ntilt A Switch_On 0 -40 40\nmap\nA.\n", "expected \"tilt"},
        {"name A Lever\ntilt A Switch_On 0.5 nan 40\nmap\nA.\n", "expected \"tilt"},
        {"name A Door\nmark A Textures/Patch.tga\nmap\nA.\n", "expected \"mark"},
    };
    for (const auto& kCase : akCases)
    {
        ModelGen::CLevelPlan kPlan;
        std::string strError;
        EXPECT_FALSE(ModelGen::ParseLevelPlan(kCase.pcText, kPlan, strError)) << kCase.pcText;
        EXPECT_NE(strError.find(kCase.pcError), std::string::npos) << strError;
    }
}

TEST(LevelPlan, TheFirstMapRowIsTheFurthestAlongYAndLettersBecomeNamedNodes)
{
    ModelGen::CLevelPlan kPlan;
    std::string strError;
    ASSERT_TRUE(ModelGen::ParseLevelPlan("# a comment\nname A Door\nname B Spawn\nmap\nA.B\n.uB\n", kPlan, strError))
        << strError;
    // The rows are stored in reverse of the text, so index 0 is the lowest y. A then sits in
    // column 0 of row 1, and its centre is (0.5 * 0.5, 1.5 * 0.5) = (0.25, 0.75), the position
    // expected below.
    ASSERT_EQ(kPlan.m_vRows, (std::vector<std::string>{".uB", "A.B"}));
    NiNodePtr spLevel = ModelGen::MakeLevel("Plan", kPlan);
    spLevel->Update(0.0f);
    NiAVObject* pkDoor = spLevel->GetObjectByName("Door");
    ASSERT_NE(pkDoor, nullptr);
    EXPECT_EQ(pkDoor->GetWorldTranslate(), NiPoint3(0.25f, 0.75f, 0.0f));
    // B stands twice in the plan, so its nodes are numbered from 1; a letter used once keeps its
    // plain name, as Door does.
    EXPECT_NE(spLevel->GetObjectByName("Spawn_1"), nullptr);
    EXPECT_NE(spLevel->GetObjectByName("Spawn_2"), nullptr);
    EXPECT_NE(spLevel->GetObjectByName("UnderGround"), nullptr);
    EXPECT_EQ(spLevel->GetObjectByName("Spawn_1")->GetExtraData("UserPropBuffer"), nullptr);

    Thalk::CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(spLevel));
    // Cells (x + 1, y + 1): the grid keeps a blocked border.
    EXPECT_EQ(kGrid.GetCellBySize(1, 1, 1.0f), 0);
    // The u is plan cell (1, 0), so grid cell (2, 1), and reads as 2. A is plan cell (0, 1), so
    // grid cell (1, 2).
    EXPECT_EQ(kGrid.GetCellBySize(2, 1, 1.0f), 2);
    EXPECT_EQ(kGrid.GetCellBySize(1, 2, 1.0f), 0) << "a named cell is floor";
}

// A room lies on the floor of the level it is placed into: a floor of its own
// would lie in that plane and the two would fight for depth.
TEST(LevelPlan, APlacedRoomDrawsNoFloorOfItsOwn)
{
    for (const bool bRoom : {false, true})
    {
        ModelGen::CLevelPlan kPlan;
        std::string strError;
        ASSERT_TRUE(ModelGen::ParseLevelPlan(std::string(bRoom ? "room\n" : "") + "name A Door\nmap\nA.\n..\n", kPlan,
                                             strError))
            << strError;
        NiNodePtr spLevel = ModelGen::MakeLevel("Plan", kPlan);
        // One comparison serves both passes: the node has to exist when bRoom is false and be
        // absent when it is true. Base_Ground is expected both times.
        EXPECT_EQ(spLevel->GetObjectByName("Floor") == nullptr, bRoom);
        EXPECT_NE(spLevel->GetObjectByName("Base_Ground"), nullptr);
        EXPECT_NE(spLevel->GetObjectByName("Door"), nullptr);
    }
}

// A tagged letter's nodes carry the document, with each node's own name for "$NODE".
TEST(LevelPlan, TaggedLettersCarryTheirUserPropertyDocument)
{
    ModelGen::CLevelPlan kPlan;
    std::string strError;
    ASSERT_TRUE(
        ModelGen::ParseLevelPlan("name A Door\nname W Way\ntag A <M><Name>Gate</Name><Emitter>Door</Emitter></M>\n"
                                 "tag W <M><Name>$NODE</Name><Tail>$NODE</Tail></M>\nmap\nAW\n.W\n",
                                 kPlan, strError))
        << strError;
    NiNodePtr spLevel = ModelGen::MakeLevel("Plan", kPlan);
    // Door's document has no $NODE and must come through unchanged. W is used twice, so both
    // occurrences of $NODE in its document become Way_1 on one node and Way_2 on the other.
    const struct
    {
        const char* pcNode;
        const char* pcTag;
    } akCases[] = {
        {"Door", "<M><Name>Gate</Name><Emitter>Door</Emitter></M>"},
        {"Way_1", "<M><Name>Way_1</Name><Tail>Way_1</Tail></M>"},
        {"Way_2", "<M><Name>Way_2</Name><Tail>Way_2</Tail></M>"},
    };
    for (const auto& kCase : akCases)
    {
        NiAVObject* pkNode = spLevel->GetObjectByName(kCase.pcNode);
        ASSERT_NE(pkNode, nullptr) << kCase.pcNode;
        const auto* pkTag = NiDynamicCast<NiStringExtraData>(pkNode->GetExtraData("UserPropBuffer"));
        ASSERT_NE(pkTag, nullptr) << kCase.pcNode;
        EXPECT_EQ(pkTag->GetValue(), kCase.pcTag);
    }
}

// A letter's floor mark lies on the cells of its footprint as the game reads
// its tag (each relative entry a block of 2 x 2 cells, at twice its offset
// from the node's cell) or on that cell alone, beside the node (whose own
// geometry would be the mechanism's footprint), just above the floor.
TEST(LevelPlan, AFloorMarkLiesOnTheCellsOfItsFootprint)
{
    ModelGen::CLevelPlan kPlan;
    std::string strError;
    ASSERT_TRUE(ModelGen::ParseLevelPlan(
        "name A Patch\nname B Plate\ntag A <M><RelativePos><P><X>-1</X><Y>0</Y></P><P><X>0</X><Y>-1</Y></P>"
        "</RelativePos></M>\nmark A Patch.tga\nmark B Plate.tga\nmap\n....\n..A.\n...B\n",
        kPlan, strError))
        << strError;
    NiNodePtr spLevel = ModelGen::MakeLevel("Plan", kPlan);
    const struct
    {
        const char* pcMark;
        // The lower left corners of the marked cells in world units. For A at (2, 1), the entry
        // (-1, 0) doubles to (-2, 0) and starts a block at cell (0, 1): x is 0 or 0.5, y is 0.5 or
        // 1. The entry (0, -1) starts one at (2, -1), which lies below the plan and is still
        // marked. B has no tag, so its own cell (3, 0) gives (1.5, 0).
        std::set<std::pair<float, float>> kCellCorners;
    } akCases[] = {
        // A is cell (2, 1) of the plan (rows from the lowest), B cell (3, 0).
        {"PatchMark",
         {{0.0f, 0.5f},
          {0.5f, 0.5f},
          {0.0f, 1.0f},
          {0.5f, 1.0f},
          {1.0f, -0.5f},
          {1.5f, -0.5f},
          {1.0f, 0.0f},
          {1.5f, 0.0f}}},
        {"PlateMark", {{1.5f, 0.0f}}},
    };
    for (const auto& kCase : akCases)
    {
        auto* pkMark = NiDynamicCast<NiNode>(spLevel->GetObjectByName(kCase.pcMark));
        ASSERT_NE(pkMark, nullptr) << kCase.pcMark;
        EXPECT_EQ(pkMark->GetParent(), spLevel.Get()) << kCase.pcMark;
        std::set<std::pair<float, float>> kCorners;
        size_t uiVertices = 0;
        for (unsigned int i = 0; i < pkMark->GetArrayCount(); ++i)
        {
            const auto* pkShape = NiDynamicCast<NiGeometry>(pkMark->GetAt(i));
            ASSERT_NE(pkShape, nullptr);
            const std::vector<NiPoint3>& vkVertices = pkShape->GetModelData()->GetVertices();
            uiVertices += vkVertices.size();
            // Four vertices in a row make one cell's square, and the smallest x and y among them
            // identify the cell. The corners are multiples of 0.5, which floats hold exactly, so
            // the set can compare them without a tolerance.
            for (size_t v = 0; v < vkVertices.size(); v += 4)
            {
                float fX = vkVertices[v].x, fY = vkVertices[v].y;
                for (size_t k = v; k < v + 4; ++k)
                {
                    fX = std::min(fX, vkVertices[k].x);
                    fY = std::min(fY, vkVertices[k].y);
                    EXPECT_FLOAT_EQ(vkVertices[k].z, 0.02f);
                }
                kCorners.insert({fX, fY});
            }
        }
        EXPECT_EQ(kCorners, kCase.kCellCorners) << kCase.pcMark;
        // The set drops duplicates, so it is the vertex count that reveals a cell drawn twice: the
        // eight cells of PatchMark must give 32 vertices, the one of PlateMark 4.
        EXPECT_EQ(uiVertices, 4 * kCase.kCellCorners.size()) << kCase.pcMark;
    }
}

TEST(GameModels, TheCommittedModelsAreWhatTheGeneratorWrites)
{
    const ::Test::CTempDir kDir;
    std::string strError;
    ASSERT_TRUE(ModelGen::RunDescription(ReadAll(PROJECT + "/Tools/ModelGen/GameModels.txt"),
                                         kDir.Path().string() + "/", strError, PROJECT + "/Tools/ModelGen/"))
        << strError;
    unsigned int uiFiles = 0;
    // The walk follows the generated files, so a file that exists in Data alone is not compared.
    // The total below catches a description that yields more or fewer files than expected.
    for (const auto& kEntry : std::filesystem::recursive_directory_iterator(kDir.Path()))
    {
        if (!kEntry.is_regular_file())
            continue;
        ++uiFiles;
        const std::string strRelative = std::filesystem::relative(kEntry.path(), kDir.Path()).string();
        // Compared as a bool because EXPECT_EQ would print both binary contents on a mismatch.
        EXPECT_TRUE(ReadAll(kEntry.path().string()) == ReadAll(PROJECT + "/Data/" + strRelative))
            << strRelative << ": run SkarvelModelGen Tools/ModelGen/GameModels.txt Data";
    }
    // The sum is 294, its terms in the order of the message. A hero has 24 files for its model, 22
    // clips and KFM, then 6 parts and 2 weapons, 32 together. A standing monster has 1 + 9 + 1 =
    // 11, a patrol monster or boss 1 + 8 + 1 = 10. Adding a model to the description means
    // changing both the sum and the message.
    EXPECT_EQ(uiFiles, 5u + 3u + 3u * (24u + 6u + 2u) + 1u + 3u + 1u + 18u + 2u * 11u + 4u * 10u + 4u * 4u + 2u + 1u +
                           2u + 82u + 2u)
        << "the five levels (the demo, its room, the tutorial, the arena and the solo tutorial), the three skins' "
           "lights, per hero its model, twenty-two clips, its KFM, six costume parts (its special piece among them) "
           "and "
           "two weapons, the Wizard's unnumbered hero part, the three common parts, the shadow, the match's eighteen "
           "ring models, per standing monster its model, nine clips and "
           "KFM, per patrol monster and "
           "boss its model, eight clips and KFM, the treasures of four worlds by four teams, the two crates, the bomb, "
           "the two traps, eighty-two FX and state-FX "
           "models and the hero preview's two scenes";
}

namespace
{
NiNodePtr LoadModel(const std::string& strPath)
{
    // The stream is local, so the returned smart pointer is what keeps the model alive. A failed
    // load, a stream without objects or a first object that is not a node gives null.
    NiStream kStream;
    if (!kStream.Load(strPath.c_str()) || kStream.GetObjectCount() == 0)
        return nullptr;
    return NiDynamicCast<NiNode>(kStream.GetObjectAt(0));
}

// The largest distance between the part's vertices deformed by the hero's
// bones and the part's own.
float Displacement(NiGeometry& kPart, NiNode& kHero, bool& bBound)
{
    // A part without a skin reports 0, the same as a perfect fit, so the result means nothing
    // unless bBound is true.
    NiSkinInstance* pSkin = kPart.GetSkinInstance();
    bBound = pSkin != nullptr;
    if (!bBound)
        return 0.0f;
    std::vector<NiNode*> vpBones;
    for (NiNode* pBone : pSkin->GetBones())
    {
        // The part's file brings its own bone nodes, so the hero's are looked up by name. One null
        // or unmatched bone clears bBound for the rest of the loop.
        NiNode* pHeroBone = pBone ? NiDynamicCast<NiNode>(kHero.GetObjectByName(pBone->GetNameString())) : nullptr;
        bBound = bBound && pHeroBone != nullptr;
        vpBones.push_back(pHeroBone);
    }
    std::vector<NiPoint3> vkDeformed;
    if (!bBound)
        return 0.0f;
    // Rewires the part to the hero's nodes and leaves it so. A second call on the same part finds
    // those nodes again by name and measures the pose the hero has then. The caller has to Update
    // the hero first, or the bones keep their old world transforms.
    pSkin->SetBones(vpBones);
    bBound = pSkin->Deform(*kPart.GetModelData(), vkDeformed);
    float fMost = 0.0f;
    const std::vector<NiPoint3>& vkVertices = kPart.GetModelData()->GetVertices();
    for (size_t i = 0; bBound && i < vkVertices.size(); ++i)
        fMost = std::max(fMost, (vkDeformed[i] - vkVertices[i]).Length());
    return fMost;
}
} // namespace

TEST(GameModels, EveryCostumePartSitsOnItsClassSkeletonAndFollowsItsBones)
{
    // A part made for another build than its class's would stand off the
    // hero's bones; one skinned to a bone the hero lacks would not follow.
    // Each class part, merged into its hero standing in the bind pose, is
    // drawn where it was made; with the head bowed, a head part moves along.
    // Per class two costumes, two head pieces, its bearing and its special
    // piece; the Wizard's Hero 1 besides.
    for (const auto& [szClass, uiExpected] :
         std::vector<std::pair<const char*, unsigned int>>{{"Wizard", 7u}, {"Thief", 6u}, {"Executioner", 6u}})
    {
        const std::string strFolder = PROJECT + "/Data/3d/Heroes/" + szClass + "/";
        unsigned int uiParts = 0;
        for (const auto& kEntry : std::filesystem::directory_iterator(strFolder))
        {
            const std::string strStem = kEntry.path().stem().string();
            if (kEntry.path().extension() != ".nif" || strStem == szClass)
                continue;
            ++uiParts;
            // Loaded anew for each part, because a head part leaves the hero's head turned and the
            // next part has to be measured in the bind pose.
            NiNodePtr spHero = LoadModel(strFolder + szClass + ".nif");
            NiNodePtr spPart = LoadModel(kEntry.path().string());
            ASSERT_NE(spHero, nullptr);
            ASSERT_NE(spPart, nullptr) << strStem;
            spHero->Update(0.0f);
            auto* pMesh = NiDynamicCast<NiGeometry>(spPart->GetObjectByName(strStem + "Mesh"));
            ASSERT_NE(pMesh, nullptr) << strStem;
            EXPECT_NE(spPart->GetObjectByName(strStem), nullptr) << strStem;
            bool bBound = false;
            EXPECT_LT(Displacement(*pMesh, *spHero, bBound), 1e-4f) << strStem;
            EXPECT_TRUE(bBound) << strStem << ": skinned to the hero's bones";
            if (strStem.find("_Head_") == std::string::npos)
                continue;
            NiAVObject* pHead = spHero->GetObjectByName("Bip01 Head");
            ASSERT_NE(pHead, nullptr);
            // Turning by 0.5 radians moves a point at distance r from the axis by 2 r sin(0.25),
            // about 0.49 r, so a vertex some 0.06 from the axis already reaches the 0.03 asked for
            // below. The Update carries the turn into the world transforms.
            pHead->SetRotate(NiQuaternion(0.5f, NiPoint3::UNIT_X).ToRotation());
            spHero->Update(0.0f);
            EXPECT_GT(Displacement(*pMesh, *spHero, bBound), 0.03f) << strStem << " stays where the head was";
        }
        EXPECT_EQ(uiParts, uiExpected) << szClass;
    }
    // A look the generator does not know, or a build out of bounds, writes nothing.
    const ::Test::CTempDir kDir;
    for (const char* szLine : {"costume Part.nif flying_carpet Look_0.tga\n",
                               "costume Part.nif tunic Look_0.tga build 9 1 0 1 0\n", "costume Part.nif tunic\n"})
    {
        std::string strError;
        EXPECT_FALSE(ModelGen::RunDescription(szLine, kDir.Path().string() + "/", strError, "")) << szLine;
        EXPECT_FALSE(strError.empty()) << szLine;
        EXPECT_FALSE(std::filesystem::exists(kDir.Path() / "Part.nif")) << szLine;
    }
}

TEST(GameModels, EveryMonsterModelHasTheSequencesOfItsKindsClips)
{
    // Idle, walk, two blows, death, special, concentration, then the cast
    // (9 for bosses, 12 for the others) and the standing monsters' gesture.
    const struct
    {
        const char* m_szName;
        // The cast id has to stay last in each row, since the check after the loop reads back() to
        // tell the two groups apart.
        std::vector<unsigned int> m_vuiIds;
    } akMonsters[] = {
        {"Gunter_Melee", {0, 1, 2, 3, 4, 6, 7, 8, 12}}, {"Gunter_Wizard", {0, 1, 2, 3, 4, 6, 7, 8, 12}},
        {"BigDaddy", {0, 1, 2, 3, 4, 6, 8, 12}},        {"GrandMa", {0, 1, 2, 3, 4, 6, 8, 12}},
        {"Franky", {0, 1, 2, 3, 4, 6, 8, 9}},           {"Dracula", {0, 1, 2, 3, 4, 6, 8, 9}},
    };
    for (const auto& kMonster : akMonsters)
    {
        const std::string strFolder = PROJECT + "/Data/3d/Monsters/" + kMonster.m_szName + "/";
        NiKFMTool kTool;
        ASSERT_EQ(kTool.LoadFile((strFolder + kMonster.m_szName + ".kfm").c_str()), NiKFMTool::KFM_SUCCESS)
            << kMonster.m_szName;
        for (const unsigned int uiId : kMonster.m_vuiIds)
        {
            const NiKFMTool::Sequence* pSequence = kTool.GetSequence(uiId);
            ASSERT_NE(pSequence, nullptr) << kMonster.m_szName << " " << uiId;
            EXPECT_TRUE(std::filesystem::is_regular_file(strFolder + pSequence->m_strFilename))
                << pSequence->m_strFilename;
        }
        // A row ending in 9 must have no sequence 12, and a row ending in 12 none under 9: Franky
        // is asked for 12, BigDaddy for 9.
        EXPECT_EQ(kTool.GetSequence(kMonster.m_vuiIds.back() == 9 ? 12 : 9), nullptr) << kMonster.m_szName;
    }
    std::string strError;
    EXPECT_FALSE(ModelGen::RunDescription("monster 3d/Monsters/X/X Club.nif flying\n", "/nonexistent/", strError, ""));
    EXPECT_NE(strError.find("flying"), std::string::npos) << strError;
}

TEST(GameModels, EveryHeroModelHasEverySequenceItsStatesPlay)
{
    // Idle, run, walk, two blows, special, death, stun, silent move,
    // mecanism, cast, gesture, concentration, breathing carry, carry, throw,
    // defeat, victory, wait.
    const unsigned int auiIds[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (const char* szClass : {"Wizard", "Thief", "Executioner"})
    {
        const std::string strFolder = PROJECT + "/Data/3d/Heroes/" + szClass + "/";
        NiKFMTool kTool;
        ASSERT_EQ(kTool.LoadFile((strFolder + szClass + ".kfm").c_str()), NiKFMTool::KFM_SUCCESS) << szClass;
        for (const unsigned int uiId : auiIds)
        {
            const NiKFMTool::Sequence* pSequence = kTool.GetSequence(uiId);
            ASSERT_NE(pSequence, nullptr) << szClass << " " << uiId;
            EXPECT_TRUE(std::filesystem::is_regular_file(strFolder + pSequence->m_strFilename))
                << pSequence->m_strFilename;
        }
    }
}

TEST(DemoLevel, ItsGridJoinsTheTwoRoomsThroughTheCorridor)
{
    NiNodePtr spLevel = PathFindTest::LoadLevel(PROJECT + "/Data/3d/Level/Demo_Tokyo/Demo_Tokyo.nif");
    ASSERT_NE(spLevel, nullptr);
    Thalk::CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(spLevel));
    // The floor spans cells 2 to 61 and 4 to 43; the grid adds one blocked
    // cell around it.
    EXPECT_EQ(kGrid.GetMinCellX(), 1);
    EXPECT_EQ(kGrid.GetMinCellY(), 3);
    // The floor is 60 cells by 40, and the grid is three more in both directions.
    EXPECT_EQ(kGrid.GetWidth(), 63);
    EXPECT_EQ(kGrid.GetHeight(), 43);

    ModelGen::CLevelPlan kPlan;
    std::string strError;
    ASSERT_TRUE(ModelGen::ParseLevelPlan(ReadAll(PROJECT + "/Tools/ModelGen/Levels/Demo_Tokyo.txt"), kPlan, strError));
    for (size_t y = 0; y < kPlan.m_vRows.size(); ++y)
    {
        for (size_t x = 0; x < kPlan.m_vRows[y].size(); ++x)
        {
            const char c = kPlan.m_vRows[y][x];
            // Letters and dots alike are expected as floor, 0. Plan cells count from the world
            // origin and grid cells from the grid's lowest cell, so the minimum is subtracted
            // below: plan x = 2, the first floor column, is grid column 1. Plan x = 0 gives -1, so
            // the grid is also asked beyond its edge and has to answer there.
            const int iExpected = c == '#' ? 4 : c == 'u' ? 2 : 0;
            ASSERT_EQ(kGrid.GetCellBySize(int(x) - kGrid.GetMinCellX(), int(y) - kGrid.GetMinCellY(), 1.0f), iExpected)
                << x << "," << y;
        }
    }

    const NiPoint3 kRed = spLevel->GetObjectByName("SpawnRed_1")->GetWorldTranslate();
    const NiPoint3 kBlue = spLevel->GetObjectByName("SpawnBlue_1")->GetWorldTranslate();
    std::vector<NiPoint2> vkPath;
    Thalk::CPathCell kGoal;
    ASSERT_EQ(kGrid.FindPath({kRed.x, kRed.y}, {kBlue.x, kBlue.y}, vkPath, kGoal, {kRed.x, kRed.y}, 1.0f, 1.0f, -1.0f,
                             -1.0f, true, true),
              1);
    ASSERT_FALSE(vkPath.empty());
    EXPECT_EQ(vkPath.back(), NiPoint2(kBlue.x, kBlue.y));
    bool bCorridor = false;
    // The box is columns 24 to 40 and rows 21 to 27 in cell edges. The waypoints are tested, not
    // the segments between them, so a path that crossed the corridor without a waypoint in it
    // would fail.
    for (const NiPoint2& k : vkPath)
        bCorridor |= k.x > 12.0f && k.x < 20.0f && k.y > 10.5f && k.y < 13.5f;
    EXPECT_TRUE(bCorridor);
}

TEST(TutorialLevel, ItsSpawnPointReachesTheSwitchAndTheFinishZone)
{
    NiNodePtr spLevel = PathFindTest::LoadLevel(PROJECT + "/Data/3d/Level/Tuto01/Tuto01.nif");
    ASSERT_NE(spLevel, nullptr);
    Thalk::CPathFind kGrid;
    ASSERT_TRUE(kGrid.BuildGrid(spLevel));
    const NiPoint3 kSpawn = spLevel->GetObjectByName("SpawnTeam1")->GetWorldTranslate();
    // Both searches start from the spawn on one unchanged grid, so each goal has to be reachable
    // on its own, without acting on the switch first.
    for (const char* pcGoal : {"Switch", "Finish"})
    {
        const NiPoint3 kGoalPoint = spLevel->GetObjectByName(pcGoal)->GetWorldTranslate();
        std::vector<NiPoint2> vkPath;
        Thalk::CPathCell kGoal;
        ASSERT_EQ(kGrid.FindPath({kSpawn.x, kSpawn.y}, {kGoalPoint.x, kGoalPoint.y}, vkPath, kGoal,
                                 {kSpawn.x, kSpawn.y}, 1.0f, 1.0f, -1.0f, -1.0f, true, true),
                  1)
            << pcGoal;
        ASSERT_FALSE(vkPath.empty()) << pcGoal;
        EXPECT_EQ(vkPath.back(), NiPoint2(kGoalPoint.x, kGoalPoint.y)) << pcGoal;
    }
}
} // namespace
