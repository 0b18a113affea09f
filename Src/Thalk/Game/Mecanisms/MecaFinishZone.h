#pragma once

#include "Thalk/Game/Mecanisms/Mecanism.h"

#include <cstdint>
#include <string>

namespace Thalk
{
class CActorMatch;

// The exit of a team: floor cells that notice who stands on them and, when a
// hero stands there with a treasure the game mode lets out, announce it and
// end the round for the hero's team.
class MecaFinishZone : public CMecanism
{
public:
    // The game modes of the gameplay parameters.
    enum EGameMode : int32_t
    {
        GAME_MODE_ONE_CHEST_FOR_ALL = 0,
        GAME_MODE_CAPTURE_THE_TREASURE = 1,
        GAME_MODE_TIME_TRIAL = 2,
        GAME_MODE_UNKNOWN = 3,
    };
    // "TreasureOut1" to "TreasureOut5", one drawn per exit.
    static constexpr const char* MESSAGE_LABEL = "TreasureOut";
    static constexpr int MESSAGE_COUNT = 5;

    MecaFinishZone(NiAVObject* pNode, const std::string& strName, int32_t iType) : CMecanism(pNode, strName, iType) {}

    bool ExecuteAction(const std::string& strAction, const std::vector<std::string>& vstrParams,
                       CCharacter* pInstigator) override
    {
        return ExecuteStateAction(strAction, vstrParams, pInstigator);
    }
    bool IsValidState(int32_t iState) const override
    {
        return iState == MECA_AREA_IN || iState == MECA_AREA_EMPTY || iState == MECA_STATE_UNKNOWN;
    }
    // Whatever state the settings give, the zone starts empty.
    bool Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix) override;
    // Asks for "Area_In" while characters stand on it, "Area_Empty" otherwise.
    void Step(int32_t iStepMs) override;
    // Entering "Area_In" looks for a hero to let out, then falls back to
    // "Area_Empty" at once.
    bool SetState(int32_t iState, CCharacter* pUser) override;
    void RestoreInitialState() override { SetState(MECA_AREA_EMPTY, nullptr); }
    void UpdateCrc() override;
    void DumpInfo(Sdk::CLog* pLog) const override;

    int32_t GetTeam() const { return m_eTeam; }
    // The first qualifying hero on the zone, in footprint then cell-chain
    // order; null when none may go out.
    CCharacter* FindHeroGoingOut(const CActorMatch& kMatch, int32_t iGameMode) const;
    // Whether the hero may bring what he carries out of this zone.
    bool MayGoOut(const CCharacter& kHero, int32_t iGameMode, float fLove) const;

private:
    void LetOut(CActorMatch& kMatch, CCharacter& kHero);

    int32_t m_eTeam = TEAM_NEUTRAL;
};
} // namespace Thalk
