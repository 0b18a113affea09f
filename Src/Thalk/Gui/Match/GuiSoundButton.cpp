/*
 * Draws a marker on an ellipse near the edge of its parent window, turned toward a given angle,
 * and keeps it hidden while its target is on screen. The constructor builds a root image with a
 * chest and an icon inside it; later calls only move, resize, show or re-image these three. Show
 * hides the chest each time, so SetChestShown(true) has to follow it in the same frame.
 */
#include "Thalk/Gui/Match/GuiSoundButton.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"

#include <CEGUI/CEGUI.h>

#include <cmath>

namespace Thalk
{
namespace
{
constexpr float PI = 3.14159265f;

// Sizes and positions use just the relative part of UDim, so a child scales with its root. One
// value serves both axes: the icon's 0.225 + 0.55 + 0.225 makes 1, which centres it.
CEGUI::Window* MakeMarkerWindow(const std::string& strName, float fAt, float fSize)
{
    CEGUI::Window* pWindow =
        CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticImage", Sdk::GuiUtf8ToCegui(strName));
    pWindow->setProperty("FrameEnabled", "false");
    pWindow->setProperty("BackgroundEnabled", "false");
    pWindow->setRiseOnClickEnabled(false);
    pWindow->setEnabled(false);
    pWindow->setMousePassThroughEnabled(true);
    pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(fAt, 0.0f), CEGUI::UDim(fAt, 0.0f)));
    pWindow->setSize(CEGUI::USize(CEGUI::UDim(fSize, 0.0f), CEGUI::UDim(fSize, 0.0f)));
    return pWindow;
}
} // namespace

CGuiSoundButton::CGuiSoundButton(CEGUI::Window* pParent, const std::string& strName)
{
    if (pParent == nullptr)
        return;
    Sdk::GuiGuard("making an event marker",
                  [&]
                  {
                      m_pRoot = MakeMarkerWindow(strName, 0.0f, 0.05f);
                      HudWindows::SetImage(m_pRoot, "Marrak/Picto_Normal");
                      m_pChest = MakeMarkerWindow("AnimChest", 0.125f, 0.75f);
                      m_pChest->setVisible(false);
                      m_pIcon = MakeMarkerWindow("Identity", 0.225f, 0.55f);
                      m_pRoot->addChild(m_pChest);
                      m_pRoot->addChild(m_pIcon);
                      m_pRoot->setVisible(false);
                      pParent->addChild(m_pRoot);
                  });
}

CGuiSoundButton::~CGuiSoundButton()
{
    // The root's destruction takes its children with it.
    if (m_pRoot != nullptr)
        GuiData::DestroyWindow(m_pRoot);
}

void CGuiSoundButton::GetEllipsePoint(float fAngle, float& fX, float& fY)
{
    // Window y grows downward, hence the minus: angle 0 gives (0.97, 0.5) on the right, PI / 2
    // gives (0.5, 0.075) at the top.
    fX = 0.5f + std::cos(fAngle) * 0.47f;
    fY = 0.5f - std::sin(fAngle) * 0.425f;
}

void CGuiSoundButton::SetChestShown(bool bShown)
{
    if (m_pChest != nullptr)
        m_pChest->setVisible(bShown);
}

void CGuiSoundButton::AdvanceChest(std::uint32_t uiElapsedMs)
{
    m_uiChestMs += uiElapsedMs;
    if (m_uiChestMs < CHEST_FRAME_MS)
        return;
    // Time left over is dropped: a call with 200 ms moves on one picture, not two. The numbers run
    // from 1 to 6, since 6 % 6 + 1 is 1 again.
    m_uiChestMs = 0;
    m_iChestFrame = m_iChestFrame % CHEST_FRAMES + 1;
    HudWindows::SetImage(m_pChest, "Marrak/anim_treasure_" + std::to_string(m_iChestFrame));
}

void CGuiSoundButton::Hide()
{
    if (m_pRoot != nullptr)
        m_pRoot->setVisible(false);
}

bool CGuiSoundButton::Show(float fAngle, float fSize, bool bOnScreen, const std::string& strIcon)
{
    if (m_pRoot == nullptr)
        return false;
    // Set last in the guarded block, so true means that the window calls before it went through.
    bool bShown = false;
    Sdk::GuiGuard("showing an event marker",
                  [&]
                  {
                      m_pChest->setVisible(false);
                      if (HudWindows::GetImage(m_pIcon) != Sdk::GuiUtf8ToCegui(strIcon).c_str())
                          HudWindows::SetImage(m_pIcon, strIcon);
                      m_pIcon->setVisible(true);
                      GetEllipsePoint(fAngle, m_fX, m_fY);
                      // PI / 2, straight up, leaves the icon as drawn; 0, to the right, turns it
                      // by PI / 2.
                      GuiData::SetRotation(m_pIcon, PI / 2.0f - fAngle);
                      // Square on a 4:3 screen, its centre on the ellipse.
                      const float fHeight = 1.33f * fSize;
                      m_pRoot->setSize(CEGUI::USize(CEGUI::UDim(fSize, 0.0f), CEGUI::UDim(fHeight, 0.0f)));
                      // For angle 0 and size 0.06 the height is 0.0798 and the top left corner
                      // (0.94, 0.4601).
                      m_pRoot->setPosition(CEGUI::UVector2(CEGUI::UDim(m_fX - fSize * 0.5f, 0.0f),
                                                           CEGUI::UDim(m_fY - fHeight * 0.5f, 0.0f)));
                      m_pRoot->setVisible(!bOnScreen);
                      bShown = !bOnScreen;
                  });
    return bShown;
}
} // namespace Thalk
