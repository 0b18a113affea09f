/*
 * Keeps the debug text pages up to date and sends the chosen one to the console. Update runs two
 * timers: one rereads the network and rewrites the current page, the other passes that page's
 * lines to the display. The pages live in a fixed array, m_vpPages holds pointers into it, and the
 * current index counts positions in that list. When the network cannot be read, the page keeps its
 * previous text; when there is no display, the index still changes but nothing is drawn.
 */
#include "Thalk/Game/Actors/Debug/DebugInfos.h"

#include "Thalk/Game/Actors/Debug/DebugActorHost.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include <algorithm>
#include <string>

namespace Thalk
{
namespace
{
const char* TrueFalse(bool bValue)
{
    return bValue ? "True" : "False";
}
} // namespace

CDebugInfos::CDebugInfos(FindDisplay findDisplay, ReadNetwork readNetwork)
    : m_findDisplay(std::move(findDisplay)), m_readNetwork(std::move(readNetwork))
{
    AddPages();
}

CDebugInfos::~CDebugInfos()
{
    // Goes from the last page to the first, so each erase takes the end of the list and shifts
    // nothing. The unsigned index is tested before it is decremented, which ends the loop cleanly
    // at 0.
    for (std::size_t ui = PAGE_COUNT; ui-- > 0;)
    {
        RemovePage(&m_aPages[ui]);
    }
}

void CDebugInfos::AddPages()
{
    for (CBoundedTextList& kPage : m_aPages)
    {
        // Removing the page first keeps it from being listed twice if this runs again. The stored
        // pointers stay valid because the array is a member and the class cannot be copied.
        RemovePage(&kPage);
        m_vpPages.push_back(&kPage);
    }
}

void CDebugInfos::RemovePage(CBoundedTextList* pPage)
{
    const auto it = std::find(m_vpPages.begin(), m_vpPages.end(), pPage);
    if (it != m_vpPages.end())
    {
        m_vpPages.erase(it);
    }
    // An index that fell off the end returns to the first page. NO_PAGE is -1 and so never meets
    // this test, which means that having no page selected survives a removal.
    if (m_iCurrentPage >= static_cast<int>(m_vpPages.size()))
    {
        m_iCurrentPage = 0;
    }
}

CBoundedTextList* CDebugInfos::GetCurrentPage()
{
    if (m_iCurrentPage == NO_PAGE || m_iCurrentPage >= static_cast<int>(m_vpPages.size()))
    {
        return nullptr;
    }
    return m_vpPages[static_cast<std::size_t>(m_iCurrentPage)];
}

void CDebugInfos::SetCurrentPage(int iIndex)
{
    // The old index is kept because only the change between no page and some page touches the
    // console at once. A step from one page to another waits for the next display tick in Update.
    const int iOld = m_iCurrentPage;
    m_iCurrentPage = m_vpPages.empty() ? NO_PAGE : iIndex;
    CActorGui* pDisplay = m_findDisplay ? m_findDisplay() : nullptr;
    if (pDisplay == nullptr)
    {
        return;
    }
    if (iOld == NO_PAGE && m_iCurrentPage != NO_PAGE)
    {
        // Empties the console so that its former text does not linger until Update first draws the
        // page.
        pDisplay->SetConsoleText(std::string());
    }
    else if (iOld != NO_PAGE && m_iCurrentPage == NO_PAGE)
    {
        pDisplay->ShowConsoleOutput();
    }
}

void CDebugInfos::ChangePage(int iStep)
{
    if (m_vpPages.empty())
    {
        SetCurrentPage(NO_PAGE);
        return;
    }
    const int iCount = static_cast<int>(m_vpPages.size());
    int iNext = m_iCurrentPage + iStep;
    // With 11 pages, stepping on from 10 gives 11 and so NO_PAGE, while stepping back from NO_PAGE
    // gives -2 and so page 10. Stepping back from 0 gives -1, which already is NO_PAGE and needs
    // no correction.
    if (iNext >= iCount)
    {
        iNext = NO_PAGE;
    }
    else if (iNext < NO_PAGE)
    {
        iNext = iCount - 1;
    }
    SetCurrentPage(iNext);
}

void CDebugInfos::Update(std::uint32_t uiDt)
{
    m_uiRefreshTimer += uiDt;
    if (m_uiRefreshTimer > m_uiRefreshPeriod)
    {
        // Subtracting the period instead of zeroing the timer carries the excess over: 490 + 20 =
        // 510 fires and leaves 10. Exactly 500 does not fire yet, and one call fires at most once.
        // The refresh comes before the display, so a tick that does both shows the new text.
        m_uiRefreshTimer -= m_uiRefreshPeriod;
        RefreshCurrentPage();
    }
    CBoundedTextList* pPage = GetCurrentPage();
    if (pPage == nullptr)
    {
        return;
    }
    // This timer stands still while no page is selected, unlike the refresh timer above.
    m_uiDisplayTimer += uiDt;
    if (m_uiDisplayTimer > m_uiDisplayPeriod)
    {
        m_uiDisplayTimer -= m_uiDisplayPeriod;
        if (CActorGui* pDisplay = m_findDisplay ? m_findDisplay() : nullptr)
        {
            pDisplay->ShowConsoleLines(pPage->GetLines());
        }
    }
}

void CDebugInfos::RefreshCurrentPage()
{
    CBoundedTextList* pPage = GetCurrentPage();
    CNetDebugInfo kInfo;
    if (pPage == nullptr || !m_readNetwork || !m_readNetwork(kInfo))
    {
        return;
    }
    const auto itPage = std::find(m_vpPages.begin(), m_vpPages.end(), pPage);
    // The page number is the slot in m_aPages, not the position in m_vpPages, so a page would keep
    // its meaning even if the list lost entries. The search cannot fail, since pPage was just
    // taken from that list.
    const int iPage = static_cast<int>(&**itPage - m_aPages.data());
    if (iPage == 0)
    {
        FillNetworkPage(*pPage, kInfo);
    }
    else
    {
        FillPlayerPage(*pPage, iPage, kInfo);
    }
}

void CDebugInfos::FillNetworkPage(CBoundedTextList& kPage, const CNetDebugInfo& kInfo)
{
    kPage.Clear();
    kPage.AddLine("Connected players: ");
    for (const CNetDebugInfo::CPlayer& kPlayer : kInfo.vPlayers)
    {
        kPage.AddLine(" - (" + std::to_string(kPlayer.iId) + ") " + kPlayer.strName);
    }
    kPage.AddLine("");
    kPage.AddLine("NetManager infos: ");
    const std::pair<const char*, std::string> aLines[] = {
        {" - IsHost             : ", TrueFalse(kInfo.bHost)},
        {" - IsSync             : ", TrueFalse(kInfo.bSync)},
        {" - DurationTurn       : ", std::to_string(kInfo.uiTurnDuration)},
        {" - DurationResend     : ", std::to_string(kInfo.uiResendDuration)},
        {" - LostPacketsRate    : ", std::to_string(kInfo.uiLostPacketsRate)},
        {" - UsePacketReliable  : ", TrueFalse(kInfo.bPacketReliable)},
        {" - Turn number        : ", std::to_string(kInfo.uiTurn)},
        {" - Turn Sent          : ", std::to_string(kInfo.uiTurnSent)},
        {" - Turn Time          : ", std::to_string(kInfo.uiTurnTime)},
        {" - Turn Lag           : ", std::to_string(kInfo.uiTurnLag)},
        {" - Net msg per sec    : ", std::to_string(kInfo.uiMessagesPerSecond)},
        {" - Resend counter     : ", std::to_string(kInfo.uiResendCounter)},
    };
    for (const auto& kLine : aLines)
    {
        kPage.AddLine(kLine.first + kLine.second);
    }
    kPage.AddLine("");
    kPage.AddLine("Lagging counter: ");
    // A running number in list order starting at 1, not the player's network id; the entry's key
    // follows it.
    int iNumber = 1;
    for (const auto& kEntry : kInfo.vLagging)
    {
        kPage.AddLine(" - Player (" + std::to_string(iNumber++) + ") " + kEntry.first + " -> " +
                      std::to_string(kEntry.second));
    }
    kPage.AddLine("");
}

void CDebugInfos::FillPlayerPage(CBoundedTextList& kPage, int iPlayer, const CNetDebugInfo& kInfo)
{
    kPage.Clear();
    // The two escaped bytes are the degree sign in UTF-8.
    kPage.AddLine("Net debug du player n\xC2\xB0" + std::to_string(iPlayer));
    kPage.AddLine("");
    const auto it = std::find_if(kInfo.vPlayers.begin(), kInfo.vPlayers.end(),
                                 [&](const CNetDebugInfo::CPlayer& kPlayer) { return kPlayer.iId == iPlayer; });
    // With no player of this id the page keeps just its title and a blank line, so details of a
    // player who has left do not stay.
    if (it == kInfo.vPlayers.end())
    {
        return;
    }
    kPage.AddLine("Login      : " + it->strName);
    kPage.AddLine("Last ping  : " + std::to_string(it->iLastPing));
    kPage.AddLine("Avg  ping  : " + std::to_string(it->iAveragePing));
    kPage.AddLine("Statistics : ");
    kPage.AddLine(it->strStatistics);
}
} // namespace Thalk
