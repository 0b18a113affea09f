/*
 * Picks an item to advertise in the shop and slides a window in and out to show it. Choose draws a
 * weapon, a custo or a consumable from the lists it is given and returns it with a caption and
 * item kind. CScrollingBox is moved by Update, which reads the phase from the window's position
 * alone: waiting on the right, sliding in, resting, sliding out to the left. Restart closes the
 * cycle and calls the owner's callback.
 */
#include "Thalk/Game/Actors/Gui/ShopAdvert.h"

#include <CEGUI/Window.h>

#include <algorithm>

namespace Thalk
{
namespace ShopAdvert
{
namespace
{
constexpr std::uint32_t RANDOM_RANGE = 2147483647u;

// The list must not be empty, as its size is the divisor. The result refers into the list, so it
// has to be copied while the list lives.
template <class T> const T& Draw(const std::vector<T>& vItems, const CRandom& random)
{
    return vItems[random() % vItems.size()];
}
} // namespace

bool IsRetired(const Equipable& kItem)
{
    return kItem.name().find("_old") != std::string::npos;
}

SChoice Choose(const std::vector<Equipable>& vWeapons, const std::vector<Equipable>& vCustos,
               const CGroups& vConsumables, const CRandom& random)
{
    SChoice kChoice;
    const std::uint32_t r = random() % RANDOM_RANGE;
    // The cast relies on the kinds having the values 1 to 3: r = 7 gives 7 % 3 + 1 = 2. With one
    // of the two lists empty, an even r takes the filled list and an odd r a consumable.
    if (!vWeapons.empty() && !vCustos.empty())
        kChoice.eKind = static_cast<EKind>(r % 3 + 1);
    else if (!vWeapons.empty())
        kChoice.eKind = r % 2 == 0 ? WEAPON : CONSUMABLE;
    else if (!vCustos.empty())
        kChoice.eKind = r % 2 == 0 ? CUSTO : CONSUMABLE;
    else
        kChoice.eKind = CONSUMABLE;
    if (kChoice.eKind == WEAPON)
    {
        kChoice.kItem.CopyFrom(Draw(vWeapons, random));
        kChoice.szCaption = "PUB_CUSTO";
        kChoice.iItemKind = 2;
        return kChoice;
    }
    if (kChoice.eKind == CUSTO)
    {
        kChoice.kItem.CopyFrom(Draw(vCustos, random));
        kChoice.szCaption = "PUB_CUSTO";
        kChoice.iItemKind = kChoice.kItem.category() == "Body" ? 4 : 3;
        return kChoice;
    }
    // A group is drawn among those that still sell something, then an
    // unretired entry of it: the draw always ends.
    CGroups vSelling;
    for (const auto& [strCategory, vItems] : vConsumables)
    {
        std::vector<Equipable> vSold;
        for (const Equipable& kItem : vItems)
            if (!IsRetired(kItem))
                vSold.push_back(kItem);
        if (!vSold.empty())
            vSelling.emplace_back(strCategory, std::move(vSold));
    }
    // A fresh choice is returned, so the kind already set above does not reach the caller without
    // an item.
    if (vSelling.empty())
        return SChoice();
    // The inner draw takes the group, the outer one its entry, so groups weigh the same whatever
    // their size: beside a group of nine, the entry of a group of one comes up about half the
    // time.
    kChoice.kItem.CopyFrom(Draw(Draw(vSelling, random).second, random));
    kChoice.szCaption = "PUB_CONSOMMABLE";
    kChoice.iItemKind = 0;
    return kChoice;
}

CScrollingBox::CScrollingBox(CEGUI::Window* pWindow, float fSpeed, float fPause, float fDelay, bool bStartAtOnce,
                             CCycleEnd onCycleEnd)
    : m_pWindow(pWindow), m_fSpeed(fSpeed), m_fPause(fPause), m_fPauseTimer(fPause), m_fDelay(fDelay),
      m_fDelayTimer(bStartAtOnce ? 0.0f : fDelay), m_onCycleEnd(std::move(onCycleEnd))
{
    if (m_pWindow == nullptr)
        return;
    const CEGUI::UDim kX = m_pWindow->getXPosition();
    const CEGUI::Window* pParent = m_pWindow->getParent();
    // The rest position is kept in pixels: a scale of 0.25 in a parent 800 pixels wide gives 200.
    m_fRest = kX.d_scale == 0.0f || pParent == nullptr ? kX.d_offset : kX.d_scale * pParent->getPixelSize().d_width;
    m_fPosition = m_fRest + Width();
    Place();
    m_pWindow->setVisible(false);
}

float CScrollingBox::Width() const
{
    return m_pWindow != nullptr ? m_pWindow->getPixelSize().d_width : 0.0f;
}

void CScrollingBox::Place()
{
    m_pWindow->setXPosition(CEGUI::UDim(0.0f, m_fPosition));
}

// With a rest of 100, a width of 200 and steps of 40, the box goes 300, 260, 220, 180, 140, 100,
// pauses, then runs on until it is below -100. The clamp to the rest position while sliding in is
// what lets the exact float comparison find the pause.
void CScrollingBox::Update(std::int32_t iDtMs)
{
    if (m_pWindow == nullptr)
        return;
    const float fDt = static_cast<float>(iDtMs) * 0.001f;
    const float fStep = m_fSpeed * fDt;
    const float fWidth = Width();
    if (m_fPosition >= m_fRest + fWidth)
    {
        if (m_fDelayTimer > 0.0f)
        {
            m_fDelayTimer -= fDt;
            return;
        }
        m_fPosition -= fStep;
        // Reloaded for the next cycle, so starting at once skips the first delay only.
        m_fDelayTimer = m_fDelay;
        m_pWindow->setVisible(true);
    }
    else if (m_fPosition > m_fRest)
        m_fPosition = std::max(m_fRest, m_fPosition - fStep);
    else if (m_fPosition == m_fRest)
    {
        if (m_fPauseTimer > 0.0f)
        {
            m_fPauseTimer -= fDt;
            return;
        }
        m_fPosition -= fStep;
        m_fPauseTimer = m_fPause;
    }
    else
    {
        m_fPosition -= fStep;
        if (m_fPosition < m_fRest - fWidth)
        {
            Restart();
            return;
        }
    }
    Place();
}

void CScrollingBox::Restart()
{
    if (m_pWindow == nullptr)
        return;
    m_fPosition = m_fRest + Width();
    Place();
    m_pWindow->setVisible(false);
    // Called last, when the window is already hidden and back at its start.
    if (m_onCycleEnd)
        m_onCycleEnd();
}

// The cycle's own position is left alone, so the next Update that places the window moves it on
// from there.
void CScrollingBox::PutBack()
{
    if (m_pWindow != nullptr)
        m_pWindow->setXPosition(CEGUI::UDim(0.0f, m_fRest));
}
} // namespace ShopAdvert
} // namespace Thalk
