#pragma once

#include "../Character/CharacterFixture.h"
#include "../PathFind/PathGridFixture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <memory>
#include <string>
#include <vector>

namespace MecaTest
{
using CharacterTest::PROJECT;

// A running match on an open floor of 24 x 8 cells with the shipped FX, and
// the mechanism manager serving it.
class CMecaFixture : public CharacterTest::CCharacterFixture
{
protected:
    CMecaFixture() : m_spScene(new NiNode())
    {
        EXPECT_TRUE(Thalk::StateFXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetStateFXListPath()));
        EXPECT_TRUE(Thalk::FXManager::GetInstance().Load(nullptr, PROJECT + "/" + Thalk::GetFxFolder()));
        m_spLevel = PathFindTest::MakeLevel(std::vector<std::string>(8, std::string(24, '.')));
        auto pGrid = std::make_unique<Thalk::CPathFind>();
        EXPECT_TRUE(pGrid->BuildGrid(m_spLevel));
        pGrid->RebuildSize15Layer();
        m_pGrid = pGrid.get();
        m_pMatch->SetPathFind(std::move(pGrid));
        Manager().SetMatch(m_pMatch);
    }
    ~CMecaFixture() override
    {
        Thalk::CMecanismManager::DestroyInstance();
        ReleaseMatch();
        // The finish zones count the treasures brought out in the game-center cache.
        Thalk::DataInfoManager::DestroyInstance();
        Thalk::FXManager::Destroy();
        Thalk::StateFXManager::Destroy();
    }

    static Thalk::CMecanismManager& Manager() { return Thalk::CMecanismManager::GetInstance(); }

    // A mechanism of the class on a node at the world point, in the manager's
    // list, with its grid position computed.
    template <class T> T* Add(const std::string& strName, int32_t iType, const NiPoint3& kAt = NiPoint3())
    {
        NiNode* pNode = new NiNode();
        pNode->SetName(strName);
        pNode->SetTranslate(kAt);
        m_spScene->AttachChild(pNode, false);
        m_spScene->Update(0.0f);
        auto* pMeca = static_cast<T*>(Manager().AddMecanism(std::make_unique<T>(pNode, strName, iType)));
        pMeca->ComputeGridPosition(m_pGrid);
        return pMeca;
    }

    Thalk::CHero* Hero(const NiPoint3& kAt, int32_t iPlayer, int32_t iTeam)
    {
        return AddThiefHero(m_spScene, kAt, iPlayer, iTeam);
    }

    // A settings element from its text.
    static std::unique_ptr<Sdk::CDataTree> Settings(const std::string& strXml)
    {
        return std::unique_ptr<Sdk::CDataTree>(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strXml, false, false));
    }

    bool TurnLogHas(const std::string& strText) const
    {
        for (const std::string& strLine : m_host.m_vstrTurnLog)
        {
            if (strLine.find(strText) != std::string::npos)
                return true;
        }
        return false;
    }

    NiNodePtr m_spScene;
    NiNodePtr m_spLevel;
    Thalk::CPathFind* m_pGrid = nullptr;
};
} // namespace MecaTest
