#pragma once

#include "../GameActorsTestSupport.h"

#include "Support/TempDir.h"

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterStates.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Gfx/InterpolatedObject.h"

#include <filesystem>
#include <regex>
#include <string>

namespace CharacterTest
{
const std::string PROJECT = SKARVEL_PROJECT_DIR;
const std::string THIEF_KFM = PROJECT + "/Data/3d/Heroes/Thief/Thief.kfm";
const std::string THIEF_NIF = PROJECT + "/Data/3d/Heroes/Thief/Thief.nif";

// The project's root is the working folder while it lives, as for the game:
// the match's stock effects are read from their data path.
class CInProjectFolder
{
public:
    CInProjectFolder() : m_previous(std::filesystem::current_path()) { std::filesystem::current_path(PROJECT); }
    ~CInProjectFolder() { std::filesystem::current_path(m_previous); }
    CInProjectFolder(const CInProjectFolder&) = delete;
    CInProjectFolder& operator=(const CInProjectFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

inline std::string ThiefData()
{
    return ::Test::CTempDir::ReadFile(PROJECT + "/Data/3d/Heroes/Thief/Thief.xml");
}

// The Thief's data file with the line of one key taken out or replaced.
inline std::string ThiefDataWith(const std::string& strKey, const std::string& strLine)
{
    return std::regex_replace(ThiefData(), std::regex(" *<" + strKey + ">[^\n]*\n"), strLine);
}

// The Thief's model and clips in the folder, without its data file.
inline void CopyThiefModel(const ::Test::CTempDir& kDir)
{
    for (const auto& kEntry : std::filesystem::directory_iterator(PROJECT + "/Data/3d/Heroes/Thief"))
    {
        if (kEntry.is_regular_file() && kEntry.path().extension() != ".xml")
            std::filesystem::copy_file(kEntry.path(), kDir / kEntry.path().filename());
    }
}

// The "Match" node of the configuration with the three picking radii.
inline std::unique_ptr<Sdk::CDataTree> MatchSettings(float fClassic, float fMedium, float fBig)
{
    auto pNode = std::make_unique<Sdk::CDataTree>("Match");
    const std::pair<const char*, float> akRadii[] = {
        {"ClassicSizePicking", fClassic}, {"MediumSizePicking", fMedium}, {"BigSizePicking", fBig}};
    for (const auto& [szKey, fValue] : akRadii)
        GameActorsTest::AddNode(*pNode, szKey)->m_Value.SetFromString(std::to_string(fValue));
    return pNode;
}

// The game's root actor and the match under it, released with the fixture.
class CMatchFixture : public GameActorsTest::CGameActorsFixture
{
protected:
    CMatchFixture() { CreateRoot(); }
    ~CMatchFixture() override { ReleaseMatch(); }

    void ReleaseMatch()
    {
        if (!m_pMatch)
            return;
        m_game.SetStepping(true);
        m_game.ReleaseActor(m_pMatch, true);
        m_game.SetStepping(false);
        m_pRoot->SetMatch(nullptr);
        m_pMatch = nullptr;
    }

    // The random events are the process's: the game's match unload starts
    // them over for the next match, and so does a test that plays another.
    static void StartRandomEventsOver()
    {
        Thalk::RandomEventsManager::GetInstance().Reset();
        Thalk::RandomEventsManager::GetInstance().SetEnabled(true);
    }

    int CountTurnLog(const std::string& strStart) const
    {
        int iCount = 0;
        for (const std::string& strLine : m_host.m_vstrTurnLog)
            iCount += strLine.rfind(strStart, 0) == 0 ? 1 : 0;
        return iCount;
    }

    Thalk::CActorMatch* m_pMatch = nullptr;
};

// A running match under the game's root actor, with the shipped attribute
// limits, its preparation over; characters are created in it as the match does.
class CCharacterFixture : public CMatchFixture
{
protected:
    CCharacterFixture() { StartMatch(); }

    void StartMatch()
    {
        const std::unique_ptr<Sdk::CDataTree> pSettings = MatchSettings(0.85f, 1.1f, 1.4f);
        const Thalk::CActorMatchInit kInit(pSettings.get());
        m_game.SetStepping(true);
        m_pMatch = m_game.CreateActor<Thalk::CActorMatchRT>(&kInit, m_pRoot);
        m_game.SetStepping(false);
        m_pRoot->SetMatch(m_pMatch);
        EXPECT_TRUE(m_pMatch->GetCharacterLimits().Load(nullptr, PROJECT + "/Data/3d/Skin/CharacterLimit.xml"));
        m_pMatch->SetPreparationTimeLeft(-1.0f);
        m_pMatch->SetStarted(true);
    }

    Thalk::CCharacter* Create(const std::string& strModel, const NiPoint3& kPosition = NiPoint3())
    {
        const Sdk::CPath model(strModel);
        const Thalk::CCharacterInit kInit(m_pMatch, kPosition, model.GetParent(), model);
        m_game.SetStepping(true);
        auto* pCharacter = m_game.CreateActor<Thalk::CCharacter>(&kInit, m_pMatch);
        m_game.SetStepping(false);
        return pCharacter;
    }

    void ReleaseCharacter(Thalk::CCharacter* pCharacter)
    {
        m_game.SetStepping(true);
        m_game.ReleaseActor(pCharacter, true);
        m_game.SetStepping(false);
    }

    template <class F> void InStep(F&& fnWork)
    {
        m_game.SetStepping(true);
        fnWork();
        m_game.SetStepping(false);
    }

    void Command(Thalk::CCharacter& kCharacter, const Thalk::CCommandInfos& kCommand)
    {
        InStep([&] { kCharacter.SetCurrentCommand(kCommand); });
    }

    // What a fixed step does to a walking character: the tree's step (its
    // orientation and path request), the walk along its path, then the
    // interpolated object's physics step.
    void WalkStep(Thalk::CCharacter& kCharacter)
    {
        Step();
        InStep([&] { kCharacter.FollowPath(static_cast<float>(STEP_MS)); });
        kCharacter.GetInterpolatedObject()->PhysicStep(0.05f);
    }

    // A character of the class, kind and team with the Thief's model, made in a step.
    template <class T> T* MakeThief(const NiPoint3& kPosition, int32_t iKind, int32_t iTeam)
    {
        const Sdk::CPath model(THIEF_KFM);
        const Thalk::CCharacterInit kInit(m_pMatch, kPosition, model.GetParent(), model);
        T* pCharacter = nullptr;
        InStep([&] { pCharacter = m_game.CreateActor<T>(&kInit, m_pMatch); });
        if (pCharacter)
        {
            pCharacter->SetKind(iKind);
            pCharacter->SetTeam(iTeam);
        }
        return pCharacter;
    }

    // The player's hero, registered under the player's id, in the match's
    // hero list under the scene node and idle.
    Thalk::CHero* AddThiefHero(NiNode* pScene, const NiPoint3& kPosition, int32_t iPlayer, int32_t iTeam)
    {
        Thalk::CHero* pHero = MakeThief<Thalk::CHero>(kPosition, Thalk::KIND_HERO, iTeam);
        if (!pHero)
            return nullptr;
        pHero->SetPlayerId(iPlayer);
        m_pMatch->RegisterCharacterId(iPlayer, pHero);
        InStep([&] { m_pMatch->AddHero(pHero, pScene, false); });
        Thalk::ChangeActorState<Thalk::CCharacterStateIdle>(pHero);
        return pHero;
    }

    // A character of the kind with the Thief's model and the given data file.
    Thalk::CCharacter* CreateWithData(const std::string& strData, const NiPoint3& kPosition, int32_t iKind)
    {
        Thalk::CCharacter* pCharacter = Create(THIEF_NIF, kPosition);
        if (!pCharacter)
            return nullptr;
        pCharacter->SetKind(iKind);
        const ::Test::CTempDir kDir;
        pCharacter->LoadAttributeFile(kDir.WriteFile("Data.xml", strData).string());
        return pCharacter;
    }
};
} // namespace CharacterTest
