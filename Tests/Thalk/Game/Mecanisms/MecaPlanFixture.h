#pragma once

#include "../Character/StatesFixture.h"
#include "Sdk/Common/LogCapture.h"

#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace MecaTest
{
// A document parsed from text; null when it does not parse.
inline std::unique_ptr<Sdk::CDataTree> Parse(const std::string& strText)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strText, false, false));
}

// A "RelativePos" tag of 2 x 2 blocks at the given (X, Y) positions.
inline std::string RelativePos(const std::vector<std::pair<int, int>>& vkBlocks)
{
    std::string s = "<Mecanism><RelativePos>";
    for (const auto& [iX, iY] : vkBlocks)
        s += "<P><X>" + std::to_string(iX) + "</X><Y>" + std::to_string(iY) + "</Y></P>";
    return s + "</RelativePos></Mecanism>";
}

inline bool Logged(const ::Test::CCaptureLog& kLog, const std::string& strText)
{
    const auto v = kLog.m_output.Texts();
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(strText) != std::string::npos; });
}

// The match of the character tests (an open floor of 24 x 8 cells, plan
// cell (c, r) is grid cell (c + 1, r + 1)) served by the mechanism manager.
// A mechanism placed at the centre of plan cell (c, r) with one "RelativePos"
// block covers the plan cells c, c + 1 by r, r + 1: it blocks them and reads
// who stands there.
class CMecaPlanFixture : public CharacterTest::CStatesFixture
{
protected:
    CMecaPlanFixture()
    {
        m_pManager = &Thalk::CMecanismManager::GetInstance();
        m_pManager->SetMatch(m_pMatch);
    }
    ~CMecaPlanFixture() override { Thalk::CMecanismManager::DestroyInstance(); }

    // A mechanism of the class on a node at the plan cell, its footprint
    // from the blocks, its grid cells computed.
    template <class T>
    T* Place(const std::string& strName, int iC, int iR, const std::vector<std::pair<int, int>>& vkBlocks)
    {
        NiNodePtr spNode = new NiNode();
        spNode->SetName(strName);
        const NiPoint2 kAt = PathFindTest::PlanCentre(iC, iR);
        spNode->SetTranslate(kAt.x, kAt.y, 0.0f);
        spNode->Update(0.0f);
        m_vspNodes.push_back(spNode);
        auto* pMecanism = static_cast<T*>(m_pManager->AddMecanism(std::make_unique<T>(spNode, strName)));
        if (!vkBlocks.empty())
            pMecanism->LoadRelativePositions(Parse(RelativePos(vkBlocks)).get());
        pMecanism->ComputeGridPosition(Grid());
        return pMecanism;
    }

    bool InitWith(Thalk::CMecanism& kMecanism, const std::string& strSettings)
    {
        const auto spSettings = Parse(strSettings);
        EXPECT_NE(spSettings, nullptr) << strSettings;
        bool bOk = false;
        InStep([&] { bOk = kMecanism.Init(spSettings.get(), ""); });
        return bOk;
    }

    // What a standing character writes into its cell.
    void MarkStanding(const Thalk::CCharacter& kCharacter)
    {
        const NiPoint3 kAt = kCharacter.GetPosition();
        Grid()->SetCellAtPosition(kAt.x, kAt.y, Thalk::CPathFind::CELL_TAKEN, 1.0f);
    }

    // The plan cell's value in the size-1 layer.
    int32_t PlanValue(int iC, int iR) const { return Grid()->GetCellBySize(iC + 1, iR + 1, 1.0f); }

    Thalk::CPathFind* Grid() const { return m_pMatch->GetPathFind(); }

    // The manager reads its templates from a compiled-in document of one
    // template "Spikes" (damage 7, timer 1.5, magic).
    void UseSpikesTemplate()
    {
        static constexpr const char* PATH = "data/test/meca/spikes.xml";
        Sdk::RegisterEmbeddedFile(PATH,
                                  [](std::string& strOut)
                                  {
                                      strOut = "<Templates><Meca><Name>Spikes</Name><DefinitionArea><Damage>7</Damage>"
                                               "<Timer>1.5</Timer><DamageType>magic</DamageType></DefinitionArea>"
                                               "</Meca></Templates>";
                                      return true;
                                  });
        m_pManager->SetTemplatesPath(PATH);
    }

    Thalk::CMecanismManager* m_pManager = nullptr;
    std::vector<NiNodePtr> m_vspNodes;
};
} // namespace MecaTest
