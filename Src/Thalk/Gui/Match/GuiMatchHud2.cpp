// The HUD's mini-map step and its pool of screen-edge event markers.
#include "Platform/Gamebryo/NiCamera.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Game/PathFind/PathFind.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Gui/Match/GuiSoundButton.h"
#include "Thalk/Gui/Match/GuiStatHero.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace Thalk
{
namespace
{
// The camera's turn about the vertical: 0 looking along +y.
float GetCameraYaw()
{
    // Without a game actor, a camera or its engine camera the yaw falls back to 0, the same value
    // as looking along +y.
    const CActorCamera* pCamera = GetActorGame() ? GetActorGame()->GetCamera() : nullptr;
    const NiCamera* pNiCamera = pCamera ? pCamera->GetNiCamera() : nullptr;
    if (pNiCamera == nullptr)
        return 0.0f;
    const NiPoint3 kDirection = pNiCamera->GetWorldDirection();
    const float fLength = std::hypot(kDirection.x, kDirection.y);
    // Written as a negated test so that a NaN length is refused too. A camera looking straight
    // down has no ground direction and also gives 0.
    if (!(fLength > 0.0f))
        return 0.0f;
    // The arguments are x then y, so the angle is measured from +y and negated: looking along +x
    // (1, 0) gives -PI/2, along -x it gives PI/2.
    return -std::atan2(kDirection.x / fLength, kDirection.y / fLength);
}
} // namespace

// Sizes the mini-map from the renderer, or from 1024 x 768 while CEGUI has no system. The grid may
// not be built yet, in which case no picture is made here and BuildMiniMap can supply it later.
void CGuiMatch::InitHud2()
{
    if (!m_pMiniMap)
        return;
    float fWidth = 1024.0f;
    float fHeight = 768.0f;
    if (CEGUI::System* pSystem = CEGUI::System::getSingletonPtr())
    {
        const CEGUI::Sizef kSize = pSystem->getRenderer()->getDisplaySize();
        fWidth = kSize.d_width;
        fHeight = kSize.d_height;
    }
    m_pMiniMap->Init(this, static_cast<std::int32_t>(fWidth), static_cast<std::int32_t>(fHeight));
    CActorMatch* pMatch = GetActorMatch();
    if (pMatch && pMatch->GetPathFind() && pMatch->GetPathFind()->IsBuilt())
        m_pMiniMap->BuildMapImage(*pMatch->GetPathFind(), std::string());
    EnsureReplayControl();
}

void CGuiMatch::EnsureReplayControl()
{
    // Runs at init and again every frame from UpdateHud2, because a playback may begin later. The
    // flag limits the creation to one time.
    if (m_bReplayControlMade || !IsReplayWatched())
        return;
    m_bReplayControlMade = true;
    const CActorMatch* pMatch = GetActorMatch();
    CreateReplayControl(CReplayManager::GetInstance().GetHeader().m_vkPlayers,
                        pMatch ? pMatch->GetLocalPlayerIndex() : -1);
}

void CGuiMatch::UpdateEffectIcons(const CCharacter& kCharacter)
{
    // Icon windows are looked up on first need and again at each refresh while still null. Window
    // names count from 1, so slot 0 is State1.
    for (std::size_t i = 0; i < m_akHeroEffects.size(); ++i)
        if (m_akHeroEffects[i].m_pIcon == nullptr)
            m_akHeroEffects[i].m_pIcon = GuiData::GetWindow("Match/StateCadreHero/State" + std::to_string(i + 1));
    // Must come before the loop that follows, which hands the slots' effect names on to the tool
    // tips.
    EffectIcons::Update(EffectIcons::ReadEffects(kCharacter), m_akHeroEffects, EFFECT_PREFIX);
    // Each icon tells its effect's title and description when hovered.
    for (std::size_t i = 0; i < m_akHeroEffects.size() && i < STATE_ICON_COUNT; ++i)
        SetStateIconEffect(i, m_akHeroEffects[i].m_strName);
}

void CGuiMatch::ReleaseHud2()
{
    ReleaseReplayControl();
    // Drops the icon pointers kept by UpdateEffectIcons, so that none is used after the HUD's
    // windows are gone.
    for (CEffectIconSlot& kSlot : m_akHeroEffects)
        kSlot = CEffectIconSlot();
    for (std::size_t i = 0; i < STATE_ICON_COUNT; ++i)
        SetStateIconEffect(i, std::string());
    // Markers in use go back to the free pool first. Clearing that one pool then destroys every
    // marker.
    RecycleEventMarkers();
    m_vpEventMarkers.clear();
    if (m_pMiniMap)
        m_pMiniMap->Release();
}

void CGuiMatch::BuildMiniMap(const CPathFind& kGrid, const std::string& strLevel)
{
    if (m_pMiniMap)
        m_pMiniMap->BuildMapImage(kGrid, strLevel);
}

bool CGuiMatch::ShowPing(float fX, float fY, std::uint32_t uiKind, std::uint32_t uiSender)
{
    return m_pMiniMap && m_pMiniMap->ShowPing(fX, fY, uiKind, uiSender);
}

// Hands out a free marker, or makes one whose window name is unique thanks to the running counter.
// The used list keeps ownership, so callers must not delete the result. Recycling moves only the
// owning pointer, which leaves the marker's address unchanged until ReleaseHud2.
CGuiSoundButton* CGuiMatch::GetEventMarker()
{
    std::unique_ptr<CGuiSoundButton> pMarker;
    if (!m_vpEventMarkers.empty())
    {
        pMarker = std::move(m_vpEventMarkers.back());
        m_vpEventMarkers.pop_back();
    }
    else
        pMarker =
            std::make_unique<CGuiSoundButton>(GetMarksLayer(), MARKER_PREFIX + std::to_string(++m_uiMarkerCounter));
    m_vpUsedEventMarkers.push_back(std::move(pMarker));
    return m_vpUsedEventMarkers.back().get();
}

void CGuiMatch::RecycleEventMarkers()
{
    // Goes backwards because GetEventMarker takes from the end. If A then B were used, the pool
    // receives B then A, and the next frame gets A first again, so events raised in the same order
    // keep the same windows.
    for (auto it = m_vpUsedEventMarkers.rbegin(); it != m_vpUsedEventMarkers.rend(); ++it)
    {
        (*it)->Hide();
        m_vpEventMarkers.push_back(std::move(*it));
    }
    m_vpUsedEventMarkers.clear();
}

bool CGuiMatch::ShowEventMarker(CCharacter& kSource, float fDistance, const std::string& strIcon, bool bOnScreen)
{
    CCharacter* pViewed = GetViewedHero();
    if (pViewed == nullptr || m_pRoot == nullptr)
        return false;
    const NiPoint3 kAt = kSource.GetPosition();
    const float fAngle = GetDirectionAngle(*pViewed, NiPoint2(kAt.x, kAt.y));
    // The marker counts as used from here on, even if it ends up hidden; the next
    // RecycleEventMarkers returns it to the pool.
    CGuiSoundButton* pMarker = GetEventMarker();
    bool bShown = pMarker->Show(fAngle, GetSoundMarkerSize(kSource.GetKind(), fDistance), bOnScreen, strIcon);
    // A treasure turns its chest; with one chest for all, or of the viewed
    // hero's team in a capture, it keeps the chest shown.
    if (kSource.GetKind() == KIND_TREASURE)
    {
        const bool bChest =
            m_kSettings.m_iGameMode == 0 || (m_kSettings.m_iGameMode == 1 && kSource.GetTeam() == pViewed->GetTeam());
        pMarker->SetChestShown(bChest);
        // The elapsed time was stored by UpdateHud2, since the callers of this method pass none.
        if (bChest)
            pMarker->AdvanceChest(m_uiLastElapsedMs);
    }
    // Where the mini-map or the replay panel lies, a marker would be read on it.
    if (bShown && IsUnderSeeThroughPanel(pMarker->GetRootWindow()))
    {
        pMarker->Hide();
        bShown = false;
    }
    return bShown;
}

void CGuiMatch::UpdateHud2(std::uint32_t uiElapsedMs, CCharacter* pViewed)
{
    m_uiLastElapsedMs = uiElapsedMs;
    // Hides every marker of the last frame. A marker therefore lasts one frame, and its event has
    // to ask for it again after this call to stay visible.
    RecycleEventMarkers();
    if (m_pButtons)
        m_pButtons->SetToolTip(m_pSpellToolTip.get());
    if (m_pStatHero)
    {
        m_pStatHero->SetToolTip(m_pSpellToolTip.get());
        m_pStatHero->SetHero(pViewed);
        // The statistics change with effects and levels: the page follows a few times a second.
        m_uiStatClockMs += uiElapsedMs;
        // The clock restarts at 0 and drops any excess. The effect icons share it, so they are
        // refreshed at the same slow pace as the statistics page.
        if (m_uiStatClockMs >= STAT_PERIOD_MS)
        {
            m_uiStatClockMs = 0;
            m_pStatHero->Refresh();
            if (pViewed != nullptr)
                UpdateEffectIcons(*pViewed);
        }
    }
    // A playback the level's load started after the HUD's init gets its panel now.
    EnsureReplayControl();
    // A replay watched: the camera boxes follow the camera's own keys too.
    if (!CReplayManager::GetInstance().IsRecording())
        UpdateReplayCameraChecks();
    // Comes after the replay and statistics work on purpose: those parts must run even when there
    // is no mini-map.
    if (!m_pMiniMap)
        return;
    m_pMiniMap->SetViewedHero(pViewed);
    m_pMiniMap->Update(uiElapsedMs);
    CActorMatch* pMatch = GetActorMatch();
    if (pViewed == nullptr || pMatch == nullptr)
        return;
    // Keeps its default value until the path-finding grid is built; only then are the world limits
    // known.
    CMiniMapBounds kBounds;
    if (const CPathFind* pGrid = pMatch->GetPathFind(); pGrid && pGrid->IsBuilt())
    {
        NiPoint2 kMin;
        NiPoint2 kMax;
        pGrid->GetBounds(kMin, kMax);
        kBounds = CMiniMapBounds{kMin.x, kMin.y, kMax.x, kMax.y};
    }
    const NiPoint3 kAt = pViewed->GetPosition();
    const CGameActorsHost* pHost = GetGameActorsHost();
    // The callback, when set, decides alone; otherwise the host's setting does, and without a host
    // the map does not turn.
    const bool bRotate = m_fnRotateMiniMap ? m_fnRotateMiniMap() : pHost != nullptr && pHost->IsMiniMapRotating();
    m_pMiniMap->UpdateSpots(kBounds, bRotate, GetCameraYaw(), kAt.x, kAt.y, pMatch->GetMatchTime(),
                            CGuiMiniMap::CollectSpots(*pMatch, *pViewed));
}

void CGuiMatch::SetTeammatePickMode(bool bOn)
{
    // Outside a recording and a game-events level the request is ignored, whether it turns the
    // mode on or off.
    if (!m_pMiniMap ||
        (!CReplayManager::GetInstance().IsRecording() && !GameEventsManager::GetInstance().IsGameEventsLevel()))
        return;
    if (bOn)
        m_pMiniMap->OnOpenMap();
    m_pMiniMap->SetPickMode(bOn);
}

bool CGuiMatch::IsTeammatePickMode() const
{
    return m_pMiniMap && m_pMiniMap->IsInPickMode();
}
} // namespace Thalk
