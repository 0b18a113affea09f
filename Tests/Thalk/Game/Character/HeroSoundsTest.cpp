/*
 * Heroes are built from a temporary class file and made to fight, rest, take damage and go away,
 * while a recording sound manager notes every event as text. The fixture loads a one-entry FX list
 * first, then Make creates a hero, loads its data and adds it to the match. The tests remember the
 * length of the event list, act, and compare what was appended since. The last test uses the same
 * setup to see whether an attack goes through the FX manager or through the weapon.
 */
#include "AttributeFixture.h"

#include "Thalk/Game/Actors/Character/CharacterSounds.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/HeroBase.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace
{
using CharacterTest::CAttributeFixture;
using CharacterTest::FighterData;
using CharacterTest::THIEF_NIF;
using Thalk::CHero;
using Thalk::HeroBase;

// Heroes made as the match makes them (HeroBase), with an FX list of one
// targeted FX, in a game whose sound manager records what is played.
class HeroSounds : public CAttributeFixture
{
protected:
    // Both files have to be on disk before Load runs, since FX.xml only names Bolt and the
    // definition itself sits in Bolt.xml in the same directory.
    HeroSounds()
    {
        m_dir.WriteFile("FX.xml", "<FXList><FX>Bolt</FX></FXList>");
        m_dir.WriteFile("Bolt.xml", "<FX><Category>Degat</Category><LaunchType>Target</LaunchType><EffectArea>Unity"
                                    "</EffectArea><Type>Magic</Type><Speed>1</Speed><Mana>2</Mana><Duration>3"
                                    "</Duration><CoolDown>4</CoolDown><Concentration>0</Concentration><Incantation>0"
                                    "</Incantation><Range>6</Range><Target>Ennemies</Target><SpecificIndex>1"
                                    "</SpecificIndex><Ultime>0</Ultime></FX>");
        EXPECT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, m_dir.Path().string() + "/"));
        SyncTwin();
    }

    // The Thief's data with the "AttackFX" line given (none: the line removed).
    HeroBase* Make(const char* szAttackFx, float fX = 0.0f, std::int32_t iTeam = 1)
    {
        const Sdk::CPath model(THIEF_NIF);
        const Thalk::CCharacterInit kInit(m_pMatch, NiPoint3(fX, 0.0f, 0.0f), model.GetParent(), model);
        // Stays null when the creation gives nothing, and Make then returns null before touching
        // the hero; callers assert on the result for that reason.
        HeroBase* pHero = nullptr;
        InStep([&] { pHero = m_game.CreateActor<HeroBase>(&kInit, m_pMatch); });
        if (!pHero)
            return nullptr;
        // A null argument removes the whole AttackFX element, while an empty string leaves an
        // element with no text. The two are different inputs, and the attack FX test uses both.
        const std::string strLine = szAttackFx ? std::string("<AttackFX>") + szAttackFx + "</AttackFX>" : "";
        const std::string strData =
            std::regex_replace(FighterData(200.0f, 100.0f), std::regex("<AttackFX>[^<]*</AttackFX>"), strLine);
        // Each call overwrites the same Hero.xml, so after several calls the file holds the data
        // of the last hero made.
        EXPECT_TRUE(pHero->LoadAttributeFile(m_dir.WriteFile("Hero.xml", strData).string()));
        pHero->SetTeam(iTeam);
        // The counter gives each hero of a test its own player id, starting at 0. Team and id are
        // set before the hero is added to the match.
        pHero->SetPlayerId(m_iNextPlayer++);
        InStep([&] { m_pMatch->AddHero(pHero, m_spScene, false); });
        pHero->RefreshStateFXAlterations();
        return pHero;
    }

    int CountEvents(const std::string& strEvent) const
    {
        // Compares whole strings, so "release ThiefHit" does not count an event that merely begins
        // that way.
        return static_cast<int>(std::count(m_sound.m_vstrEvents.begin(), m_sound.m_vstrEvents.end(), strEvent));
    }
    std::vector<std::string> EventsFrom(std::size_t uiStart) const
    {
        // The start must not exceed the current number of events. Callers pass the size they read
        // just before the action, so the result holds that action's events in order.
        return std::vector<std::string>(m_sound.m_vstrEvents.begin() + static_cast<std::ptrdiff_t>(uiStart),
                                        m_sound.m_vstrEvents.end());
    }

    const ::Test::CTempDir m_dir;
    NiNodePtr m_spScene = new NiNode();
    std::int32_t m_iNextPlayer = 0;
};

TEST_F(HeroSounds, TheRegistryHandsThePersosGroupsToTheSoundManager)
{
    Thalk::CCharacterSoundRegistry& kRegistry = Thalk::CCharacterSoundRegistry::GetInstance();
    EXPECT_FALSE(kRegistry.Load()) << "no \"Persos\" node";
    EXPECT_EQ(CountEvents("load Persos"), 0);
    // The node is added to the live configuration between the two loads, so the same registry
    // object fails first and succeeds afterwards.
    GameActorsTest::AddNode(*m_host.m_pConfig->GetChild("Sound"), "Persos");
    EXPECT_TRUE(kRegistry.Load());
    EXPECT_TRUE(kRegistry.IsLoaded());
    EXPECT_EQ(CountEvents("load Persos"), 1);
    Thalk::CCharacterSoundRegistry::Destroy();
    // GetInstance after Destroy hands out a registry that is not loaded. The second Destroy
    // removes that one too, so it does not reach the next test.
    EXPECT_FALSE(Thalk::CCharacterSoundRegistry::GetInstance().IsLoaded());
    Thalk::CCharacterSoundRegistry::Destroy();
}

TEST_F(HeroSounds, TheEightSlotsTakeTheGroupsOfTheNameOnceAndAreGivenBackAtRelease)
{
    HeroBase* pHero = Make(nullptr);
    ASSERT_NE(pHero, nullptr);
    for (const char* szSound : {"Fumble", "Hit", "HurtNormal", "HurtCritic", "Death", "Snore", "Wait", "Spotted"})
        EXPECT_EQ(CountEvents(std::string("create Thief") + szSound), 1) << szSound;
    // Slot i must hold the group called after the hero's name followed by sound name i, which ties
    // the slot order to the order of the sound names.
    for (std::int32_t i = 0; i < Thalk::SOUND_NAMED_COUNT; ++i)
        EXPECT_EQ(GameActorsTest::CTestSoundManager::Group(pHero->GetSoundSlot(i)),
                  std::string("Thief") + Thalk::GetCharacterSoundName(i));
    // The count itself is the first index past the end, and both lookups answer it with null.
    EXPECT_EQ(pHero->GetSoundSlot(Thalk::SOUND_NAMED_COUNT), nullptr);
    EXPECT_EQ(Thalk::GetCharacterSoundName(Thalk::SOUND_NAMED_COUNT), nullptr);

    // A reload keeps the filled slots.
    const std::size_t uiEvents = m_sound.m_vstrEvents.size();
    EXPECT_TRUE(pHero->LoadAttributeFile((m_dir.Path() / "Hero.xml").string()));
    // Searching backwards from position 0 can only match at the start, so npos means the event
    // does not begin with "create".
    for (const std::string& strEvent : EventsFrom(uiEvents))
        EXPECT_EQ(strEvent.rfind("create", 0), std::string::npos) << strEvent;

    // The release must both stop and give back a slot's group; Hit is checked for both, Spotted,
    // the last name in the list above, for the release.
    ReleaseCharacter(pHero);
    EXPECT_EQ(CountEvents("stop ThiefHit"), 1);
    EXPECT_EQ(CountEvents("release ThiefHit"), 1);
    EXPECT_EQ(CountEvents("release ThiefSpotted"), 1);
}

TEST_F(HeroSounds, ABlowSoundsItsHitKindAndTheTargetItsHurt)
{
    HeroBase* pHero = Make(nullptr, 0.0f, 1);
    HeroBase* pTarget = Make(nullptr, 1.0f, 2);
    ASSERT_TRUE(pHero && pTarget);
    // With AR and CR at 0, the fumble value set in the loop is the one attribute that differs
    // between the cases.
    pTarget->SetBaseValue(Thalk::ATTRIBUTE_AR, 0.0f);
    pHero->SetBaseValue(Thalk::ATTRIBUTE_CR, 0.0f);
    const struct
    {
        const char* m_szName;
        float m_fFumble;
        // The order matters: the attacker's sound comes first, at x 0, then the target's at x 1. A
        // fumble changes only the attacker's sound, and the target still plays its normal hurt.
        std::vector<std::string> m_vstrSounds;
    } akCases[] = {
        {"a normal blow", 0.0f, {"play ThiefHit at 0 0", "play ThiefHurtNormal at 1 0"}},
        {"a fumble", 99.0f, {"play ThiefFumble at 0 0", "play ThiefHurtNormal at 1 0"}},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szName);
        pHero->SetBaseValue(Thalk::ATTRIBUTE_FB, kCase.m_fFumble);
        // The attacker starts each case with full life, so nothing the previous blow did to it
        // carries over.
        pHero->SetLife(pHero->GetMaxLife());
        const std::size_t uiEvents = m_sound.m_vstrEvents.size();
        InStep([&] { pHero->AttackCharacter(pTarget); });
        EXPECT_EQ(EventsFrom(uiEvents), kCase.m_vstrSounds);
    }
}

TEST_F(HeroSounds, DamageSoundsTheHurtOfItsHitKindAndAHealNothing)
{
    HeroBase* pHero = Make(nullptr, 2.0f);
    ASSERT_NE(pHero, nullptr);
    const struct
    {
        float m_fAmount;
        std::int32_t m_iHitKind;
        // Null means that no event may be recorded. Only a critical hit has its own hurt sound, a
        // fumble shares the normal one, and the negative amount is the heal.
        const char* m_szSound;
    } akCases[] = {
        {10.0f, Thalk::HIT_NORMAL, "play ThiefHurtNormal at 2 0"},
        {10.0f, Thalk::HIT_CRITIQUE, "play ThiefHurtCritic at 2 0"},
        {10.0f, Thalk::HIT_FUMBLE, "play ThiefHurtNormal at 2 0"},
        {-5.0f, Thalk::HIT_NORMAL, nullptr},
    };
    for (const auto& kCase : akCases)
    {
        const std::size_t uiEvents = m_sound.m_vstrEvents.size();
        InStep(
            [&] {
                pHero->TakeDamage(kCase.m_fAmount, Thalk::DAMAGE_PURE, kCase.m_iHitKind, nullptr, nullptr, false,
                                  false);
            });
        EXPECT_EQ(EventsFrom(uiEvents),
                  kCase.m_szSound ? std::vector<std::string>{kCase.m_szSound} : std::vector<std::string>{})
            << kCase.m_fAmount << " " << kCase.m_iHitKind;
    }
}

TEST_F(HeroSounds, RestSnoresAndTheWaitStateSoundsItsWait)
{
    HeroBase* pHero = Make(nullptr, 3.0f);
    ASSERT_NE(pHero, nullptr);
    std::size_t uiEvents = m_sound.m_vstrEvents.size();
    InStep([&] { pHero->SetResting(true); });
    EXPECT_EQ(EventsFrom(uiEvents), std::vector<std::string>{"play ThiefSnore at 3 0"});
    // The mark is taken again so that the first snore is not counted against the second call,
    // which must add no event.
    uiEvents = m_sound.m_vstrEvents.size();
    InStep([&] { pHero->SetResting(true); });
    EXPECT_TRUE(EventsFrom(uiEvents).empty()) << "already resting";
    InStep(
        [&]
        {
            pHero->SetResting(false);
            Thalk::ChangeActorState<Thalk::CCharacterStateWait>(pHero);
        });
    // The wait sound is looked for only after a further step has run in the new state.
    Step();
    EXPECT_EQ(CountEvents("play ThiefWait at 3 0"), 1);
}

TEST_F(HeroSounds, AnAttackFxIsLaunchedOnTheTargetInsteadOfTheWeaponsBlow)
{
    const struct
    {
        const char* m_szAttackFx;
        // The name is kept as read even when no FX has it: "Unknown" is stored, yet the attack
        // then neither launches an FX nor falls back to the weapon.
        const char* m_szLoaded;
        bool m_bLaunched;
        bool m_bWeapon;
    } akCases[] = {
        {nullptr, "", false, true},
        {"", "", false, true},
        {"Bolt", "Bolt", true, false},
        {"Unknown", "Unknown", false, false},
    };
    float fX = 0.0f;
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_szAttackFx ? kCase.m_szAttackFx : "no key");
        HeroBase* pHero = Make(kCase.m_szAttackFx, fX, 1);
        HeroBase* pTarget = Make(nullptr, fX + 1.0f, 2);
        // Heroes of earlier cases stay in the match, so each pair stands 4 further along x: 0 and
        // 1, then 4 and 5, then 8 and 9.
        fX += 4.0f;
        ASSERT_TRUE(pHero && pTarget);
        EXPECT_EQ(pHero->GetAttackFxName(), kCase.m_szLoaded);
        pTarget->SetBaseValue(Thalk::ATTRIBUTE_AR, 0.0f);
        pHero->SetBaseValue(Thalk::ATTRIBUTE_FB, 0.0f);
        const Thalk::FXManager& kManager = Thalk::FXManager::GetInstance();
        const std::size_t uiLaunches = kManager.GetLaunchCount(1);
        const std::uint32_t uiDraws = m_host.m_pRandom->GetIndex();
        const float fLife = pTarget->GetLife();
        InStep([&] { pHero->AttackCharacter(pTarget); });
        EXPECT_EQ(kManager.GetLaunchCount(1), uiLaunches + (kCase.m_bLaunched ? 1u : 0u));
        if (kCase.m_bLaunched)
        {
            EXPECT_EQ(kManager.GetLastLaunch().m_strFx, "Bolt");
            EXPECT_EQ(kManager.GetLastLaunch().m_strTarget, pTarget->GetName());
        }
        // A weapon blow takes exactly two numbers from the synchronised generator. The FX path and
        // the unknown name take none, so the random sequence stays where it was.
        EXPECT_EQ(m_host.m_pRandom->GetIndex() - uiDraws, kCase.m_bWeapon ? 2u : 0u);
        EXPECT_EQ(pTarget->GetLife() < fLife, kCase.m_bWeapon);
        // Bolt's file asks for 2 mana, so a paid launch would leave 98 here.
        EXPECT_EQ(pHero->GetMana(), 100.0f) << "the attack FX costs nothing";
    }
}
} // namespace
