/*
 * Gives the HUD's code its common window operations: setting and reading pictures, finding windows
 * by path, switching input contexts and ordering siblings. Most of them accept a null window and
 * then do nothing, so callers can pass on a lookup's result untested. The ordering helpers share
 * one routine that moves a window only if its place is wrong, and the lasting watch on a window's
 * place depends on that.
 */
#include "Thalk/Gui/Match/GuiHudWindows.h"

#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiNames.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <set>
#include <string>

namespace Thalk::HudWindows
{
namespace
{
// The user string's name; its value is set to "true".
constexpr const char* HUD_MARK = "HudWindow";

// The images found missing: each is logged once, not at every refresh that asks for it.
std::set<std::string>& MissingImages()
{
    // Made at the first use and kept until the program ends, so a missing image is not reported
    // again in a later match either.
    static std::set<std::string> s_kMissing;
    return s_kMissing;
}
} // namespace

void SetImage(CEGUI::Window* pWindow, const std::string& strImage)
{
    if (pWindow == nullptr)
        return;
    const std::string strName = Sdk::ToGuiImageName(strImage);
    // An empty name skips the lookup and goes on to clear the picture. An unknown one leaves the
    // window's present picture alone.
    if (!strName.empty() && !CEGUI::ImageManager::getSingleton().isDefined(Sdk::GuiUtf8ToCegui(strName)))
    {
        // insert tells whether the name is new, which makes the test and the record one step.
        if (MissingImages().insert(strName).second)
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "The HUD has no image \"%s\"", strImage.c_str());
        return;
    }
    Sdk::GuiGuard("showing a button picture", [&] { pWindow->setProperty("Image", Sdk::GuiUtf8ToCegui(strName)); });
}

std::string GetImage(const CEGUI::Window* pWindow)
{
    std::string strImage;
    if (pWindow != nullptr)
        Sdk::GuiGuard("reading a button picture", [&] { strImage = pWindow->getProperty("Image").c_str(); });
    return strImage;
}

void Mark(CEGUI::Window* pWindow)
{
    if (pWindow != nullptr)
        Sdk::GuiGuard("marking a HUD window", [&] { pWindow->setUserString(HUD_MARK, "true"); });
}

// Cuts the topmost parent's name and the slash after it: "Root/InGameMenu/Back" loses 4 + 1
// characters and gives "InGameMenu/Back". A window without a parent keeps its whole path. The
// window must not be null.
std::string KitName(const CEGUI::Window* pWindow)
{
    std::string strPath = pWindow->getNamePath().c_str();
    const CEGUI::Window* pTop = pWindow;
    while (pTop->getParent() != nullptr)
        pTop = pTop->getParent();
    if (pTop != pWindow)
        strPath.erase(0, std::string(pTop->getName().c_str()).size() + 1);
    return strPath;
}

void SetContext(const char* szName, bool bOn)
{
    if (CGameActorsHost* pHost = GetGameActorsHost())
    {
        if (bOn)
            pHost->ActivateInputContext(szName);
        else
            pHost->DeactivateInputContext(szName);
    }
}

CEGUI::Window* Child(CEGUI::Window* pParent, const std::string& strPath)
{
    // The lookup starts from the top, so the parent's path is put before the relative one.
    return pParent != nullptr ? GuiData::GetWindow(KitName(pParent) + "/" + strPath) : nullptr;
}

namespace
{
// The sibling drawn last (bFront) or first among those that are not always on top.
const CEGUI::Window* OuterSibling(const CEGUI::Window& kParent, const CEGUI::Window* pWindow, bool bFront)
{
    const CEGUI::Window* pOuter = nullptr;
    for (std::size_t i = 0; i < kParent.getChildCount(); ++i)
    {
        const CEGUI::Window* pSibling = kParent.getChildAtIdx(i);
        // The first candidate is taken as it is, and each later one replaces it if it lies further
        // out in the wanted direction. Null means there is no sibling to compare with.
        if (pSibling != pWindow && !pSibling->isAlwaysOnTop() &&
            (pOuter == nullptr || pSibling->isInFront(*pOuter) == bFront))
            pOuter = pSibling;
    }
    return pOuter;
}

// Moves the window in front of (bFront) or behind its outermost sibling.
void MoveAmongSiblings(CEGUI::Window* pWindow, bool bFront)
{
    CEGUI::Window* pParent = pWindow != nullptr ? pWindow->getParent() : nullptr;
    if (pParent == nullptr)
        return;
    Sdk::GuiGuard("moving a HUD window among its siblings",
                  [&]
                  {
                      const CEGUI::Window* pOuter = OuterSibling(*pParent, pWindow, bFront);
                      // A window already in its place is not moved, so no further order event
                      // arises. KeepAtBack needs this: its handler sinks the window in answer to
                      // that very event and would otherwise set itself off again.
                      if (pOuter == nullptr || pOuter->isInFront(*pWindow) != bFront)
                          return;
                      if (bFront)
                          pWindow->moveInFront(pOuter);
                      else
                          pWindow->moveBehind(pOuter);
                  });
}
} // namespace

void RaiseAmongSiblings(CEGUI::Window* pWindow)
{
    MoveAmongSiblings(pWindow, true);
}

void SinkAmongSiblings(CEGUI::Window* pWindow)
{
    MoveAmongSiblings(pWindow, false);
}

CEGUI::Event::Connection KeepAtBack(CEGUI::Window* pWindow)
{
    CEGUI::Event::Connection kConnection;
    if (pWindow == nullptr)
        return kConnection;
    // The first sink comes before the subscription, so it does not call the handler.
    SinkAmongSiblings(pWindow);
    // CEGUI tells every sibling of a window whose place changed; the sink
    // moves nothing once the window is at the back, so its own change ends there.
    Sdk::GuiGuard("watching a HUD window's place",
                  [&]
                  {
                      kConnection = pWindow->subscribeEvent(CEGUI::Window::EventZOrderChanged,
                                                            CEGUI::Event::Subscriber(
                                                                [pWindow](const CEGUI::EventArgs&)
                                                                {
                                                                    SinkAmongSiblings(pWindow);
                                                                    // False leaves the event unhandled as far as CEGUI
                                                                    // is concerned; this handler only watches.
                                                                    return false;
                                                                }));
                  });
    return kConnection;
}
} // namespace Thalk::HudWindows
