/*
 * Sets up a match on a small open floor with its path grid and state FX loaded, and gives tests
 * short calls to put heroes, monsters and spells into it. Characters are created, given kind and
 * team, added to the match and set idle, then one step runs before the test gets them. The log
 * helpers work as a pair: a test takes a mark, acts, then counts the matching lines written after
 * it.
 */
#pragma once

#include "CharacterFixture.h"

#include "../PathFind/PathGridFixture.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CharacterTest
{
using Thalk::CCharacter;
using Thalk::CCommandInfos;
using Thalk::CHero;
using Thalk::FX;

constexpr std::int32_t LAUNCH_TARGET = 0;
constexpr std::int32_t JINX_NONE = 0;
constexpr std::int32_t JINX_NORMAL = 1;
constexpr std::int32_t JINX_SPECIAL = 2;

// A spell on a character, cast from close by.
inline std::unique_ptr<FX> Spell(const char* szName, float fIncantation, std::int32_t iJinx, float fMana = 0.0f)
{
    // Each spell its own index: the hero's cooldowns are keyed by it.
    static std::int32_t s_iNextIndex = 1000;
    // The cost is only what the caller passes, zero by default, so a test that is not about mana
    // needs no stock of it.
    auto pFx = std::make_unique<FX>(szName);
    pFx->SetIndex(s_iNextIndex++);
    pFx->m_iLaunchType = LAUNCH_TARGET;
    pFx->m_fIncantation = fIncantation;
    pFx->m_iJinxUsed = iJinx;
    pFx->m_fMana = fMana;
    pFx->m_fCoolDown = 4.0f;
    pFx->m_fRange = 3.0f;
    return pFx;
}

// Heroes and monsters on an open floor of 24 x 8 cells, stepped as the match steps them.
class CStatesFixture : public CCharacterFixture
{
protected:
    CStatesFixture() : m_spScene(new NiNode())
    {
        SetUpLevel();
        EXPECT_TRUE(
            Thalk::StateFXManager::GetInstance().Load(nullptr, CharacterTest::PROJECT + "/Data/StateFX/StateFX.xml"));
    }

    // The open floor's path grid in the match.
    void SetUpLevel()
    {
        // Eight strings of 24 dots: the vector holds the rows, each string the columns.
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(8, std::string(24, '.')));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        // The match takes the grid over and the local pointer is null afterwards, so the grid must
        // be built, with its extra layer, before this line.
        m_pMatch->SetPathFind(std::move(pGrid));
    }

    // Gives the shipped state FX for five seconds.
    static void Afflict(CCharacter& kCharacter, const char* szStateFx)
    {
        // A name the manager did not load would fail here, at the cause, and not later in the
        // test.
        EXPECT_TRUE(kCharacter.AddStateFX(szStateFx, 5.0f, false, false, 0, nullptr));
        // Applies the alterations at once, so a test can read the changed values without stepping
        // the match first.
        kCharacter.RefreshStateFXAlterations();
    }

    // Kind and team are set before the character joins the match, because the kind chooses between
    // the hero and the monster list. Returns null if the actor could not be created.
    template <class T> T* Make(const NiPoint3& kPosition, std::int32_t iKind, std::int32_t iTeam)
    {
        const Sdk::CPath model(THIEF_KFM);
        const Thalk::CCharacterInit kInit(m_pMatch, kPosition, model.GetParent(), model);
        T* pCharacter = nullptr;
        InStep([&] { pCharacter = m_game.CreateActor<T>(&kInit, m_pMatch); });
        if (!pCharacter)
            return nullptr;
        pCharacter->SetKind(iKind);
        pCharacter->SetTeam(iTeam);
        InStep(
            [&]
            {
                if (iKind == Thalk::KIND_HERO)
                    m_pMatch->AddHero(pCharacter, m_spScene, false);
                else
                    m_pMatch->AddMonster(pCharacter, m_spScene, false);
                Thalk::ChangeActorState<Thalk::CCharacterStateIdle>(pCharacter);
            });
        // One full step with the character in its list and idle, so tests start from a character
        // that has already been stepped.
        Step();
        return pCharacter;
    }

    // The player id is registered with the match after creation, so each hero in one test needs
    // its own.
    CHero* Hero(const NiPoint3& kPosition, std::int32_t iPlayer, std::int32_t iTeam = 1)
    {
        CHero* pHero = Make<CHero>(kPosition, Thalk::KIND_HERO, iTeam);
        if (pHero)
        {
            pHero->SetPlayerId(iPlayer);
            m_pMatch->RegisterCharacterId(iPlayer, pHero);
        }
        return pHero;
    }

    // Team 0 keeps monsters apart from heroes, who are on team 1 by default.
    CCharacter* Monster(const NiPoint3& kPosition, std::int32_t iKind = Thalk::KIND_MONSTER)
    {
        return Make<CCharacter>(kPosition, iKind, 0);
    }

    static Thalk::CCharacterState* StateObject(CCharacter* pCharacter)
    {
        return Sdk::DynamicCast<Thalk::CCharacterState>(pCharacter->GetState());
    }

    // The lines written since the mark that start with the text.
    int LinesSince(std::size_t uiMark, const std::string& strStart) const
    {
        // A reverse search from position 0 can match only at the start of the line, so text found
        // further in does not count.
        int iCount = 0;
        for (std::size_t i = uiMark; i < m_host.m_vstrTurnLog.size(); ++i)
            iCount += m_host.m_vstrTurnLog[i].rfind(strStart, 0) == 0 ? 1 : 0;
        return iCount;
    }

    // The log's present length is the index of the next line to be written; take it before the
    // action under test.
    std::size_t Mark() const { return m_host.m_vstrTurnLog.size(); }

    NiNodePtr m_spScene;
    NiNodePtr m_spLevel;
};

} // namespace CharacterTest
