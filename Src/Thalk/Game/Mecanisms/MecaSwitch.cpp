/*
 * Applies a switch's state changes and passes their effects on to a breakable door and to the
 * match's lights. SetState is the centre: it filters the request, stores the state, plays its
 * sequence, then drives the door and the lights according to two flags. LoadRelativePositions
 * reads the door flag and Init the light flag.
 */
#include "Thalk/Game/Mecanisms/MecaSwitch.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

namespace Thalk
{
MecaSwitch::MecaSwitch(NiAVObject* pNode, const std::string& strName, int32_t iType) : CMecanism(pNode, strName, iType)
{
    m_bPickableMeca = true;
}

bool MecaSwitch::IsValidState(int32_t iState) const
{
    // The range test relies on the switch states being consecutive values, so a state inserted
    // between these two becomes valid here.
    return (iState >= MECA_SWITCH_ON && iState <= MECA_SWITCH_UNLOCK) || iState == MECA_STATE_UNKNOWN;
}

bool MecaSwitch::Init(const Sdk::CDataTree* pSettings, const std::string& strRoomPrefix)
{
    if (!CMecanism::Init(pSettings, strRoomPrefix))
        return false;
    // "State" wins over "StateGame" for the state left at load.
    if (pSettings->HasChild("State"))
        SetState(GetMecaStateByName(pSettings->GetChildString("State")), nullptr);
    // The light flag is read after the state is set, so the state given at load does not toggle
    // the lights.
    if (pSettings->HasChild("LightSwitch"))
        m_bTurnOnOffTheLight = pSettings->GetChildBool("LightSwitch", m_bTurnOnOffTheLight);
    return true;
}

bool MecaSwitch::LoadRelativePositions(const Sdk::CDataTree* pTag)
{
    if (pTag && pTag->HasChild("BreakDoorSwitch"))
        m_bIsBreakableSwitch = pTag->GetChildBool("BreakDoorSwitch", m_bIsBreakableSwitch);
    return true;
}

std::string MecaSwitch::GetBreakDoorName() const
{
    // "Room1_Switch2" gives "Room1_BreakDoor". A name without "_Switch" is kept whole: "Lever"
    // gives "Lever_BreakDoor".
    return m_sName.substr(0, m_sName.find("_Switch")) + "_BreakDoor";
}

bool MecaSwitch::SetState(int32_t iState, CCharacter* /*pUser*/)
{
    if (!m_bEnable || !IsValidState(iState))
        return false;
    // Asking for the current state succeeds with no effect. Without this exit a repeated request
    // would toggle the lights back.
    if (iState == m_eState)
        return true;
    m_eState = iState;
    CMecanismManager::PlayStateSequence(m_pNode, iState);
    CMecanismManager* pManager = CMecanismManager::GetExisting();
    if (IsBreakDoorSwitch() && pManager)
    {
        if (iState == MECA_SWITCH_ON)
            pManager->SetMecaState(GetBreakDoorName(), MECA_BREAKABLE_DOOR_CLOSE, nullptr);
        else if (iState == MECA_SWITCH_OFF)
            pManager->SetMecaState(GetBreakDoorName(), MECA_BREAKABLE_DOOR_OPEN, nullptr);
    }
    if (m_bTurnOnOffTheLight)
        ToggleLights();
    return true;
}

void MecaSwitch::ToggleLights() const
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    CActorMatch* pMatch = pManager ? pManager->GetMatch() : nullptr;
    if (!pMatch)
        return;
    // Read once before the loop, so that all heroes get the same radii: 2 and 4 if the lights were
    // on, 10 and 12 if they were off. The match's flag decides, not the switch's state, so several
    // light switches share one toggle.
    const bool bWereOn = pMatch->AreLightsOn();
    for (CCharacter* pCharacter : pMatch->GetHeroes())
    {
        if (auto* pHero = Sdk::DynamicCast<CHero>(pCharacter))
            bWereOn ? pHero->SetFogRadii(LIGHTS_OFF_INNER, LIGHTS_OFF_OUTER)
                    : pHero->SetFogRadii(LIGHTS_ON_INNER, LIGHTS_ON_OUTER);
    }
    pMatch->SetLightsOn(!bWereOn);
}

void MecaSwitch::UpdateCrc()
{
    CMecanism::UpdateCrc();
    // One flag set adds 1 to the base sum, both add 2.
    m_fCrc = static_cast<float>(m_fCrc + (m_bIsBreakableSwitch ? 1.0f : 0.0f));
    m_fCrc = static_cast<float>(m_fCrc + (m_bTurnOnOffTheLight ? 1.0f : 0.0f));
}

void MecaSwitch::DumpInfo(Sdk::CLog* pLog) const
{
    Sdk::CLog::Printf(pLog, "********** MecaSwitch General Infos ***********");
    CMecanism::DumpInfo(pLog);
    Sdk::CLog::Printf(pLog, "MecaSwitch infos ->m_bIsBreakableSwitch=(%d) m_bTurnOnOffTheLight=(%d) ",
                      m_bIsBreakableSwitch ? 1 : 0, m_bTurnOnOffTheLight ? 1 : 0);
    Sdk::CLog::Printf(pLog, "********** MecaSwitch FIN Infos ***********");
}
} // namespace Thalk
