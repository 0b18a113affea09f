// The HUD's own account of its windows, for the logs of the test runs: the
// tree at the load, after the init and at the release (a second match
// reuses the same layout tree, so a window the first HUD made and did not
// destroy would still hang in it), and what a screenshot shows of the HUD.
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiDamage.h"
#include "Thalk/Gui/Match/GuiHudWindows.h"
#include "Thalk/Gui/Match/GuiLifeBar.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiMiniMap.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Thalk
{
namespace
{
// Walks depth first, a parent ahead of its children, so the first entry is the window passed in.
// Repeated names stay in the list as separate entries, which is what lets LogTreeWindows set the
// total against the distinct names.
void ListTree(const CEGUI::Window& kWindow, std::vector<std::string>& vstrPaths)
{
    vstrPaths.push_back(HudWindows::KitName(&kWindow));
    for (std::size_t i = 0; i < kWindow.getChildCount(); ++i)
        ListTree(*kWindow.getChildAtIdx(i), vstrPaths);
}

// The last two numbers are a width and a height, not a far corner: a window from (10, 20) to (110,
// 50) reads "at 10.0 20.0 100.0 30.0". The rectangle is the unclipped one, so a window that sticks
// out of its parent is written with its full size.
std::string Place(const CEGUI::Window& kWindow)
{
    const CEGUI::Rectf kRect = kWindow.getUnclippedOuterRect().get();
    return Sdk::Format("at %.1f %.1f %.1f %.1f", static_cast<double>(kRect.d_min.d_x),
                       static_cast<double>(kRect.d_min.d_y), static_cast<double>(kRect.getWidth()),
                       static_cast<double>(kRect.getHeight()));
}

void WriteBars(const CEGUI::Window& kWindow, Sdk::CLog* pLog)
{
    // Effective visibility takes the ancestors into account, so no child of a hidden window can be
    // on screen and the whole branch can be left out.
    if (!kWindow.isEffectiveVisible())
        return;
    if (const auto* pBar = dynamic_cast<const CEGUI::ProgressBar*>(&kWindow))
    {
        // CEGUI throws on reading a property the window does not have, hence the test first; such
        // a bar is written with an empty colour. The std::string copies the characters before the
        // temporary CEGUI string ends with the statement.
        const std::string strColour =
            pBar->isPropertyPresent("FriendlyColor") ? pBar->getProperty("FriendlyColor").c_str() : "";
        Sdk::CLog::Printf(pLog, "Screenshot bar %s %s progress %.4f colour %s", HudWindows::KitName(pBar).c_str(),
                          Place(*pBar).c_str(), static_cast<double>(pBar->getProgress()), strColour.c_str());
    }
    for (std::size_t i = 0; i < kWindow.getChildCount(); ++i)
        WriteBars(*kWindow.getChildAtIdx(i), pLog);
}
} // namespace

std::vector<std::string> CGuiMatch::ListTreeWindows() const
{
    std::vector<std::string> vstrPaths;
    // Without a root the list is simply empty, so the two log methods below need no test of their
    // own.
    if (m_pRoot != nullptr)
        Sdk::GuiGuard("listing the HUD's windows", [&] { ListTree(*m_pRoot, vstrPaths); });
    return vstrPaths;
}

void CGuiMatch::LogTreeWindows(const char* szWhen) const
{
    const std::vector<std::string> vstrPaths = ListTreeWindows();
    // The set folds equal names together: 120 windows with 118 names mean that two entries repeat
    // a name listed before.
    const std::set<std::string> kNames(vstrPaths.begin(), vstrPaths.end());
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD windows %s: %u, %u names", szWhen,
                      static_cast<unsigned>(vstrPaths.size()), static_cast<unsigned>(kNames.size()));
}

void CGuiMatch::LogWindowsLeftBehind() const
{
    // Compared by name against the list kept in m_vstrLoadedWindows; while that is empty, each
    // window still in the tree is written as left behind.
    const std::set<std::string> kLoaded(m_vstrLoadedWindows.begin(), m_vstrLoadedWindows.end());
    for (const std::string& strPath : ListTreeWindows())
        if (kLoaded.count(strPath) == 0)
            Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Match HUD window left behind: %s", strPath.c_str());
}

void CGuiMatch::WriteShownWindows(Sdk::CLog* pLog) const
{
    if (m_pRoot == nullptr)
        return;
    Sdk::GuiGuard(
        "writing the HUD's shown windows",
        [&]
        {
            // The alert's message, the visible time and the team boxes'
            // names, as they read.
            std::vector<std::pair<CEGUI::Window*, CEGUI::Window*>> vkTexts = {
                {m_pAlert, GuiData::GetWindow("Match/Alert/Message")},
                {GuiData::GetWindow("Match/BackgroundMenu/TimeElapsed"), nullptr}};
            for (int iBox = 1; iBox <= 4; ++iBox)
                vkTexts.emplace_back(GuiData::GetWindow("Match/TeamBox/Player" + std::to_string(iBox) + "/Name"),
                                     nullptr);
            // The first window of a pair gives the visibility, place and alpha, the second the
            // text; a null second means that the first one's own text is read.
            for (const auto& [pShown, pText] : vkTexts)
                if (pShown != nullptr && pShown->isEffectiveVisible())
                    Sdk::CLog::Printf(pLog, "Screenshot window %s %s alpha %.3f text %s",
                                      HudWindows::KitName(pShown).c_str(), Place(*pShown).c_str(),
                                      static_cast<double>(pShown->getEffectiveAlpha()),
                                      GuiData::GetText(pText != nullptr ? pText : pShown).c_str());
            // Where the mini-map draws: no plate nor marker shows there.
            if (m_pMiniMap)
            {
                // GetShownArea gives an empty rectangle at the origin while the map is not drawn,
                // so four zeros here mean that no map covers the HUD.
                const CEGUI::Rectf kMap = m_pMiniMap->GetShownArea();
                Sdk::CLog::Printf(pLog, "Screenshot mini-map shown at %.1f %.1f %.1f %.1f",
                                  static_cast<double>(kMap.left()), static_cast<double>(kMap.top()),
                                  static_cast<double>(kMap.getWidth()), static_cast<double>(kMap.getHeight()));
            }
            WriteBars(*m_pRoot, pLog);
            for (const auto& pBar : m_vpActiveLifeBars)
                if (const CCharacter* pCharacter = pBar->GetCharacter();
                    pCharacter != nullptr && pBar->GetContainer() != nullptr)
                {
                    // The plate is a window of its own and may be missing or hidden while the
                    // bar's container exists; both cases read "hidden".
                    const CEGUI::Window* pPlate = pBar->GetPlate() != nullptr ? pBar->GetPlate()->GetFrame() : nullptr;
                    Sdk::CLog::Printf(pLog, "Screenshot life bar %s over %s (%d) %s, plate %s",
                                      HudWindows::KitName(pBar->GetContainer()).c_str(), pCharacter->GetName().c_str(),
                                      pCharacter->GetCharacterId(), Place(*pBar->GetContainer()).c_str(),
                                      pPlate != nullptr && pPlate->isEffectiveVisible() ? Place(*pPlate).c_str()
                                                                                        : "hidden");
                }
            for (const auto& pMarker : m_vpDamageMarkers)
                for (const CEGUI::Window* pWindow : {pMarker->GetMainWindow(), pMarker->GetSecondWindow()})
                    if (pWindow != nullptr && pWindow->isEffectiveVisible())
                    {
                        // A marker can show two windows at once and each gets its own line; one
                        // without a character reads as "nobody" with the id -1.
                        const CCharacter* pCharacter = pMarker->GetCharacter();
                        Sdk::CLog::Printf(pLog, "Screenshot damage marker over %s (%d) %s text %s",
                                          pCharacter != nullptr ? pCharacter->GetName().c_str() : "nobody",
                                          pCharacter != nullptr ? pCharacter->GetCharacterId() : -1,
                                          Place(*pWindow).c_str(), GuiData::GetText(pWindow).c_str());
                    }
        });
}
} // namespace Thalk
