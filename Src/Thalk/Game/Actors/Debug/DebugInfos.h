#pragma once

#include "Thalk/Game/Actors/Gui/BoundedTextList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace Thalk
{
class CActorGui;
struct CNetDebugInfo;

// Eleven text pages of network information, shown in the console's history
// window: page 0 the network, page n the player whose network id is n. The
// player steps through them; stepping past the last shows none (the console's
// own output again), stepping back from none shows the last.
class CDebugInfos
{
public:
    static constexpr int NO_PAGE = -1;
    static constexpr std::size_t PAGE_COUNT = 11;
    static constexpr std::uint32_t PERIOD_MS = 500;
    // Where the pages are shown; null while there is no GUI actor.
    using FindDisplay = std::function<CActorGui*()>;
    // Fills the network's snapshot; false when there is no network.
    using ReadNetwork = std::function<bool(CNetDebugInfo&)>;

    CDebugInfos(FindDisplay findDisplay, ReadNetwork readNetwork);
    ~CDebugInfos();
    CDebugInfos(const CDebugInfos&) = delete;
    CDebugInfos& operator=(const CDebugInfos&) = delete;

    void ChangePage(int iStep);
    void SetCurrentPage(int iIndex);
    CBoundedTextList* GetCurrentPage();
    int GetCurrentIndex() const { return m_iCurrentPage; }
    void Update(std::uint32_t uiDt);
    CBoundedTextList& GetPage(std::size_t uiIndex) { return m_aPages[uiIndex]; }

    static void FillNetworkPage(CBoundedTextList& kPage, const CNetDebugInfo& kInfo);
    static void FillPlayerPage(CBoundedTextList& kPage, int iPlayer, const CNetDebugInfo& kInfo);

private:
    void AddPages();
    void RemovePage(CBoundedTextList* pPage);
    void RefreshCurrentPage();

    FindDisplay m_findDisplay;
    ReadNetwork m_readNetwork;
    std::vector<CBoundedTextList*> m_vpPages;
    std::uint32_t m_uiDisplayTimer = 0;
    std::uint32_t m_uiDisplayPeriod = PERIOD_MS;
    std::uint32_t m_uiRefreshTimer = 0;
    std::uint32_t m_uiRefreshPeriod = PERIOD_MS;
    int m_iCurrentPage = NO_PAGE;
    std::array<CBoundedTextList, PAGE_COUNT> m_aPages;
};
} // namespace Thalk
