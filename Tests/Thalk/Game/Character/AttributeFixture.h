#pragma once

#include "CharacterFixture.h"

#include "Sdk/Math/Random.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <memory>
#include <string>

namespace CharacterTest
{
// The Thief's data file with life and mana maxima of its own.
inline std::string FighterData(float fLife, float fMana)
{
    const std::string strData =
        std::regex_replace(ThiefData(), std::regex("<PV>[^<]*</PV>"), "<PV>" + std::to_string(fLife) + "</PV>");
    return std::regex_replace(strData, std::regex("<PM>[^<]*</PM>"), "<PM>" + std::to_string(fMana) + "</PM>");
}

// Characters of a running match that fight, with the state FX definitions a
// test gives and a synchronised generator whose draws a twin predicts.
class CAttributeFixture : public CCharacterFixture
{
protected:
    static constexpr std::uint32_t SEED = 1234;

    CAttributeFixture()
    {
        m_host.m_pRandom = std::make_unique<Sdk::CRandomMT>(SEED);
        m_pTwin = std::make_unique<Sdk::CRandomMT>(SEED);
    }
    ~CAttributeFixture() override
    {
        Thalk::StateFXManager::Destroy();
        Thalk::FXManager::Destroy();
    }

    Thalk::CCharacter* Fighter(float fLife = 200.0f, float fMana = 100.0f, std::int32_t iKind = Thalk::KIND_CHARACTER)
    {
        Thalk::CCharacter* pCharacter = CreateWithData(FighterData(fLife, fMana), NiPoint3(), iKind);
        if (pCharacter)
            pCharacter->RefreshStateFXAlterations();
        return pCharacter;
    }

    Thalk::CHero* Hero(float fLife = 200.0f, float fMana = 100.0f, std::int32_t iTeam = 0)
    {
        const Sdk::CPath model(THIEF_NIF);
        const Thalk::CCharacterInit kInit(m_pMatch, NiPoint3(), model.GetParent(), model);
        Thalk::CHero* pHero = nullptr;
        InStep([&] { pHero = m_game.CreateActor<Thalk::CHero>(&kInit, m_pMatch); });
        if (!pHero)
            return nullptr;
        const ::Test::CTempDir kDir;
        pHero->LoadAttributeFile(kDir.WriteFile("Data.xml", FighterData(fLife, fMana)).string());
        pHero->SetTeam(iTeam);
        pHero->RefreshStateFXAlterations();
        return pHero;
    }

    // The state FX manager holds exactly the definitions of the text (the
    // "StateFX" elements of one document).
    bool LoadStateFx(const std::string& strElements)
    {
        const ::Test::CTempDir kDir;
        const std::string strPath =
            kDir.WriteFile("StateFX.xml", "<StateFXList>" + strElements + "</StateFXList>").string();
        const bool bOk = Thalk::StateFXManager::GetInstance().Load(nullptr, strPath);
        SyncTwin();
        return bOk;
    }

    // The twin makes the draws the synchronised generator made since the last
    // call (fewer than a generator's 624-word block, as the fixtures make).
    void SyncTwin()
    {
        while (m_pTwin->GetIndex() != m_host.m_pRandom->GetIndex())
        {
            m_pTwin->RandomFloat(0.0f, 1.0f);
            ++m_uiTwinDraws;
        }
    }

    // The value of the synchronised generator's next draws, as RandomFloat gives them.
    float Predict(int iAhead, float fMin, float fMax)
    {
        SyncTwin();
        Sdk::CRandomMT kScratch(SEED);
        for (std::uint32_t i = 0; i < m_uiTwinDraws; ++i)
            kScratch.RandomFloat(0.0f, 1.0f);
        float fValue = 0.0f;
        for (int i = 0; i <= iAhead; ++i)
            fValue = kScratch.RandomFloat(fMin, fMax);
        return fValue;
    }

    int CountTurnLogFrom(std::size_t uiStart, const std::string& strStart) const
    {
        int iCount = 0;
        for (std::size_t i = uiStart; i < m_host.m_vstrTurnLog.size(); ++i)
            iCount += m_host.m_vstrTurnLog[i].rfind(strStart, 0) == 0 ? 1 : 0;
        return iCount;
    }

    std::unique_ptr<Sdk::CRandomMT> m_pTwin;
    std::uint32_t m_uiTwinDraws = 0;
};

// One state FX element: name, family, extra markups and its "State" elements.
inline std::string StateFxElement(const std::string& strName, const std::string& strFamily,
                                  const std::string& strStates, const std::string& strExtra = std::string(),
                                  float fDuration = 5.0f)
{
    const std::string strDuration = std::to_string(fDuration);
    return "<StateFX><Name>" + strName + "</Name><Logo>L</Logo><Duration><Min>" + strDuration + "</Min><Max>" +
           strDuration + "</Max></Duration><StateFamily>" + strFamily + "</StateFamily>" + strExtra + "<StateList>" +
           strStates + "</StateList></StateFX>";
}

// A bonus alteration: plain (largest and smallest count), stacking, or always applied.
enum class EBonus
{
    PLAIN,
    STACKING,
    ADDITIVE,
};
inline std::string BonusState(const std::string& strAttribute, float fValue, EBonus eBonus = EBonus::PLAIN)
{
    return std::string("<State>") + (eBonus == EBonus::STACKING ? "<Stackable>1</Stackable>" : "") + "<Bonus><Name>" +
           strAttribute + "</Name>" + (eBonus == EBonus::ADDITIVE ? "<AlwaysApplied>1</AlwaysApplied>" : "") +
           "<Value>" + std::to_string(fValue) + "</Value></Bonus></State>";
}
} // namespace CharacterTest
