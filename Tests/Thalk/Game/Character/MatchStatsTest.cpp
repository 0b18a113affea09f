// The match statistics document a recorded match writes at its end: the
// party's level and scores, then one node per player of the session in key
// order, with the player's name, team, whether its hero is the local one and
// the hero's first 27 statistics by name; a player without hero leaves an
// empty node.
#include "CharacterFixture.h"

#include "Platform/Gamebryo/NiNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MatchStats : public CharacterTest::CCharacterFixture
{
protected:
    // The document's text once written over the empty one the user data makes.
    std::string Write(const std::string& strBefore = "<MatchStats/>\n")
    {
        const std::filesystem::path path = m_kDir.WriteFile("MatchStats.xml", strBefore);
        EXPECT_TRUE(m_pMatch->WriteMatchStats(path.string()));
        return ::Test::CTempDir::ReadFile(path);
    }

    ::Test::CTempDir m_kDir;
};

// The 27 statistics written, in the order of the document.
const char* const WRITTEN[] = {
    "distcarried",     "distwalk",     "firsttreasure",     "cratedestroy",  "critic",
    "fumble",          "cowreceive",   "herokilled",        "death",         "durationcarried",
    "dooropen",        "doorclosed",   "KillWthToDie",      "DeadWthToKill", "consecutivekill",
    "consecutivedead", "LoveGain",     "LoveLose",          "sleep",         "BossKill",
    "MiniBossKill",    "PatrolKill",   "SimpleMonsterKill", "healgiven",     "damagegiven",
    "taketreasure",    "throwtreasure"};

std::string HeroNode(bool bLocal, const std::string& strName, int iTeam, const std::vector<std::string>& vstrValues)
{
    std::string strNode = "    <HeroStats>\n        <CurrentHero>" + std::string(bLocal ? "1" : "0") +
                          "</CurrentHero>\n        <Name>" + strName + "</Name>\n        <Team>" +
                          std::to_string(iTeam) + "</Team>\n";
    for (std::size_t i = 0; i < std::size(WRITTEN); ++i)
        strNode += std::string("        <") + WRITTEN[i] + ">" + vstrValues[i] + "</" + WRITTEN[i] + ">\n";
    return strNode + "    </HeroStats>\n";
}

TEST_F(MatchStats, WritesThePartyThenEachSessionPlayerInKeyOrder)
{
    m_host.m_strLevel = "Demo_Tokyo";
    // Keys out of the heroes' order; player 3 has no hero at the end.
    for (const auto& [uiId, uiTeam] :
         std::vector<std::pair<std::uint32_t, std::uint32_t>>{{4, 2}, {1, 1}, {3, 1}, {2, 2}})
        m_host.AddLaunchPlayer(uiId, "Thief", uiTeam);
    NiNodePtr spScene = new NiNode();
    Thalk::CHero* pFirst = AddThiefHero(spScene, NiPoint3(), 1, 1);
    Thalk::CHero* pSecond = AddThiefHero(spScene, NiPoint3(), 2, 2);
    Thalk::CHero* pFourth = AddThiefHero(spScene, NiPoint3(), 4, 2);
    ASSERT_TRUE(pFirst && pSecond && pFourth);
    // The match's second hero is the local one.
    m_pMatch->SetLocalPlayerIndex(1);
    pFirst->AddStatistic(Thalk::STAT_DISTWALK, 12.5f);
    pSecond->AddStatistic("throwtreasure", 2.0f);
    pSecond->AddStatistic("damagegiven", 0.25f);
    // Statistics past the 27th are not written.
    pFourth->AddStatistic(Thalk::EHeroStatistic(27), 7.0f);
    InStep([&] { m_pMatch->EndRound(2); });

    std::vector<std::string> vstrZero(std::size(WRITTEN), "0");
    std::vector<std::string> vstrFirst = vstrZero;
    vstrFirst[1] = "12.5";
    std::vector<std::string> vstrSecond = vstrZero;
    vstrSecond[26] = "2";
    vstrSecond[24] = "0.25";
    EXPECT_EQ(Write(), "<MatchStats>\n    <PartyStats>\n        <MapName>Demo_Tokyo</MapName>\n"
                       "        <ScoreTeam1>0</ScoreTeam1>\n        <ScoreTeam2>1</ScoreTeam2>\n    </PartyStats>\n" +
                           HeroNode(false, "Player1", 1, vstrFirst) + HeroNode(true, "Player2", 2, vstrSecond) +
                           "    <HeroStats/>\n" + HeroNode(false, "Player4", 2, vstrZero) + "</MatchStats>\n");
}

TEST_F(MatchStats, EachWritingReplacesTheWholeDocumentAndNothingIsWrittenWithoutIt)
{
    m_host.m_strLevel = "Demo_Tokyo";
    m_host.AddLaunchPlayer(1, "Thief", 1);
    NiNodePtr spScene = new NiNode();
    ASSERT_NE(AddThiefHero(spScene, NiPoint3(), 1, 1), nullptr);
    const std::string strText = Write("<MatchStats><Old>1</Old><HeroStats/></MatchStats>\n");
    EXPECT_EQ(strText.find("<Old>"), std::string::npos) << strText;
    EXPECT_NE(strText.find("<Name>Player1</Name>"), std::string::npos) << strText;
    EXPECT_EQ(strText.find("<HeroStats/>"), std::string::npos) << strText;
    // The user data makes the document: a missing one is not created.
    const std::filesystem::path pathMissing = m_kDir.Path() / "Missing.xml";
    EXPECT_FALSE(m_pMatch->WriteMatchStats(pathMissing.string()));
    EXPECT_FALSE(std::filesystem::exists(pathMissing));
    EXPECT_FALSE(m_pMatch->WriteMatchStats(std::string()));
}
} // namespace
