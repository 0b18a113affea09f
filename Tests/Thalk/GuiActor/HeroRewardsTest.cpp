#include "StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/HeroRewardLines.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;
using Thalk::DataInfoManager;
namespace Hero = Thalk::GC::Hero;
namespace Rewards = Thalk::HeroRewards;

// gamewin at level 2 with 45 % of 200 towards the next, death at 100 % of 10,
// herokilled at level 1,000 with a target that is no number, every other
// category absent (the default reward: level 0, 0 %).
Hero::ResponseHeroRewards Answer()
{
    Hero::ResponseHeroRewards kAnswer;
    kAnswer.mutable_gamewin()->set_level(2);
    kAnswer.mutable_gamewin()->set_percentnext(45);
    kAnswer.mutable_gamewin()->set_valuenext(200.0f);
    kAnswer.mutable_death()->set_level(0);
    kAnswer.mutable_death()->set_percentnext(100);
    kAnswer.mutable_death()->set_valuenext(10.0f);
    kAnswer.mutable_herokilled()->set_level(1000);
    kAnswer.mutable_herokilled()->set_percentnext(-1);
    kAnswer.mutable_herokilled()->set_valuenext(std::nanf(""));
    return kAnswer;
}

// The lines: None first and reached; reached levels then the next level per
// category, indexes running on; at most 32 levels; a non-finite target reads
// 0; a next level is never reached, even at 100 %.
TEST(HeroRewardLines, AnAnswerGivesNoneThenLevelsAndNextLevels)
{
    const Rewards::CLines mapLines = Rewards::BuildLines(Answer(), true);
    // None, 21 absent categories' next levels, gamewin 2 + 1, death 1, herokilled 32.
    EXPECT_EQ(mapLines.size(), 1u + 21u + 3u + 1u + 32u);
    const struct
    {
        std::int32_t iLine;
        const char* szName;
        float fProgress;
        float fTarget;
        const char* szCategory;
        std::uint32_t uiLevel;
        bool bReached;
    } LINES[] = {
        {0, "reward_None_level_0", 1.0f, 0.0f, "", 0, true},
        {1, "reward_tutodone_unknown", 0.0f, 0.0f, "tutodone", 0, false},
        {5, "reward_gamewin_level_1", 1.0f, 200.0f, "gamewin", 1, true},
        {6, "reward_gamewin_level_2", 1.0f, 200.0f, "gamewin", 2, true},
        {7, "reward_gamewin_unknown", 0.45f, 200.0f, "gamewin", 0, false},
        {8, "reward_gamelose_unknown", 0.0f, 0.0f, "gamelose", 0, false},
        {9, "reward_herokilled_level_1", 1.0f, 0.0f, "herokilled", 1, true},
        {40, "reward_herokilled_level_32", 1.0f, 0.0f, "herokilled", 32, true},
        {41, "reward_death_unknown", 1.0f, 10.0f, "death", 0, false},
    };
    for (const auto& kLine : LINES)
    {
        const auto it = mapLines.find(kLine.iLine);
        ASSERT_NE(it, mapLines.end()) << kLine.iLine;
        EXPECT_EQ(it->second.m_strName, kLine.szName) << kLine.iLine;
        EXPECT_FLOAT_EQ(it->second.m_fProgress, kLine.fProgress) << kLine.szName;
        EXPECT_FLOAT_EQ(it->second.m_fTarget, kLine.fTarget) << kLine.szName;
        EXPECT_EQ(it->second.m_strCategory, kLine.szCategory) << kLine.szName;
        EXPECT_EQ(it->second.m_uiLevel, kLine.uiLevel) << kLine.szName;
        EXPECT_EQ(it->second.m_bReached, kLine.bReached) << kLine.szName;
    }
    // The hero pop-up shows reached levels only.
    EXPECT_EQ(Rewards::BuildLines(Answer(), false).size(), 1u + 2u + 32u);
}

// The home screen of a logged-in user with one Wizard, rewards answered.
class HeroRewardsPanel : public CStartMenuTest
{
protected:
    void SetUp() override
    {
        CStartMenuTest::SetUp();
        CopyHeroClassFiles();
        DataInfoManager::DestroyInstance();
        Start();
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_name("Alice");
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_virtualmoney(0);
        kLogin.GetData().set_idlasthero(12);
        Deliver(kLogin);
        HideOkBox();
        Thalk::GC::EventOwnedList kOwned;
        Hero::HeroInfo* pInfo = kOwned.GetData().add_listhero()->mutable_info();
        pInfo->set_id(12);
        pInfo->set_idclass(1);
        pInfo->set_name("Aldo");
        pInfo->set_skincolor(0);
        pInfo->mutable_weapon()->set_id(1);
        pInfo->mutable_weapon()->set_idclass(1);
        pInfo->mutable_weapon()->set_category("Weapon");
        Deliver(kOwned);
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::HOME);
        m_menuHost.m_vRequests.clear();
    }

    void TearDown() override
    {
        CStartMenuTest::TearDown();
        DataInfoManager::DestroyInstance();
    }

    CEGUI::Window* Entry(std::int32_t iLine) const
    {
        for (CEGUI::Window* pEntry : m_pState->GetRewardEntries())
            if (static_cast<std::int32_t>(pEntry->getID()) == iLine)
                return pEntry;
        return nullptr;
    }
    static std::string ChildText(CEGUI::Window* pEntry, const char* szChild)
    {
        return GuiData::GetText(pEntry->getChild(szChild));
    }
    void Activate(CEGUI::Window* pEntry)
    {
        CEGUI::WindowEventArgs kArgs(pEntry);
        m_pState->OnRewardEntryActivated(kArgs);
    }
};

// Opening the empty panel asks once for the chosen hero; the answer's 58
// lines fill three pages ("1 / 3"): a reached level reads a yellow OBTAIN, a next level
// its progress over the target with the bar filled to 45 %; activating
// gamewin 2 sends {gamewin, 2} and titles the left menu; the 100 % next level
// is inert; the pages end at the third.
TEST_F(HeroRewardsPanel, TheAnswerFillsPagesAndAReachedLevelBecomesTheTitle)
{
    m_pState->ShowRewardsPanel(CEGUI::EventArgs());
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroRewards"});
    EXPECT_EQ(m_menuHost.Last<Hero::RequestHeroRewards>().idhero(), 12u);
    EXPECT_TRUE(m_pState->GetRewardEntries().empty());

    Thalk::GC::EventHeroRewards kRewards;
    kRewards.GetData().CopyFrom(Answer());
    Deliver(kRewards);
    EXPECT_EQ(TextOf("home/Window/Recompense/Fleche/Page"), "1 / 3");
    EXPECT_TRUE(IsShown("home/Window/Recompense/Fleche/Right"));
    EXPECT_FALSE(IsShown("home/Window/Recompense/Fleche/Left"));
    ASSERT_EQ(m_pState->GetRewardEntries().size(), 28u);

    CEGUI::Window* pReached = Entry(6);
    ASSERT_NE(pReached, nullptr);
    EXPECT_EQ(ChildText(pReached, "__auto_RecName__"), "reward_gamewin_level_2");
    EXPECT_EQ(ChildText(pReached, "__auto_RecFull__"), "OBTAIN");
    EXPECT_EQ(std::string(pReached->getChild("__auto_RecFull__")->getProperty("TextColours").c_str()),
              "tl:AAFFFF00 tr:AAFFFF00 bl:AAFFFF00 br:AAFFFF00");
    EXPECT_FALSE(pReached->getChild("__auto_RecProgress__")->isVisible());
    CEGUI::Window* pNext = Entry(7);
    ASSERT_NE(pNext, nullptr);
    EXPECT_EQ(ChildText(pNext, "__auto_RecFull__"), "90/200");
    auto* pBar = dynamic_cast<CEGUI::ProgressBar*>(pNext->getChild("__auto_RecProgress__"));
    ASSERT_NE(pBar, nullptr);
    EXPECT_FLOAT_EQ(pBar->getProgress(), 0.45f);
    EXPECT_FLOAT_EQ(Entry(0)->getPosition().d_y.d_scale, 0.065f);

    Activate(pReached);
    ASSERT_EQ(m_menuHost.Types(), (std::vector<std::string>{"RequestHeroRewards", "RequestSetHeroReward"}));
    const auto kSet = m_menuHost.Last<Hero::RequestSetHeroReward>();
    EXPECT_EQ(kSet.rewardcategory(), "gamewin");
    EXPECT_EQ(kSet.level(), 2u);
    EXPECT_EQ(m_pState->GetHeroTitle(), "reward_gamewin_level_2");
    EXPECT_EQ(TextOf("LeftFixMenu/ChosenImage/Titre"), "reward_gamewin_level_2");
    Activate(pNext);
    EXPECT_EQ(m_menuHost.m_vRequests.size(), 2u);

    m_pState->OnRewardPageNext(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetRewardPage(), 2);
    EXPECT_EQ(TextOf("home/Window/Recompense/Fleche/Page"), "2 / 3");
    EXPECT_EQ(m_pState->GetRewardEntries().size(), 28u);
    ASSERT_NE(Entry(41), nullptr);
    EXPECT_EQ(ChildText(Entry(41), "__auto_RecFull__"), "10/10");
    Activate(Entry(41));
    EXPECT_EQ(m_menuHost.m_vRequests.size(), 2u);
    m_pState->OnRewardPageNext(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetRewardPage(), 3);
    EXPECT_EQ(m_pState->GetRewardEntries().size(), 2u);
    EXPECT_FALSE(IsShown("home/Window/Recompense/Fleche/Right"));
    m_pState->OnRewardPageNext(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetRewardPage(), 3);
}

// An entry is one line of its height, however short the panel makes it:
// its name, its state (OBTAIN or the progress text) and its bar side by
// side, the two texts as high as the entry, the state centred in its column.
TEST_F(HeroRewardsPanel, AnEntryReadsOnOneLineOfItsWholeHeight)
{
    m_pState->ShowRewardsPanel(CEGUI::EventArgs());
    Thalk::GC::EventHeroRewards kRewards;
    kRewards.GetData().CopyFrom(Answer());
    Deliver(kRewards);
    for (CEGUI::Window* pEntry : {Entry(6), Entry(7)})
    {
        ASSERT_NE(pEntry, nullptr);
        const CEGUI::Rectf kEntry = pEntry->getUnclippedOuterRect().get();
        const CEGUI::Rectf kName = pEntry->getChild("__auto_RecName__")->getUnclippedOuterRect().get();
        const CEGUI::Rectf kState = pEntry->getChild("__auto_RecFull__")->getUnclippedOuterRect().get();
        const CEGUI::Rectf kBar = pEntry->getChild("__auto_RecProgress__")->getUnclippedOuterRect().get();
        for (const CEGUI::Rectf& kText : {kName, kState})
        {
            EXPECT_FLOAT_EQ(kText.top(), kEntry.top());
            EXPECT_FLOAT_EQ(kText.bottom(), kEntry.bottom());
        }
        EXPECT_LE(kName.right(), kState.left());
        EXPECT_LE(kState.right(), kBar.left());
        EXPECT_LE(kBar.right(), kEntry.right());
        EXPECT_GT(kBar.top(), kEntry.top());
        EXPECT_LT(kBar.bottom(), kEntry.bottom());
        EXPECT_EQ(Sdk::GuiToStdString(pEntry->getChild("__auto_RecFull__")->getProperty("HorzFormatting"), 2),
                  "CentreAligned");
    }
}

// Each entry, reached or not, shows its category's hint (a key the tool tip
// localises); a turned page keeps the hints of its own entries only.
TEST_F(HeroRewardsPanel, EachEntryShowsItsCategorysHintAndATurnedPageKeepsOnlyItsOwn)
{
    m_pState->ShowRewardsPanel(CEGUI::EventArgs());
    Thalk::GC::EventHeroRewards kRewards;
    kRewards.GetData().CopyFrom(Answer());
    // The empty look and mission slots have theirs already.
    const std::size_t uiSlotHints = RunTimeHintsOf("home");
    Deliver(kRewards);
    ASSERT_EQ(RunTimeHintsOf("home") - uiSlotHints, 28u);
    for (const std::int32_t iLine : {6, 7})
    {
        SCOPED_TRACE(iLine);
        HoverWindow(Entry(iLine), true);
        ASSERT_NE(ShownHint(), nullptr);
        EXPECT_EQ(ShownHint()->GetOwner(), Entry(iLine));
        EXPECT_EQ(ShownHint()->GetTitle(), "");
        EXPECT_EQ(ShownHint()->GetText(), "reward_gamewin_hint");
        HoverWindow(Entry(iLine), false);
    }
    m_pState->OnRewardPageNext(CEGUI::EventArgs());
    m_pState->OnRewardPageNext(CEGUI::EventArgs());
    ASSERT_EQ(m_pState->GetRewardEntries().size(), 2u);
    EXPECT_EQ(RunTimeHintsOf("home") - uiSlotHints, 2u);
    CEGUI::Window* pLast = m_pState->GetRewardEntries().back();
    HoverWindow(pLast, true);
    EXPECT_EQ(ShownHint()->GetOwner(), pLast);
    HoverWindow(pLast, false);
}

// None is the title "no title": an empty category at level 0.
TEST_F(HeroRewardsPanel, ChoosingNoneSendsAnEmptyCategoryAtLevelZero)
{
    Thalk::GC::EventHeroRewards kRewards;
    Deliver(kRewards);
    m_pState->ShowRewardsPanel(CEGUI::EventArgs());
    ASSERT_NE(Entry(0), nullptr);
    Activate(Entry(0));
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestSetHeroReward"});
    EXPECT_EQ(m_menuHost.Last<Hero::RequestSetHeroReward>().rewardcategory(), "");
    EXPECT_EQ(m_menuHost.Last<Hero::RequestSetHeroReward>().level(), 0u);
}
} // namespace
