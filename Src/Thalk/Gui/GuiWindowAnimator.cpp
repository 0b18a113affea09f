/*
 * Moves GUI windows and cycles their images, once per Update. In chain mode a callback moves the
 * first window and the others line up behind it; when the callback reports the end, the first
 * window goes to the back and the next one leads. In any other mode a single window is moved and
 * animated. Windows are added first, and a chain meant to run round is then closed with
 * LinkFirstToLast.
 */
#include "Thalk/Gui/GuiWindowAnimator.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"

#include <CEGUI/Window.h>

namespace Thalk
{
namespace
{
// With the step below, a correction covers at most 30 * 0.0005 = 0.015 of the screen width.
constexpr int kMaxFollowCorrections = 30;
constexpr float kFollowStep = 0.0005f;

// The pixel column of a position: the scale in pixels rounded, plus the offset.
float PixelOf(float fScreenWidth, float fScale, float fOffset)
{
    return static_cast<float>(static_cast<int>(fScreenWidth * fScale + 0.5f)) + fOffset;
}
} // namespace

CGuiWindowAnimator::CGuiWindowAnimator(int iMode, int iScreenWidth, int iScreenHeight)
    : m_iScreenWidth(iScreenWidth), m_iScreenHeight(iScreenHeight), m_eMode(iMode)
{
}

CGuiWindowAnimator::~CGuiWindowAnimator()
{
    ClearWindows();
}

void CGuiWindowAnimator::ClearWindows()
{
    m_vpAnimatedWindows.clear();
    m_pAnimatedWindow.reset();
}

// In chain mode windows can be added without limit; otherwise a second one is refused with false
// and the index is left unwritten.
bool CGuiWindowAnimator::AddWindow(CEGUI::Window* pWindow, int* piIndex)
{
    if (m_eMode == MODE_CHAIN)
    {
        auto pElement = std::make_unique<CGuiAnimatedWindow>(pWindow);
        // Must be read before the push, after which back() would be the new element itself.
        pElement->m_pLeader = m_vpAnimatedWindows.empty() ? nullptr : m_vpAnimatedWindows.back()->m_pWindow;
        m_vpAnimatedWindows.push_back(std::move(pElement));
        if (piIndex != nullptr)
        {
            *piIndex = static_cast<int>(m_vpAnimatedWindows.size()) - 1;
        }
        return true;
    }
    if (m_pAnimatedWindow)
    {
        return false;
    }
    m_pAnimatedWindow = std::make_unique<CGuiAnimatedWindow>(pWindow);
    if (piIndex != nullptr)
    {
        *piIndex = 0;
    }
    return true;
}

bool CGuiWindowAnimator::BindWindow(CEGUI::Window* pWindow)
{
    int iIndex = 0;
    return AddWindow(pWindow, &iIndex);
}

// Call after the last AddWindow: a window added later would not become the first one's leader.
// Without this link the first window has no leader, and Follow leaves it where it stopped.
void CGuiWindowAnimator::LinkFirstToLast()
{
    if (m_eMode == MODE_CHAIN && !m_vpAnimatedWindows.empty())
    {
        m_vpAnimatedWindows.front()->m_pLeader = m_vpAnimatedWindows.back()->m_pWindow;
    }
}

void CGuiWindowAnimator::SetMoveCallback(MoveCallback pfnMove, void* pObject)
{
    m_pfnMove = pfnMove;
    m_pMoveObject = pObject;
    // Setting a callback is also what switches movement on for Update.
    m_bMoveEnabled = true;
}

void CGuiWindowAnimator::SetImageAnimation(int iIndex, const std::string& sImagePrefix, float fFrameDuration,
                                           int iFrameCount)
{
    CGuiAnimatedWindow* pElement = nullptr;
    if (m_eMode == MODE_CHAIN)
    {
        // The index is the place in the chain at this moment, which changes as leads go to the
        // back. An index out of range is ignored.
        if (iIndex >= 0 && static_cast<size_t>(iIndex) < m_vpAnimatedWindows.size())
        {
            pElement = m_vpAnimatedWindows[static_cast<size_t>(iIndex)].get();
        }
    }
    else
    {
        pElement = m_pAnimatedWindow.get();
    }
    if (pElement == nullptr)
    {
        return;
    }
    pElement->m_bImageAnimated = true;
    pElement->m_fFrameElapsed = 0.0f;
    // Frames count from 1 and the image is not set here: with 3 frames, the first change shows
    // number 2, then 3, then 1.
    pElement->m_iFrame = 1;
    pElement->m_sImagePrefix = sImagePrefix;
    pElement->m_fFrameDuration = fFrameDuration;
    pElement->m_iFrameCount = iFrameCount;
}

void CGuiWindowAnimator::Update(const int* piElapsedMs)
{
    if (m_eMode == MODE_CHAIN)
    {
        UpdateChain(piElapsedMs);
        return;
    }
    if (!m_pAnimatedWindow)
    {
        return;
    }
    if (m_bMoveEnabled)
    {
        MoveLead(piElapsedMs, *m_pAnimatedWindow);
    }
    if (m_pAnimatedWindow->m_bImageAnimated)
    {
        AnimateImage(piElapsedMs, *m_pAnimatedWindow);
    }
}

void CGuiWindowAnimator::UpdateChain(const int* piElapsedMs)
{
    bool bLeadFinished = false;
    // Front to back, so that each window lines up with a leader already moved in this tick.
    for (size_t i = 0; i < m_vpAnimatedWindows.size(); ++i)
    {
        CGuiAnimatedWindow& element = *m_vpAnimatedWindows[i];
        if (m_bMoveEnabled)
        {
            if (i == 0)
            {
                bLeadFinished = MoveLead(piElapsedMs, element);
            }
            else
            {
                Follow(element);
            }
        }
        if (element.m_bImageAnimated)
        {
            AnimateImage(piElapsedMs, element);
        }
    }
    // Done after the loop, when the last window is in its final place. A, B, C becomes B, C, A.
    // The leader links stay valid: A still follows C, and B's link to A goes unused while B is in
    // front.
    if (bLeadFinished)
    {
        // The old lead goes behind the last window, whatever the callback made of its x.
        Follow(*m_vpAnimatedWindows.front());
        std::unique_ptr<CGuiAnimatedWindow> pLead = std::move(m_vpAnimatedWindows.front());
        m_vpAnimatedWindows.erase(m_vpAnimatedWindows.begin());
        m_vpAnimatedWindows.push_back(std::move(pLead));
    }
}

bool CGuiWindowAnimator::MoveLead(const int* piElapsedMs, CGuiAnimatedWindow& element)
{
    if (element.m_pWindow == nullptr)
    {
        return false;
    }
    const CEGUI::UVector2& position = element.m_pWindow->getPosition();
    float fX = position.d_x.d_scale;
    float fY = position.d_y.d_scale;
    bool bFinished = false;
    if (m_pfnMove != nullptr)
    {
        // A copy, so the callback cannot change the time the other windows are given.
        int iElapsed = *piElapsedMs;
        bFinished = m_pfnMove(m_pMoveObject, &iElapsed, &fX, &fY);
    }
    Sdk::GuiGuard("moving an animated window", [&]
                  { element.m_pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(fX, 0.0f), CEGUI::UDim(fY, 0.0f))); });
    return bFinished;
}

// Takes x from the leader and leaves y alone. On a screen 1000 wide, a leader at 0.1 with width
// 0.2 covers columns 100 to 299. The scale starts at 0.301, column 301, and steps of half a pixel
// bring it down to 299.
void CGuiWindowAnimator::Follow(CGuiAnimatedWindow& element) const
{
    if (element.m_pLeader == nullptr || element.m_pWindow == nullptr || m_iScreenWidth <= 0)
    {
        return;
    }
    const float fWidth = static_cast<float>(m_iScreenWidth);
    const CEGUI::UDim& leaderX = element.m_pLeader->getXPosition();
    const CEGUI::UDim& leaderWidth = element.m_pLeader->getWidth();
    float fScale = leaderX.d_scale + leaderWidth.d_scale + 1.0f / fWidth;
    const float fOffset = leaderX.d_offset + leaderWidth.d_offset;
    // The leader's last pixel column: the new window overlaps it by one pixel.
    const float fTarget = PixelOf(fWidth, leaderWidth.d_scale, leaderWidth.d_offset) +
                          PixelOf(fWidth, leaderX.d_scale, leaderX.d_offset) - 1.0f;
    // The limit ends the search when no step lands exactly on the target column.
    for (int i = 0; i < kMaxFollowCorrections; ++i)
    {
        const float fPixel = PixelOf(fWidth, fScale, fOffset);
        if (fPixel == fTarget)
        {
            break;
        }
        fScale += fPixel < fTarget ? kFollowStep : -kFollowStep;
    }
    Sdk::GuiGuard("placing an animated window", [&] { element.m_pWindow->setXPosition(CEGUI::UDim(fScale, fOffset)); });
}

void CGuiWindowAnimator::AnimateImage(const int* piElapsedMs, CGuiAnimatedWindow& element)
{
    // With a period of 100 and ticks of 16, the seventh call reaches 112 and changes the frame.
    element.m_fFrameElapsed += static_cast<float>(*piElapsedMs);
    if (element.m_fFrameElapsed < element.m_fFrameDuration)
    {
        return;
    }
    // Time beyond the period is dropped, not carried over.
    element.m_fFrameElapsed = 0.0f;
    if (++element.m_iFrame > element.m_iFrameCount)
    {
        element.m_iFrame = 1;
    }
    if (element.m_pWindow != nullptr)
    {
        Sdk::SetGuiProperty(*element.m_pWindow, "Image", element.m_sImagePrefix + std::to_string(element.m_iFrame));
    }
}

// Chain windows come in their present order, so a lead that has gone to the back is listed last.
std::vector<CEGUI::Window*> CGuiWindowAnimator::GetWindows() const
{
    std::vector<CEGUI::Window*> vWindows;
    if (m_pAnimatedWindow)
    {
        vWindows.push_back(m_pAnimatedWindow->m_pWindow);
    }
    for (const auto& pElement : m_vpAnimatedWindows)
    {
        vWindows.push_back(pElement->m_pWindow);
    }
    return vWindows;
}
} // namespace Thalk
