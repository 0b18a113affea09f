// The background menu's team titles, the teams' objectives with the screen
// arrow toward the exit, and the direction and size of a heard sound's marker.
#include "Platform/Gamebryo/NiCamera.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/RandomEventsManager.h"
#include "Thalk/Game/Mecanisms/MecaFinishZone.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cmath>

namespace Thalk
{
namespace
{
// Keeps one objective number per team and turns it into the instruction text and the arrows of the
// viewed hero's HUD. SetCarrierTeam and SetObjective change the two numbers, then ShowObjective
// refreshes the text, while UpdateObjectiveArrow reads the same numbers each time it is called to
// place the arrow toward the exit. That arrow and the markers of heard sounds share
// GetDirectionAngle, which converts a ground position into an angle on the screen. Callbacks can
// replace the camera's position and the search for the exit.
constexpr float PI = 3.14159265f;
constexpr float ARROW_SIZE = 0.03f;
// Indexed by the objective number: 0 searches, 1 takes back, 2 goes to the exit, 3 gains love. A
// new objective needs an entry here and a wider range check in ShowObjective.
const char* const OBJECTIVE_LABELS[4] = {"Search", "TakeBack", "Exit", "GainLove"};
} // namespace

void CGuiMatch::SetTeamTitle(std::int32_t iTeam, const std::string& strTitle)
{
    GuiData::SetTextByName("Match/BackgroundMenu/Team" + std::to_string(iTeam) + "_Title", strTitle);
}

std::int32_t CGuiMatch::GetObjective(std::int32_t iTeam) const
{
    return iTeam == 1 ? m_aiObjectives[0] : iTeam == 2 ? m_aiObjectives[1] : 0;
}

void CGuiMatch::SetObjective(std::int32_t iTeam, std::int32_t iValue)
{
    // Team 0 resets both teams whatever the value passed. A number other than 0, 1 or 2 changes
    // nothing but still refreshes the display.
    if (iTeam == 0)
        m_aiObjectives = {0, 0};
    else if (iTeam == 1 || iTeam == 2)
    {
        const std::size_t uiOwn = static_cast<std::size_t>(iTeam - 1);
        m_aiObjectives[uiOwn] = iValue;
        // With one chest for all, the other team must take the treasure back.
        if (m_kSettings.m_iGameMode == 0 && (iValue == 2 || iValue == 3))
            m_aiObjectives[1 - uiOwn] = 1;
    }
    ShowObjective();
}

void CGuiMatch::SetCarrierTeam(std::int32_t iTeam)
{
    // A treasure taken straight from the other team leaves it searching again.
    m_aiObjectives = {0, 0};
    // Relies on the reset above. In a mode other than 0, a treasure passing from team 1 to team 2
    // gives {0, 2}; without the reset team 1 would keep its 2 and still be sent to the exit.
    if (iTeam == 1 || iTeam == 2)
        SetObjective(iTeam, m_kSettings.m_iGameMode == 0 ? 3 : 2);
    else
        SetObjective(0, 0);
}

void CGuiMatch::ShowObjective()
{
    CEGUI::Window* pConsign = GuiData::GetWindow("Match/Objective/Consign");
    CEGUI::Window* pArrow = GuiData::GetWindow("Match/Objective/OrientationArrow");
    const CCharacter* pViewed = GetViewedHero();
    const std::int32_t iTeam = pViewed ? pViewed->GetTeam() : 0;
    std::int32_t iObjective = 0;
    if (iTeam == 1 || iTeam == 2)
        iObjective = GetObjective(iTeam);
    if (pArrow != nullptr)
        pArrow->setVisible(iObjective != 3);
    // The range check protects the label table, as SetObjective stores whatever value it is given.
    if (pConsign == nullptr || iObjective < 0 || iObjective > 3)
        return;
    const CEGUI::String strText = GuiData::GetLocalizedText(OBJECTIVE_LABELS[iObjective]);
    // An unchanged text stops here, so the log gets a line only when the instruction changes.
    if (GuiData::GetText(pConsign) == strText.c_str())
        return;
    GuiData::SetText(pConsign, strText);
    // The instruction as it shows, for the run's log.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD objective: %s", OBJECTIVE_LABELS[iObjective]);
}

float CGuiMatch::GetPulseScale(float fSeconds)
{
    // Swings between 0.975 and 1.025, one beat lasting 2 * PI / 8, about 0.79 seconds.
    return 1.0f + 0.025f * std::cos(8.0f * fSeconds);
}

void CGuiMatch::GetArrowPlacement(float fAngle, float fPulse, float& fX, float& fY, float& fRotation)
{
    // Positions are fractions of the screen with y growing downward, hence the subtracted sine. At
    // pulse 1, angle 0 gives (0.99, 0.5) with a rotation of PI/2, and angle PI/2 gives (0.5,
    // 0.055) with no rotation.
    fX = 0.5f + std::cos(fAngle) * 0.49f * fPulse;
    fY = 0.5f - std::sin(fAngle) * 0.445f * fPulse;
    fRotation = PI / 2.0f - fAngle;
}

bool CGuiMatch::FindExit(std::int32_t iTeam, NiPoint3& kExit) const
{
    if (m_fnExitFinder)
        return m_fnExitFinder(iTeam, kExit);
    CActorMatch* pMatch = GetActorMatch();
    const CPathFind* pGrid = pMatch ? pMatch->GetPathFind() : nullptr;
    if (pGrid == nullptr)
        return false;
    for (const auto& pMecanism : CMecanismManager::GetInstance().GetMecanisms())
    {
        if (!pMecanism || pMecanism->GetType() != MECA_FINISH_ZONE)
            continue;
        // Only the finish zone has the type of an exit.
        const std::int32_t iZoneTeam = static_cast<const MecaFinishZone&>(*pMecanism).GetTeam();
        // A zone of team 0 serves either team. The first zone that fits in the manager's order
        // wins.
        if (iZoneTeam != iTeam && iZoneTeam != 0)
            continue;
        // Mechanism cells count from the grid's lowest cell: with a minimum of -10, cell 4 lies at
        // -6 * CELL_SIZE. The height is always 0.
        kExit = NiPoint3(static_cast<float>(pGrid->GetMinCellX() + pMecanism->GetCellX()) * CPathFind::CELL_SIZE,
                         static_cast<float>(pGrid->GetMinCellY() + pMecanism->GetCellY()) * CPathFind::CELL_SIZE, 0.0f);
        return true;
    }
    return false;
}

void CGuiMatch::UpdateObjectiveArrow(const CCharacter& kViewed, std::uint32_t uiElapsedMs)
{
    m_uiPulseMs += uiElapsedMs;
    if (m_pScreenArrow == nullptr)
        return;
    const std::int32_t iObjective = kViewed.GetTeam() == 1 ? m_aiObjectives[0] : m_aiObjectives[1];
    NiPoint3 kExit;
    if (iObjective == 2 && FindExit(kViewed.GetTeam(), kExit))
    {
        float fScreenX = 0.0f;
        float fScreenY = 0.0f;
        const bool bInView = GetProjection(kExit, fScreenX, fScreenY);
        // The arrow is needed only while the exit is outside the view.
        m_pScreenArrow->setVisible(!bInView);
        if (!bInView)
        {
            const float fAngle = GetDirectionAngle(kViewed, NiPoint2(kExit.x, kExit.y));
            float fX = 0.0f;
            float fY = 0.0f;
            float fRotation = 0.0f;
            GetArrowPlacement(fAngle, GetPulseScale(static_cast<float>(m_uiPulseMs) / 1000.0f), fX, fY, fRotation);
            Sdk::GuiGuard("placing the objective arrow",
                          [&]
                          {
                              // The arrow is positioned by its corner, so half its size is taken
                              // off to centre it: 0.99 becomes 0.975.
                              m_pScreenArrow->setPosition(CEGUI::UVector2(CEGUI::UDim(fX - ARROW_SIZE / 2.0f, 0),
                                                                          CEGUI::UDim(fY - ARROW_SIZE / 2.0f, 0)));
                              m_pScreenArrow->setRotation(CEGUI::Quaternion::eulerAnglesRadians(0, 0, fRotation));
                          });
            if (IsUnderSeeThroughPanel(m_pScreenArrow))
                m_pScreenArrow->setVisible(false);
        }
    }
    if (iObjective == 3)
        m_pScreenArrow->setVisible(false);
}

NiPoint2 CGuiMatch::GetCameraGround() const
{
    if (m_fnCameraGround)
        return m_fnCameraGround();
    const CActorCamera* pCamera = GetActorGame() ? GetActorGame()->GetCamera() : nullptr;
    const NiCamera* pNiCamera = pCamera ? pCamera->GetNiCamera() : nullptr;
    const NiPoint3 kEye = pNiCamera ? pNiCamera->GetWorldTranslate() : NiPoint3(0, 0, 0);
    return NiPoint2(kEye.x, kEye.y);
}

float CGuiMatch::GetDirectionAngle(const CCharacter& kHero, const NiPoint2& kGround) const
{
    const NiPoint2 kEye = GetCameraGround();
    const NiPoint3 kAt = kHero.GetPosition();
    const float fUx = kAt.x - kEye.x;
    const float fUy = kAt.y - kEye.y;
    const float fWx = kGround.x - kAt.x;
    const float fWy = kGround.y - kAt.y;
    // fD is the sideways part of the target relative to the line from camera to hero, positive to
    // the right; fP is the part along that line, positive when farther from the camera. With the
    // camera at (0, 0) and the hero at (0, 10), a target at (5, 10) gives fD 50, fP 0 and angle 0.
    const float fD = fWx * fUy - fUx * fWy;
    const float fP = fUx * fWx + fUy * fWy;
    float fAngle = 0.0f;
    // The arctangent covers only the right half, so a target to the left gets PI added: (-5, 10)
    // gives PI. Straight ahead or behind would divide by zero and is set directly; a target
    // exactly on the hero counts as behind, -PI/2.
    if (fD != 0.0f)
        fAngle = std::atan(fP / fD) + (fD < 0.0f ? PI : 0.0f);
    else
        fAngle = fP > 0.0f ? PI / 2.0f : -PI / 2.0f;
    // The upside-down event turns the screen by half a turn while it runs.
    const RandomEventsManager& kEvents = RandomEventsManager::GetInstance();
    if (kEvents.GetCurrentType() == RANDOM_EVENT_UPSIDE_DOWN && kEvents.IsTimeOver())
        fAngle += PI;
    return fAngle;
}

float CGuiMatch::GetSoundMarkerSize(std::int32_t iKind, float fDistance)
{
    const float fBase = iKind == KIND_TREASURE ? 0.05f : 0.005f;
    float fT = (fDistance - 10.0f) / 40.0f;
    // A distance that is not a number counts as far away.
    fT = std::isnan(fT) ? 1.0f : std::clamp(fT, 0.0f, 1.0f);
    // Full size 0.075 up to a distance of 10, shrinking to the base at 50. At 30, halfway, a
    // treasure gets 0.0625 and anything else 0.04.
    return fBase + (1.0f - fT) * (0.075f - fBase);
}

bool CGuiMatch::OnSoundHeard(CCharacter* pSource, float fDistance, const std::string& strIcon)
{
    CCharacter* pViewed = GetViewedHero();
    if (pSource == nullptr || pViewed == nullptr)
        return false;
    const NiPoint3 kAt = pSource->GetPosition();
    float fScreenX = 0.0f;
    float fScreenY = 0.0f;
    const bool bOnScreen = GetProjection(NiPoint3(kAt.x, kAt.y, 0.0f), fScreenX, fScreenY);
    // A treasure skips this test and goes on to ask for a marker even in plain sight; other
    // sources need one only when off screen or beyond the hero's sight.
    if (pSource->GetKind() != KIND_TREASURE && bOnScreen && pViewed->GetLimitSight() > fDistance)
    {
        // A carrier in plain sight needs no arrow toward the treasure.
        if (pSource->IsCarryingTreasure() && m_pScreenArrow != nullptr)
            m_pScreenArrow->setVisible(false);
        return false;
    }
    return ShowEventMarker(*pSource, fDistance, strIcon, bOnScreen);
}
} // namespace Thalk
