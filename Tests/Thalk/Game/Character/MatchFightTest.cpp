#include "CharacterFixture.h"

#include "Thalk/App/MatchTestRun.h"
#include "Thalk/Game/Actors/Match/MatchLoad.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using CharacterTest::PROJECT;

// The committed fight script of Demo_Tokyo played in this process, as the
// program plays it: its players join the local Wizard of team 1 and its
// orders are queued in the steps of their turns.
class MatchFight : public CharacterTest::CMatchFixture
{
protected:
    MatchFight() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(PROJECT); }
    ~MatchFight() override
    {
        ReleaseMatch();
        ReleaseRoot();
        std::filesystem::current_path(m_previous);
    }

    // One line a step, "<step> <checksum>" as the program writes them, then
    // the turn log.
    std::vector<std::string> Play(const Thalk::CMatchScript& kScript)
    {
        m_host.m_vstrTurnLog.clear();
        m_host.m_pRandom = std::make_unique<Sdk::CRandomMT>(11u);
        m_host.m_kLaunchSession.m_mapPlayers.clear();
        m_host.AddLaunchPlayer(0, "Wizard", 1);
        for (const Thalk::CMatchScript::CTestPlayer& kPlayer : kScript.m_vkPlayers)
            m_host.AddLaunchPlayer(kPlayer.m_uiId, kPlayer.m_strClass, kPlayer.m_uiTeam);
        m_game.SetStepping(true);
        const auto pSettings = CharacterTest::MatchSettings(0.85f, 1.1f, 1.4f);
        m_pMatch = Thalk::CMatchLoad::Load(*m_pRoot, "Demo_Tokyo", pSettings.get());
        m_game.SetStepping(false);
        EXPECT_NE(m_pMatch, nullptr);
        if (!m_pMatch)
            return {};
        m_pMatch->SetScriptedOrders(kScript.m_vkOrders);
        std::vector<std::string> vstrLines;
        m_pMatch->SetStepObserver(
            [&](const Thalk::CActorMatch& kMatch)
            { vstrLines.push_back(Sdk::Format("%u %08x", kMatch.GetStepCount(), kMatch.ComputeChecksum())); });
        while (m_pMatch->GetStepCount() < kScript.m_uiQuitTurn && Step())
            ;
        m_pMatch->SetStepObserver(nullptr);
        vstrLines.insert(vstrLines.end(), m_host.m_vstrTurnLog.begin(), m_host.m_vstrTurnLog.end());
        ReleaseMatch();
        return vstrLines;
    }

    std::filesystem::path m_previous;
};

TEST_F(MatchFight, TheFightScriptTwiceInOneProcessGivesTheSameChecksumsAndTurnLog)
{
    Thalk::CMatchScript kScript;
    std::string strError;
    ASSERT_TRUE(kScript.Load("Tests/Thalk/App/Data/DemoFight.txt", strError)) << strError;
    ASSERT_GT(kScript.m_uiQuitTurn, 0u);
    const std::vector<std::string> vstrFirst = Play(kScript);
    ASSERT_GT(vstrFirst.size(), kScript.m_uiQuitTurn);
    EXPECT_EQ(vstrFirst[kScript.m_uiQuitTurn - 1].rfind(std::to_string(kScript.m_uiQuitTurn) + " ", 0), 0u)
        << "one checksum a step";
    const auto Has = [&](const std::string& strStart)
    {
        return std::any_of(vstrFirst.begin(), vstrFirst.end(),
                           [&](const std::string& strLine) { return strLine.rfind(strStart, 0) == 0; });
    };
    EXPECT_TRUE(Has("GiveDamage (Hero-AttackMonster)")) << "blows landed";
    EXPECT_TRUE(Has("SetCurrentCommand (CCharacter::OnDeath)")) << "a hero died";
    EXPECT_TRUE(Has("CCharacterStateIdle (CCharacter::ReloadCharacter)")) << "a hero came back";
    const std::vector<std::string> vstrSecond = Play(kScript);
    ASSERT_EQ(vstrSecond.size(), vstrFirst.size());
    for (std::size_t i = 0; i < vstrFirst.size(); ++i)
        ASSERT_EQ(vstrSecond[i], vstrFirst[i]) << "line " << i;
}
} // namespace
