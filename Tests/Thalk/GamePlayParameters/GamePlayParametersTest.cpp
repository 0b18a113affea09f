#include "Thalk/GamePlayParameters/GamePlayParameters.h"
#include "Sdk/Common/AssertCapture.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"
#include "Thalk/Game/Actors/Game/EnumNames.h"

#include <gtest/gtest.h>

#include <filesystem>

using Thalk::CGamePlayParameters;

namespace
{
std::string ShippedText()
{
    return ::Test::CTempDir::ReadFile(std::filesystem::path(SKARVEL_PROJECT_DIR) /
                                      "Data/GamePlayParameters/GamePlayParameters.xml");
}

// The shipped document with one element's text replaced, or the element
// removed when the replacement is empty.
std::unique_ptr<Sdk::CDataTree> Edited(const std::string& strElement, const std::string& strValue)
{
    std::string strText = ShippedText();
    const std::string strOpen = "<" + strElement + ">";
    const std::string strClose = "</" + strElement + ">";
    const std::size_t uiOpen = strText.find(strOpen);
    const std::size_t uiClose = strText.find(strClose, uiOpen);
    if (uiOpen != std::string::npos && uiClose != std::string::npos)
    {
        if (strValue.empty())
            strText.erase(uiOpen, uiClose + strClose.size() - uiOpen);
        else
            strText.replace(uiOpen + strOpen.size(), uiClose - uiOpen - strOpen.size(), strValue);
    }
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strText, false, false));
}
} // namespace

TEST(GamePlayParameters, TheCompiledInFileLoadsItsListsDefaultsAndConstants)
{
    CGamePlayParameters parameters;
    ASSERT_TRUE(parameters.Load());
    for (const CGamePlayParameters::SSettings* pBlock : {&parameters.m_defaults, &parameters.m_current})
    {
        EXPECT_EQ(pBlock->m_iPlayersNumberMax, 8);
        EXPECT_EQ(pBlock->m_iRoundsNumber, 2);
        EXPECT_FLOAT_EQ(pBlock->m_fRoundsMaxDuration, 0.0F);
        EXPECT_EQ(pBlock->m_strMonsterLevel, "Normal");
        EXPECT_EQ(pBlock->m_iGameMode, 0);
        EXPECT_FLOAT_EQ(pBlock->m_fBriefingTime, 20.0F);
        EXPECT_EQ(pBlock->m_iCreateGameType, 0);
        EXPECT_FALSE(pBlock->m_bRestricted);
        EXPECT_TRUE(pBlock->m_bHeroesCanRest);
    }
    EXPECT_EQ(parameters.m_viPlayersNumberMax, (std::vector<std::int32_t>{2, 4, 6, 8, 10}));
    EXPECT_EQ(parameters.m_vfRoundsMaxDurations, (std::vector<float>{0, 10, 15, 30}));
    EXPECT_EQ(parameters.m_vstrMonsterLevels, (std::vector<std::string>{"Easy", "Normal", "Hard"}));
    EXPECT_EQ(parameters.m_viGameModes, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(parameters.m_vfRespawnTimes.size(), 7u);
    EXPECT_FLOAT_EQ(parameters.m_fLowLifeIndicator, 400.0F);
    EXPECT_FLOAT_EQ(parameters.m_fMaxStockableLove, 60.0F);

    parameters.CopyFromCreateGameInfo({4, 3, 1, 300});
    EXPECT_EQ(parameters.m_current.m_iPlayersNumberMax, 4);
    EXPECT_FLOAT_EQ(parameters.m_current.m_fRoundsMaxDuration, 300.0F);
    parameters.ResetToDefaults();
    EXPECT_EQ(parameters.m_current.m_iPlayersNumberMax, 8);
}

TEST(GamePlayParameters, BoolsAreReadAsIntegersAndNamesAsTheirIndex)
{
    const struct
    {
        const char* szElement;
        const char* szValue;
        std::function<bool(const CGamePlayParameters&)> fnCheck;
    } CASES[] = {
        {"DefaultRestricted", "1", [](const CGamePlayParameters& p) { return p.m_defaults.m_bRestricted; }},
        {"DefaultRestricted", "True", [](const CGamePlayParameters& p) { return !p.m_defaults.m_bRestricted; }},
        {"DefaultGameMode", "timetrial", [](const CGamePlayParameters& p) { return p.m_defaults.m_iGameMode == 2; }},
        {"DefaultGameMode", "Deathmatch", [](const CGamePlayParameters& p) { return p.m_current.m_iGameMode == 3; }},
        {"DefaultCreateGameType", "teamcontest",
         [](const CGamePlayParameters& p) { return p.m_defaults.m_iCreateGameType == 3; }},
    };
    for (const auto& kCase : CASES)
    {
        CGamePlayParameters parameters;
        const std::unique_ptr<Sdk::CDataTree> pDocument = Edited(kCase.szElement, kCase.szValue);
        ASSERT_NE(pDocument, nullptr);
        ASSERT_TRUE(parameters.LoadFrom(*pDocument)) << kCase.szElement;
        EXPECT_TRUE(kCase.fnCheck(parameters)) << kCase.szElement << " = " << kCase.szValue;
    }
}

TEST(GamePlayParameters, AMissingElementIsReportedAndFailsTheLoad)
{
    {
        CGamePlayParameters parameters;
        ::Test::CAssertCapture asserts;
        EXPECT_FALSE(parameters.LoadFrom(*Edited("BriefingTime", "")));
        EXPECT_EQ(asserts.CountMessage("Missing <BriefingTime> markup in GamePlayParmaters.xml"), 1u);
        EXPECT_EQ(parameters.m_defaults.m_fFirstTeamRespawnTime, 15.0F) << "no default was read";
        EXPECT_TRUE(parameters.m_vfBriefingTimes.empty());
    }
    CGamePlayParameters parameters;
    parameters.m_fLoveBonus = -1.0F;
    ::Test::CAssertCapture asserts;
    EXPECT_FALSE(parameters.LoadFrom(*Edited("DefaultCaseRespawn", "")));
    EXPECT_EQ(asserts.CountMessage("Missing at least one Default Value in GamePlayParameters.xml"), 1u);
    EXPECT_EQ(parameters.m_defaults.m_strMonsterLevel, "Normal") << "the other defaults are stored";
    EXPECT_FLOAT_EQ(parameters.m_fLoveBonus, -1.0F) << "the constants are not read";
}

TEST(EnumNames, NamesGiveTheirIndexWithoutRegardToCaseAndOthersTheDefault)
{
    EXPECT_EQ(Thalk::ParseActorKind("hero"), 0);
    EXPECT_EQ(Thalk::ParseActorKind("HERO"), 0);
    EXPECT_EQ(Thalk::ParseActorKind("Heroes"), 8);
    EXPECT_EQ(Thalk::ParseActorKind(nullptr), 8);
    EXPECT_EQ(Thalk::ParseActorKind("Trap"), 11);
    using FParse = std::int32_t (*)(const char*);
    const std::pair<FParse, std::int32_t> UNKNOWN_LAST[] = {
        {&Thalk::ParseJinxKind, 3},    {&Thalk::ParseActivationKind, 6},  {&Thalk::ParseZone, 12},
        {&Thalk::ParseTargetKind, 5},  {&Thalk::ParseEffectCategory, 10}, {&Thalk::ParseCoordinateSpace, 2},
        {&Thalk::ParseCastingKind, 2}, {&Thalk::ParseLaunchSide, 2},      {&Thalk::ParseConditionOperator, 2},
        {&Thalk::ParseStateKind, 19},  {&Thalk::ParseRandomEvent, 9},     {&Thalk::ParseLevelTheme, 3},
    };
    for (const auto& [fnParse, iUnknown] : UNKNOWN_LAST)
    {
        EXPECT_EQ(fnParse("Unknown"), iUnknown);
        EXPECT_EQ(fnParse("unknown"), iUnknown);
        EXPECT_EQ(fnParse(nullptr), iUnknown);
        EXPECT_EQ(fnParse("no such name"), iUnknown);
    }
    EXPECT_EQ(Thalk::ParseZone("z10"), 10);
    EXPECT_EQ(Thalk::ParseStateKind("terrorized"), 18);
    EXPECT_EQ(Thalk::ParseRandomEvent("123SOLEIL"), 0);
    EXPECT_EQ(Thalk::ParseConditionOperator("or"), 1);
    EXPECT_EQ(Thalk::ParseLevelTheme("egypt"), 2);
    EXPECT_EQ(Thalk::ParseGameKind("FREE"), 0);
}
