#pragma once

#include "StatesFixture.h"

#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Character/MonsterGroupManager.h"
#include "Thalk/Game/Actors/Character/MonsterList/MonsterPatrol.h"
#include "Thalk/Game/Actors/Match/MonsterTemplates.h"

#include <filesystem>
#include <string>
#include <vector>

namespace CharacterTest
{
// A monster that notes the AI tick counter of each of its Normal steps.
class CCountingMonster : public Thalk::CMonster
{
    SDK_CLASS_DESC(CCountingMonster, Thalk::CMonster)

public:
    bool StepAI_Normal(float fDtMs) override
    {
        m_vuiThoughts.push_back(GetAiTicks());
        return CMonster::StepAI_Normal(fDtMs);
    }
    std::vector<std::uint32_t> m_vuiThoughts;
};

// Monsters of the shipped data (models, data files, FX) on an open floor of
// 30 x 12 units, in a running match whose working folder is the project's.
class CMonsterFixture : public CStatesFixture
{
protected:
    static constexpr int FLOOR_COLUMNS = 60;
    static constexpr int FLOOR_ROWS = 24;

    CMonsterFixture() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(PROJECT);
        EXPECT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
        UseFloor();
        Thalk::MonsterGroupManager::Destroy();
    }
    ~CMonsterFixture() override
    {
        ReleaseMatch();
        Thalk::MonsterGroupManager::Destroy();
        Thalk::FXManager::Destroy();
        std::filesystem::current_path(m_previous);
    }

    void UseFloor()
    {
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(FLOOR_ROWS, std::string(FLOOR_COLUMNS, '.')));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        m_pMatch->SetPathFind(std::move(pGrid));
    }

    // A new match with the host's rules, its preparation over.
    void RestartMatch()
    {
        ReleaseMatch();
        StartMatch();
        UseFloor();
    }

    // The centre of the plan's cell, on the floor.
    static NiPoint3 Cell(int c, int r)
    {
        const NiPoint2 kCentre = PathFindTest::PlanCentre(c, r);
        return NiPoint3(kCentre.x, kCentre.y, 0.0f);
    }

    static std::string ModelOf(const std::string& strName)
    {
        return "Data/3d/Monsters/" + strName + "/" + strName + ".kfm";
    }

    // A monster of class T with the named monster's model and data, its id
    // registered (the next one, or the given one), idle in the monster list.
    template <class T> T* AddMonster(const std::string& strName, const NiPoint3& kPosition, std::int32_t iId = -1)
    {
        const Sdk::CPath model(ModelOf(strName));
        const Thalk::CCharacterInit kInit(m_pMatch, kPosition, model.GetParent(), model);
        T* pMonster = nullptr;
        InStep([&] { pMonster = m_game.CreateActor<T>(&kInit, m_pMatch); });
        if (!pMonster)
            return nullptr;
        pMonster->RegisterId(iId);
        InStep(
            [&]
            {
                m_pMatch->AddMonster(pMonster, m_spScene, true);
                Thalk::ChangeActorState<Thalk::CCharacterStateIdle>(pMonster);
            });
        return pMonster;
    }

    // Runs the monster's Aggro step as its AI tick would.
    void AggroTick(Thalk::CMonster& kMonster)
    {
        InStep([&] { kMonster.StepAI_Aggro(static_cast<float>(STEP_MS)); });
    }

    std::filesystem::path m_previous;
};
} // namespace CharacterTest
