// The mini-map's teammate pick: while the hero's teleport targeting runs,
// the team mate under the cursor is marked on the map and a left click casts
// "Teleport" on him.
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/HeroController.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace Thalk
{
namespace
{
// A spot is marked while the cursor is nearer its centre than this share of the data window.
constexpr float PICK_RADIUS = 0.05f;
} // namespace

// The mark is kept as pool and index and looked up on each call, so no pointer into a pool vector
// outlives a change of that vector. Treat the result the same way and use it at once. An index
// past the end of its pool counts as no mark.
const CGuiMiniMap::CMapSpot* CGuiMiniMap::GetMarkedSpot() const
{
    if (m_iMarkedPool < 0)
        return nullptr;
    const std::vector<CMapSpot>& vkPool = m_avkSpots[static_cast<std::size_t>(m_iMarkedPool)];
    return m_uiMarkedSpot < vkPool.size() ? &vkPool[m_uiMarkedSpot] : nullptr;
}

// While no hero is held here, UpdateTeammatePick marks nothing and OnMapClickedPick sends no
// order.
void CGuiMiniMap::SetViewedHero(CCharacter* pViewed)
{
    m_kViewed = pViewed;
}

// Outside pick mode this does nothing, so a map opened for another reason stays open.
void CGuiMiniMap::LeavePickMode()
{
    if (m_bPickMode)
        OnCloseMap();
}

void CGuiMiniMap::UpdateTeammatePick()
{
    // Once pick mode is off the loop below is not reached, so the last highlight has to be hidden
    // here. This must come before the reset of the pool, because GetMarkedSpot still needs the old
    // mark.
    if (const CMapSpot* pMarked = GetMarkedSpot(); pMarked != nullptr && !m_bPickMode && pMarked->m_pHover != nullptr)
        pMarked->m_pHover->setVisible(false);
    m_iMarkedPool = -1;
    const CCharacter* pViewed = m_kViewed.Get();
    if (!m_bPickMode || !m_bInitialised || pViewed == nullptr || m_pData == nullptr)
        return;
    // The cursor becomes a share of the data window: with the window at x 1000 and 200 pixels
    // wide, a cursor at 1050 gives 0.25. A window without size would make these divisions
    // meaningless, hence the return.
    const CEGUI::Rectf kData = m_pData->getUnclippedOuterRect().get();
    if (kData.getWidth() <= 0.0f || kData.getHeight() <= 0.0f)
        return;
    const CEGUI::Vector2f kMouse = CEGUI::System::getSingleton().getDefaultGUIContext().getMouseCursor().getPosition();
    const float fMouseX = (kMouse.d_x - kData.left()) / kData.getWidth();
    const float fMouseY = (kMouse.d_y - kData.top()) / kData.getHeight();
    // Any team other than 1 searches the second team's pool.
    const CMiniMapSpotRequest::EPool ePool =
        pViewed->GetTeam() == 1 ? CMiniMapSpotRequest::POOL_TEAM1 : CMiniMapSpotRequest::POOL_TEAM2;
    std::vector<CMapSpot>& vkPool = m_avkSpots[ePool];
    // Starting at the radius lets one strict comparison test both reach and nearness: spots at
    // 0.04 and then 0.03 leave the second marked, and one at exactly 0.05 is not taken. On a tie
    // the lower index stays.
    float fBest = PICK_RADIUS;
    for (std::size_t i = 0; i < vkPool.size(); ++i)
    {
        CMapSpot& kSpot = vkPool[i];
        if (kSpot.m_pHover != nullptr)
            kSpot.m_pHover->setVisible(false);
        // A pooled spot the frame did not use keeps an old place and hero.
        const CCharacter* pCharacter = kSpot.m_kCharacter.Get();
        if (pCharacter == nullptr || pCharacter == pViewed || kSpot.m_pFrame == nullptr || !kSpot.m_pFrame->isVisible())
            continue;
        // Place and size are both shares of the data window: left 0.40 and width 0.10 put the
        // centre at 0.45.
        const float fCentreX = kSpot.m_fLeft + kSpot.m_pFrame->getWidth().d_scale * 0.5f;
        const float fCentreY = kSpot.m_fTop + kSpot.m_pFrame->getHeight().d_scale * 0.5f;
        const float fDistance = std::hypot(fMouseX - fCentreX, fMouseY - fCentreY);
        if (fDistance < fBest)
        {
            fBest = fDistance;
            m_iMarkedPool = static_cast<std::int32_t>(ePool);
            m_uiMarkedSpot = i;
        }
    }
    if (const CMapSpot* pMarked = GetMarkedSpot(); pMarked != nullptr && pMarked->m_pHover != nullptr)
        pMarked->m_pHover->setVisible(true);
}

// The target is the mark left by the last UpdateTeammatePick; the click's own position is not
// tested. True is returned on every path, which tells CEGUI that the click was handled.
bool CGuiMiniMap::OnMapClickedPick(const CEGUI::EventArgs& args)
{
    const auto* pMouse = dynamic_cast<const CEGUI::MouseEventArgs*>(&args);
    const CMapSpot* pMarked = GetMarkedSpot();
    if (!m_bPickMode || pMouse == nullptr || pMouse->button != CEGUI::LeftButton || pMarked == nullptr)
        return true;
    // All three are looked up before anything changes, so a missing one leaves the targeting and
    // the open map as they were.
    const FX* pTeleport = FXManager::GetInstance().GetFx("Teleport");
    CHero* pHero = Sdk::DynamicCast<CHero>(m_kViewed.Get());
    const CCharacter* pTarget = pMarked->m_kCharacter.Get();
    if (pTeleport == nullptr || pHero == nullptr || pTarget == nullptr)
        return true;
    // Without a match or a controller this step is skipped and the order still goes out.
    if (CActorMatch* pMatch = GetActorMatch(); pMatch != nullptr && pMatch->GetHeroController() != nullptr)
    {
        pMatch->GetHeroController()->SetTeleportTargeting(false);
        pMatch->GetHeroController()->ResetPending();
    }
    OnCloseMap();
    CNetCommand kOrder;
    kOrder.m_iCommand = NETCMD_USEFX_ON_TARGET;
    kOrder.SetInt(2, pTarget->GetCharacterId());
    // Slot 3 tells a hero (0) from any other kind of character (1), beside the id in slot 2.
    kOrder.SetInt(3, pTarget->GetKind() == KIND_HERO ? 0 : 1);
    kOrder.SetInt(4, pTeleport->GetIndex());
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Mini-map: teleport on character %d", pTarget->GetCharacterId());
    pHero->SendOrder(kOrder);
    return true;
}
} // namespace Thalk
