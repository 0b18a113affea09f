#include "Thalk/Game/Actors/Match/AbstractBuilder.h"

#include "ActorTestGame.h"

#include <gtest/gtest.h>

namespace
{
using ::Test::CTraceActor;
using ::Test::CTraceActorInit;

// Stand-ins for the match actor and the monster classes it registers.
class CTestMatch : public CTraceActor
{
    SDK_CLASS_DESC(CTestMatch, CTraceActor)
};
class CTestMonster : public CTraceActor
{
    SDK_CLASS_DESC(CTestMonster, CTraceActor)
};
class CTestBoss : public CTestMonster
{
    SDK_CLASS_DESC(CTestBoss, CTestMonster)
};
// Derived from the boss, which is itself a monster, so all three classes fit the registry's base
// type.
class CTestFranky : public CTestBoss
{
    SDK_CLASS_DESC(CTestFranky, CTestBoss)
};

using CMonsterRegistry = Thalk::CAbstractBuilder<CTestMonster, CTestMatch, CTraceActorInit>;

class ClassBuilderTest : public testing::Test
{
protected:
    ClassBuilderTest()
    {
        // EXPECT is used because the fatal ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(m_kRegistry.Register<CTestMonster>("Gunter_Range"));
        EXPECT_TRUE(m_kRegistry.Register<CTestBoss>("Dracula"));
        EXPECT_TRUE(m_kRegistry.Register<CTestFranky>("Franky"));
        // One class may be registered under several keys; only the key has to be unique.
        EXPECT_TRUE(m_kRegistry.Register<CTestFranky>("Mummy"));
    }

    CMonsterRegistry m_kRegistry;
};

class ClassBuilderInGameTest : public ClassBuilderTest
{
protected:
    ClassBuilderInGameTest()
    {
        // The match must exist before any Build, which takes it as the parent.
        m_pMatch = m_kGame.Create<CTestMatch>("match");
        m_kGame.SetStepping(true);
    }
    // Stepping is switched off here because the body runs before m_kGame itself is destroyed.
    ~ClassBuilderInGameTest() override { m_kGame.SetStepping(false); }

    ::Test::CActorTestGame m_kGame;
    // Created through the game and not deleted by the fixture.
    CTestMatch* m_pMatch = nullptr;
};

TEST_F(ClassBuilderInGameTest, BuildsTheClassRegisteredUnderTheExactKey)
{
    struct CCase
    {
        const char* m_szKey;
        const Sdk::CClassDesc* m_pDesc;
    };
    const CCase aCases[] = {
        {"Mummy", CTestFranky::GetStaticClassDesc()},
        {"Franky", CTestFranky::GetStaticClassDesc()},
        {"Dracula", CTestBoss::GetStaticClassDesc()},
        {"Gunter_Range", CTestMonster::GetStaticClassDesc()},
    };
    for (const CCase& kCase : aCases)
    {
        const CTraceActorInit kInit(kCase.m_szKey);
        CTestMonster* pMonster = m_kRegistry.Build(kCase.m_szKey, m_pMatch, kInit);
        ASSERT_NE(pMonster, nullptr) << kCase.m_szKey;
        // Comparing the descriptor shows the exact class; a "Dracula" built as a plain
        // CTestMonster would fail here.
        EXPECT_EQ(pMonster->GetClassDesc(), kCase.m_pDesc) << kCase.m_szKey;
        EXPECT_EQ(pMonster->GetParentId(), m_pMatch->GetId());
        EXPECT_EQ(pMonster->m_strName, kCase.m_szKey);
        EXPECT_TRUE(m_kGame.IsValidActorId(pMonster->GetId()));
    }
    // One child for each key, including the two actors that share CTestFranky.
    EXPECT_EQ(m_pMatch->GetNbChildren(), 4u);
    EXPECT_FALSE(m_kGame.LogHas("ASSERT"));
}

TEST_F(ClassBuilderInGameTest, KeysAreCaseSensitive)
{
    // The keys differ from registered ones in case or by a trailing blank, so neither folding nor
    // trimming takes place.
    for (const char* szKey : {"mummy", "MUMMY", "Mummy ", "dracula"})
    {
        const CTraceActorInit kInit("x");
        EXPECT_EQ(m_kRegistry.Build(szKey, m_pMatch, kInit), nullptr) << szKey;
        EXPECT_EQ(m_kRegistry.GetBuilder(szKey), nullptr);
        EXPECT_TRUE(
            m_kGame.LogHas(std::string("message: \"Trying to build a not registered class '") + szKey + "'!!!!\""))
            << szKey;
    }
    EXPECT_EQ(m_pMatch->GetNbChildren(), 0u);
    // A failed lookup must not add an entry to the registry.
    EXPECT_EQ(m_kRegistry.GetNbBuilders(), 4u);
}

TEST_F(ClassBuilderInGameTest, SecondRegistrationIsRefusedAndReportedEveryTime)
{
    // Reported even with assertions switched off.
    Sdk::SetAssertsEnabled(false);
    EXPECT_FALSE(m_kRegistry.Register<CTestMonster>("Mummy"));
    EXPECT_FALSE(m_kRegistry.Register<CTestMonster>("Mummy"));
    // The switch is global, so it is put back before the remaining checks and later tests.
    Sdk::SetAssertsEnabled(true);
    EXPECT_EQ(m_kGame.CountInLog("Can not register already registered class 'Mummy'!!!!"), 2);

    const CTraceActorInit kInit("m");
    CTestMonster* pMonster = m_kRegistry.Build("Mummy", m_pMatch, kInit);
    ASSERT_NE(pMonster, nullptr);
    // The first registration stays in force: "Mummy" still builds CTestFranky, not the refused
    // CTestMonster.
    EXPECT_EQ(pMonster->GetClassDesc(), CTestFranky::GetStaticClassDesc());
}

TEST_F(ClassBuilderInGameTest, ValidatorAcceptsOnlyTheExactClass)
{
    const CTraceActorInit kInit("v");
    CTestMonster* pMonster = m_kRegistry.Build("Gunter_Range", m_pMatch, kInit);
    CTestMonster* pBoss = m_kRegistry.Build("Dracula", m_pMatch, kInit);
    CMonsterRegistry::IBuilder* pMonsterBuilder = m_kRegistry.GetBuilder("Gunter_Range");
    ASSERT_NE(pMonsterBuilder, nullptr);
    EXPECT_TRUE(pMonsterBuilder->IsValid(pMonster));
    // CTestBoss derives from CTestMonster, yet the monster's builder refuses it: the check is for
    // the same class, not for a kind of it.
    EXPECT_FALSE(pMonsterBuilder->IsValid(pBoss));
    EXPECT_FALSE(pMonsterBuilder->IsValid(nullptr));
    EXPECT_TRUE(m_kRegistry.GetBuilder("Dracula")->IsValid(pBoss));
}

TEST_F(ClassBuilderInGameTest, FailedBuildGivesNull)
{
    // An empty name makes the trace actor's Init fail.
    const CTraceActorInit kInit("");
    EXPECT_EQ(m_kRegistry.Build("Franky", m_pMatch, kInit), nullptr);
    // The actor whose Init failed must not stay behind as a child of the match.
    EXPECT_EQ(m_pMatch->GetNbChildren(), 0u);
}

// Uses the fixture without a game. Build must return null before it needs a game or a parent, and
// must log nothing, unlike the case of an unknown key.
TEST_F(ClassBuilderTest, BuildWithoutGameGivesNullSilently)
{
    ::Test::CCaptureLog kLog(true);
    const CTraceActorInit kInit("none");
    EXPECT_EQ(Sdk::GetGame(), nullptr);
    EXPECT_EQ(m_kRegistry.Build("Mummy", nullptr, kInit), nullptr);
    EXPECT_EQ(kLog.Count(), 0u);
}
} // namespace
