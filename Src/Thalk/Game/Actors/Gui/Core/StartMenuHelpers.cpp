/*
 * Helpers the menus call on CEGUI windows: sliding a pair of them, finding which one is active or
 * holds the mouse, cleaning up text, and changing windows by name. They keep no state between
 * calls; the caller owns the slide flags and passes them in again until they clear. Windows that
 * GuiData::GetWindow looks up are tested for null before use.
 */
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"

#include "Sdk/Common/Format.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
// One window's move towards its target; false once it stopped there.
bool SlideOne(CEGUI::Window* pWindow, float fTarget, float fDelta, bool bHorizontal, bool bGrowing)
{
    CEGUI::UVector2 vPosition = pWindow->getPosition();
    // A reference into the local copy, so the move takes effect only through setPosition below.
    CEGUI::UDim& kAxis = bHorizontal ? vPosition.d_x : vPosition.d_y;
    float fValue = kAxis.d_scale + (bGrowing ? fDelta : -fDelta);
    const bool bArrived = bGrowing ? fValue >= fTarget : fValue <= fTarget;
    // A step that would overshoot lands exactly on the target: 0.95 plus 0.1 with target 1.0 ends
    // at 1.0.
    if (bArrived)
        fValue = fTarget;
    kAxis = CEGUI::UDim(fValue, 0.0f);
    pWindow->setPosition(vPosition);
    return !bArrived;
}

void TrimEnd(std::string& strText, char c)
{
    while (!strText.empty() && strText.back() == c)
        strText.pop_back();
}

void TrimStart(std::string& strText, char c)
{
    std::size_t uiFirst = 0;
    while (uiFirst < strText.size() && strText[uiFirst] == c)
        ++uiFirst;
    strText.erase(0, uiFirst);
}
} // namespace

void SlideWindow(bool& bIn, bool& bOut, CEGUI::Window* pIn, CEGUI::Window* pOut, float fInTarget, float fOutTarget,
                 int iDt, float fSpeed, bool bHorizontal)
{
    // The speed is in parent sizes per second and the time in milliseconds: speed 0.5 over 16 ms
    // moves 0.008.
    const float fDelta = fSpeed * static_cast<float>(iDt) * 0.001f;
    // The in-window can only grow and the out-window only shrink; one that starts past its target
    // jumps onto it in the first step. A flag whose window is null stays set.
    if (bIn && pIn != nullptr)
        bIn = SlideOne(pIn, fInTarget, fDelta, bHorizontal, true);
    if (bOut && pOut != nullptr)
        bOut = SlideOne(pOut, fOutTarget, fDelta, bHorizontal, false);
}

CEGUI::Window* GetOtherActiveLayout(std::initializer_list<const char*> lOwnRoots)
{
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    CEGUI::Window* pRoot = pSystem ? pSystem->getDefaultGUIContext().getRootWindow() : nullptr;
    CEGUI::Window* pActive = pRoot ? pRoot->getActiveChild() : nullptr;
    // The active child can lie deep inside a layout, so climb until the window is a direct child
    // of the root.
    while (pActive != nullptr && pActive->getParent() != nullptr && pActive->getParent() != pRoot)
        pActive = pActive->getParent();
    if (pActive == nullptr || pActive == pRoot || !pActive->isEffectiveVisible())
        return nullptr;
    for (const char* szRoot : lOwnRoots)
        if (pActive->getName() == szRoot)
            return nullptr;
    return pActive;
}

bool IsGameMessageBoxShown()
{
    CEGUI::System* pSystem = CEGUI::System::getSingletonPtr();
    CEGUI::Window* pRoot = pSystem ? pSystem->getDefaultGUIContext().getRootWindow() : nullptr;
    for (std::size_t i = 0; pRoot != nullptr && i < pRoot->getChildCount(); ++i)
    {
        const CEGUI::Window* pChild = pRoot->getChildAtIdx(i);
        // Only direct children of the root are looked at, and the first six characters of the name
        // decide.
        if (pChild->isVisible() && pChild->getName().compare(0, 6, "MsgBox") == 0)
            return true;
    }
    return false;
}

void TrimGuiString(std::string& strText)
{
    // Each character gets one pass, so the order shows: "a " followed by a tab loses the tab but
    // keeps the space.
    for (const char c : {' ', '\t', '\n'})
        TrimEnd(strText, c);
    for (const char c : {' ', '\t', '\n'})
        TrimStart(strText, c);
}

void UpdatePager(const std::string& strPath, int iPage, int iCount)
{
    // Pages count from 1, so "1 / 1" hides both arrows.
    if (CEGUI::Window* pRight = GuiData::GetWindow(strPath + "/Right"))
        pRight->setVisible(iPage != iCount);
    if (CEGUI::Window* pLeft = GuiData::GetWindow(strPath + "/Left"))
        pLeft->setVisible(iPage != 1);
    GuiData::SetTextByName(strPath + "/Page", Sdk::Format("%d / %d", iPage, iCount));
}

void SetVisibleIfPresent(const std::string& strName, bool bVisible)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(strName))
        pWindow->setVisible(bVisible);
}

void SetLocalizedTextIfPresent(const std::string& strName, const char* szLabel)
{
    if (CEGUI::Window* pWindow = GuiData::GetWindow(strName))
        pWindow->setText(GuiData::GetLocalizedText(szLabel));
}

void SetNormalCursor()
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(0);
}

CEGUI::Window* CreateMenuWindow(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a menu window",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

void KeepGuiCharacters(CEGUI::Window* pWindow, bool (*pfnKeep)(std::uint32_t))
{
    if (pWindow == nullptr || pfnKeep == nullptr)
        return;
    const CEGUI::String& strText = pWindow->getText();
    CEGUI::String strKept;
    for (CEGUI::String::size_type i = 0; i < strText.size(); ++i)
        if (pfnKeep(strText[i]))
            strKept += strText[i];
    // Setting the text raises another text change; this return ends that second round, where
    // nothing is left to remove.
    if (strKept.size() == strText.size())
        return;
    auto* pEdit = dynamic_cast<CEGUI::Editbox*>(pWindow);
    // Read before setText, which can move the caret, and limited afterwards to the shorter text:
    // caret 3 in "ab1" becomes 2 once the digit is refused.
    const std::size_t uiCaret = pEdit ? pEdit->getCaretIndex() : 0;
    pWindow->setText(strKept);
    if (pEdit)
        pEdit->setCaretIndex(std::min(uiCaret, strKept.size()));
}
} // namespace Thalk

namespace Thalk
{
void ReleaseCaptureWithin(const char* szRoot)
{
    CEGUI::Window* pRoot = GuiData::GetWindow(szRoot);
    if (pRoot == nullptr)
        return;
    CEGUI::Window* pCapture = pRoot->getGUIContext().getInputCaptureWindow();
    // The root is compared separately because a window is not its own ancestor. A capture held by
    // another layout is left alone.
    if (pCapture != nullptr && (pCapture == pRoot || pCapture->isAncestor(pRoot)))
        pCapture->releaseInput();
}
} // namespace Thalk
