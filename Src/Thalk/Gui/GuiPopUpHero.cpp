/*
 * Takes a hero pop-up from its first request to the filled window. RequestInfo, OnHeroList and
 * OnHeroStats form a chain: each handler closes the box of its own request, stores the answer and
 * sends the next request, and OnHeroRewards ends it with Refresh. A failed hero answer stops the
 * chain, while failed statistics or rewards do not. The answers stay in m_pHero and two maps keyed
 * by line position, from which Refresh rewrites the windows that all hero pop-ups share. The page
 * methods cut those maps into groups of 28 and reuse the same line windows for each page.
 */
#include "Thalk/Gui/GuiPopUp.h"
#include "Thalk/Gui/HeroRewardLines.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiCustom.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/HeroStatKeys.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace Thalk
{
namespace
{
// The information boxes of the three requests.
constexpr int BOX_INFO = 0;
constexpr int BOX_STATS = 1;
constexpr int BOX_REWARDS = 2;

std::string Localised(const std::string& strLabel)
{
    return CGuiToolTip::GetLocalizedText(strLabel);
}

// Gives paths such as popuphero/Back/StatPanel/statselement_3. They must match the leaf names that
// CreateStatisticLines and CreateRewardItems give their windows, or the page methods find nothing
// to fill.
std::string ElementName(const char* szPanel, const char* szKind, std::uint32_t i)
{
    return std::string(szPanel) + "/" + szKind + "_" + std::to_string(i);
}

// A child of a line window by its name; null, with a warning, when the line
// lacks it (never CEGUI's exception).
CEGUI::Window* ChildOf(CEGUI::Window* pWindow, const CEGUI::String& strChild)
{
    if (pWindow->isChild(strChild))
        return pWindow->getChild(strChild);
    SDK_WARNING("GUI: the pop-up line %s has no child %s", pWindow->getName().c_str(), strChild.c_str());
    return nullptr;
}

void ShowPageCounter(const char* szWindow, std::uint32_t uiPage, std::uint32_t uiPages)
{
    char szCounter[32];
    std::snprintf(szCounter, sizeof(szCounter), "%u/%u", uiPage, uiPages);
    if (CEGUI::Window* pCounter = GuiData::GetWindow(szWindow))
        GuiData::SetText(pCounter, szCounter);
}

void SetHint(const std::string& strWindow, const std::string& strTitle, const std::string& strText)
{
    if (CGuiPopUpManager* pManager = CGuiPopUpManager::GetExistingInstance())
        pManager->SetHintTexts(strWindow, strTitle, strText);
}
} // namespace

CGuiPopUp_Hero::CGuiPopUp_Hero(std::int32_t iTabIndex, std::int32_t iId, const std::string& strName,
                               const std::string& strUserName)
    : CGuiPopUp(iTabIndex, TYPE_HERO), m_iId(iId), m_strName(strName), m_strUserName(strUserName),
      m_pHero(std::make_unique<GC::Hero::Hero>())
{
}

// Defined here, where GC::Hero::Hero is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
CGuiPopUp_Hero::~CGuiPopUp_Hero() = default;

void CGuiPopUp_Hero::Hide()
{
    GuiData::SetVisibleByName(WINDOW, false);
}

void CGuiPopUp_Hero::Show()
{
    GuiData::SetVisibleByName(WINDOW, true);
}

std::string CGuiPopUp_Hero::GetHeaderText() const
{
    return m_strUserName + " - " + m_strName;
}

// Starts the chain of three requests. The request takes a list of ids but gets this one only,
// which is why OnHeroList accepts an answer with exactly one hero.
void CGuiPopUp_Hero::RequestInfo()
{
    GC::Hero::RequestHeroList request;
    request.add_lstidhero(static_cast<std::uint32_t>(m_iId));
    CGuiPopUpManager::SendHeroRequest(CGuiPopUpManager::WAIT_HERO_LIST, request);
    MarrakDialBoxManager::GetInstance()->ShowDialBox(Localised("TITLE_POPUP_GETHEROINFO"),
                                                     Localised("TEXT_POPUP_GETHEROINFO"), BOX_INFO);
}

void CGuiPopUp_Hero::OnHeroList(const GC::EventHeroList* pEvent)
{
    MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetInstance();
    pBoxes->CloseDialBox(BOX_INFO);
    if (pEvent == nullptr || pEvent->HasError())
    {
        pBoxes->ShowOkDialBox<CGuiPopUpManager>(CGuiPopUpManager::GetExistingInstance(), nullptr,
                                                "TITLE_ERROR_POPUP_GETHEROINFO", "TEXT_ERROR_POPUP_GETHEROINFO", false,
                                                true, nullptr);
        return;
    }
    if (pEvent->GetData().listhero_size() != 1)
    {
        SDK_ASSERT_TEXT(false, "false", "PopUp : Receive more than one hero");
        return;
    }
    // Copied into the pop-up's own message, from which Refresh later takes the class and the
    // story, and CreatePortrait the thumbnail.
    m_pHero->CopyFrom(pEvent->GetData().listhero(0));
    pBoxes->ShowDialBox(Localised("TITLE_POPUP_GETHEROSTATS"), Localised("TEXT_POPUP_GETHEROSTATS"), BOX_STATS);
    GC::Hero::RequestHeroStatistics request;
    request.set_idhero(static_cast<std::uint32_t>(m_iId));
    CGuiPopUpManager::SendHeroRequest(CGuiPopUpManager::WAIT_HERO_STATS, request);
}

void CGuiPopUp_Hero::OnHeroStats(const GC::EventHeroStatistics* pEvent)
{
    MarrakDialBoxManager* pBoxes = MarrakDialBoxManager::GetInstance();
    pBoxes->CloseDialBox(BOX_STATS);
    const bool bValues = pEvent != nullptr && !pEvent->HasError();
    // Without a usable answer default values fill the lines, and the rewards are asked for all the
    // same.
    const HeroStatKeys::Values afValues =
        bValues ? HeroStatKeys::ReadValues(pEvent->GetData()) : HeroStatKeys::Values{};
    // Writes all 38 lines, keyed by position, so GetStatsCount is 38 afterwards and the two pages
    // hold 28 and 10. A repeated answer overwrites the lines in place.
    for (std::uint32_t i = 0; i < STAT_LINES; ++i)
    {
        const char* szKey = HeroStatKeys::GetKey(i);
        m_mapStatLines[static_cast<int>(i)] = {szKey, std::string("description_") + szKey, afValues[i]};
    }
    pBoxes->ShowDialBox(Localised("TITLE_POPUP_GETHEROREWARD"), Localised("TEXT_POPUP_GETHEROREWARD"), BOX_REWARDS);
    GC::Hero::RequestHeroRewards request;
    request.set_idhero(static_cast<std::uint32_t>(m_iId));
    CGuiPopUpManager::SendHeroRequest(CGuiPopUpManager::WAIT_HERO_REWARDS, request);
}

// On a failed answer the reward lines stay as they were, and Refresh still draws the hero and the
// statistics already received.
void CGuiPopUp_Hero::OnHeroRewards(const GC::EventHeroRewards* pEvent)
{
    MarrakDialBoxManager::GetInstance()->CloseDialBox(BOX_REWARDS);
    if (pEvent != nullptr && !pEvent->HasError())
    {
        for (const auto& [iLine, kLine] : HeroRewards::BuildLines(pEvent->GetData(), false))
            m_mapRewardLines[iLine] = {kLine.m_strName, kLine.m_strHint, kLine.m_fProgress, kLine.m_fTarget};
    }
    Refresh();
}

// Rewrites the texts rather than only showing the window, since the shared windows may still hold
// another hero's. Both lists start again at page 1.
void CGuiPopUp_Hero::Refresh()
{
    const std::pair<const char*, const char*> titles[] = {{"popuphero/Back/PanelSort/Bando/Titre", "SORTS"},
                                                          {"popuphero/Back/HistoirePanel/Bando/Titre", "STORY"},
                                                          {"popuphero/Back/StatPanel/bando/Titre", "STATS"},
                                                          {"popuphero/Back/Recompense/Bando/Titre", "RECOMP"},
                                                          {"popuphero/Back/Carac/Fondu/Titre", "CARAC"}};
    for (const auto& [szWindow, szLabel] : titles)
    {
        if (CEGUI::Window* pTitle = GuiData::GetWindow(szWindow))
            GuiData::SetText(pTitle, Localised(szLabel));
    }
    // The header and the story hold text that is not one of the game's labels, so both go through
    // SetGuiOutsideText, while the localised titles use SetText.
    if (CEGUI::Window* pHeader = GuiData::GetWindow(HEADER))
        Sdk::SetGuiOutsideText(*pHeader, GetHeaderText());
    CreatePortrait();
    // Class ids start at 1 and the class table at 0: id 2 becomes index 1, Thief.
    GetCurrentHeroStats(static_cast<int>(m_pHero->info().idclass()) - 1, "popuphero/Back/Carac");
    ShowStatsPage(1);
    ShowRewardsPage(1);
    if (CEGUI::Window* pStory = GuiData::GetWindow(STORY))
        Sdk::SetGuiOutsideText(*pStory, m_pHero->info().history());
}

void CGuiPopUp_Hero::CreatePortrait()
{
    // The old viewer goes before the new one is made, so two never exist for the portrait window
    // at once.
    m_pPortrait.reset();
    CGuiGameHost* pHost = GetGuiGameHost();
    Gfx::CRenderer* pRenderer = pHost ? pHost->GetPreviewRenderer() : nullptr;
    CEGUI::Window* pWindow = GuiData::GetWindow(PORTRAIT);
    // Without a renderer its frame stays empty rather than stale.
    m_pPortrait = pWindow ? Gui::GuiCustomViewer::Create(pWindow, PORTRAIT_WIDTH, PORTRAIT_HEIGHT, pRenderer) : nullptr;
    if (!m_pPortrait || !m_pHero)
    {
        GuiData::SetVisibleByName(PORTRAIT, false);
        return;
    }
    Gui::RenderHeroThumbnail(m_pPortrait.get(), pRenderer, *m_pHero, NiColorA(1.0f, 1.0f, 1.0f, 0.0f), PORTRAIT_CAMERA,
                             "popup");
}

// A value equal to its whole part prints as an integer, so 250.0 gives 250, while 1.5 stays 1.5.
// The %g form keeps six significant digits.
std::string CGuiPopUp_Hero::FormatNumber(float fValue)
{
    char szNumber[32];
    if (fValue == static_cast<float>(static_cast<long long>(fValue)))
        std::snprintf(szNumber, sizeof(szNumber), "%lld", static_cast<long long>(fValue));
    else
        std::snprintf(szNumber, sizeof(szNumber), "%g", static_cast<double>(fValue));
    return szNumber;
}

void CGuiPopUp_Hero::GetCurrentHeroStats(int iClass, const std::string& strPrefix)
{
    static const char* const s_aszClasses[] = {"Wizard", "Thief", "Executioner", "Unknown"};
    // The cast to unsigned turns a negative index into a huge one, so a single comparison rejects
    // both ends: -1, which class id 0 leads to, and 4 or more both give an empty name.
    const std::string strClass =
        static_cast<unsigned int>(iClass) < std::size(s_aszClasses) ? s_aszClasses[iClass] : std::string();
    SDK_ASSERT_TEXT(!strClass.empty(), "!l_sCurrentHeroClass.empty()", "Id du heros invalide ! -> GetCurrentHeroStats");
    const std::unique_ptr<Sdk::CDataTree> pTree(
        Sdk::OpenEmbeddedFile(GuiCustom::GetHeroDataPath() + strClass + "/" + strClass + ".xml"));
    if (strClass.empty() || pTree == nullptr)
        return;
    // With the prefix popuphero/Back/Carac the key PV writes to popuphero/Back/Carac/PV/Caract. A
    // window that is not there is skipped.
    const auto write = [&](const char* szKey, const std::string& strText)
    {
        if (CEGUI::Window* pLine = GuiData::GetWindow(strPrefix + "/" + szKey + "/Caract"))
            GuiData::SetText(pLine, strText);
    };
    const auto number = [&](const char* szKey)
    {
        const Sdk::CDataTree* pNode = pTree->GetChild(szKey);
        // A definition without the key leaves its line as it was.
        if (pNode != nullptr)
            write(szKey, FormatNumber(static_cast<float>(std::atof(pNode->GetString().c_str()))));
    };
    for (const char* szKey : {"PV", "PM", "RegenV", "RegenM", "VD", "VA"})
        number(szKey);
    // Damage is a range held in two nodes: 10 and 15 are written as 10|15, straight from the file
    // without FormatNumber. If either end is missing, the line keeps its text.
    const Sdk::CDataTree* pMin = pTree->GetChild("Dg", "DgMin");
    const Sdk::CDataTree* pMax = pTree->GetChild("Dg", "DgMax");
    if (pMin != nullptr && pMax != nullptr)
        write("Dg", pMin->GetString() + "|" + pMax->GetString());
    for (const char* szKey : {"Port", "Ar", "Re", "Fumble", "Critique"})
        number(szKey);
}

// Adding 27 before the division rounds up: 0 lines give 0 pages, 28 give 1 and 29 give 2.
std::uint32_t CGuiPopUp_Hero::PageCount(std::uint32_t uiLines)
{
    return (uiLines + LINES_PER_PAGE - 1) / LINES_PER_PAGE;
}

const char* CGuiPopUp_Hero::GetStatKey(std::uint32_t uiLine)
{
    return uiLine < STAT_LINES ? HeroStatKeys::GetKey(uiLine) : nullptr;
}

// Compares whole keys, case included. A key that is not listed is printed by ShowStatsPage without
// decimals, so 3.9 shows as 3.
bool CGuiPopUp_Hero::IsDecimalStat(const std::string& strKey)
{
    for (const char* szKey : {"ratiowinloose", "ratiokilldeath", "rationcriticfumble", "ratiowinexit",
                              "ratiolovegainlose", "ratioconseckilldead", "durationcarried", "distcarried", "distwalk"})
    {
        if (strKey == szKey)
            return true;
    }
    return false;
}

// Returns a label, not the finished text: ShowStatsPage puts the number into the localised text
// under VALUE. An empty result means the number stands alone.
std::string CGuiPopUp_Hero::GetStatUnitLabel(const std::string& strKey)
{
    if (strKey == "durationcarried")
        return "SEC";
    if (strKey == "distcarried" || strKey == "distwalk")
        return "KM";
    if (strKey == "moneywin")
        return "MH";
    return std::string();
}

void CGuiPopUp_Hero::ShowStatsPage(std::uint32_t uiPage)
{
    const std::uint32_t uiCount = GetStatsCount();
    ShowPageCounter(STAT_PAGE, uiPage, PageCount(uiCount));
    for (std::uint32_t i = 0; i < LINES_PER_PAGE; ++i)
    {
        const std::string strElement = ElementName(STAT_PANEL, "statselement", i);
        CEGUI::Window* pElement = GuiData::GetWindow(strElement);
        if (pElement == nullptr)
            continue;
        // On page 2 element 9 gives 28 + 9 = 37, the last of 38 statistics; element 10 gives 38
        // and is hidden. uiPage must be at least 1, as 0 would wrap around in the unsigned
        // subtraction.
        const std::uint32_t j = (uiPage - 1) * LINES_PER_PAGE + i;
        const auto it = m_mapStatLines.find(static_cast<int>(j));
        if (j >= uiCount || it == m_mapStatLines.end())
        {
            pElement->setVisible(false);
            continue;
        }
        pElement->setVisible(true);
        const SStatLine& kLine = it->second;
        char szValue[64];
        if (IsDecimalStat(kLine.m_strName))
            std::snprintf(szValue, sizeof(szValue), "%0.2f", static_cast<double>(kLine.m_fValue));
        else
            std::snprintf(szValue, sizeof(szValue), "%lld", static_cast<long long>(kLine.m_fValue));
        std::string strValue = szValue;
        const std::string strUnit = GetStatUnitLabel(kLine.m_strName);
        if (!strUnit.empty())
            strValue = CGuiToolTip::GetFormattedLocalizedText(strUnit, {{"VALUE", strValue}});
        // CreateStatisticLines named both children after their line, such as statselement_3_Name,
        // so the name is built from the element's own.
        if (CEGUI::Window* pName = ChildOf(pElement, pElement->getName() + "_Name"))
            GuiData::SetText(pName, Localised("STATS_" + kLine.m_strName));
        if (CEGUI::Window* pValue = ChildOf(pElement, pElement->getName() + "_Value"))
            GuiData::SetText(pValue, strValue);
        // The hint gets labels rather than localised texts, because the line was registered with
        // the localise flag set.
        SetHint(strElement, "STATS_" + kLine.m_strName, kLine.m_strDescription);
    }
}

void CGuiPopUp_Hero::ShowRewardsPage(std::uint32_t uiPage)
{
    const std::uint32_t uiCount = GetRewardsCount();
    ShowPageCounter(REWARD_PAGE, uiPage, PageCount(uiCount));
    for (std::uint32_t i = 0; i < LINES_PER_PAGE; ++i)
    {
        const std::string strItem = ElementName(REWARD_PANEL, "RewardItem", i);
        CEGUI::Window* pItem = GuiData::GetWindow(strItem);
        if (pItem == nullptr)
            continue;
        const std::uint32_t j = (uiPage - 1) * LINES_PER_PAGE + i;
        const auto it = m_mapRewardLines.find(static_cast<int>(j));
        if (j >= uiCount || it == m_mapRewardLines.end())
        {
            pItem->setVisible(false);
            continue;
        }
        const SRewardLine& kLine = it->second;
        if (kLine.m_fProgress != 1.0f)
            continue;
        pItem->setVisible(true);
        // The texts of the cell let the cursor through, so that the cell itself, which is the
        // window subscribed for the hint, gets the mouse events.
        if (CEGUI::Window* pName = ChildOf(pItem, "__auto_RecName__"))
        {
            GuiData::SetText(pName, Localised(kLine.m_strName));
            pName->setMousePassThroughEnabled(true);
        }
        if (CEGUI::Window* pFull = ChildOf(pItem, "__auto_RecFull__"))
        {
            GuiData::SetText(pFull, Localised("OBTAIN"));
            pFull->setMousePassThroughEnabled(true);
        }
        // Rewards that get this far have a progress of exactly 1, so the progress text is hidden
        // and the OBTAIN label stands in its place.
        if (CEGUI::Window* pProgress = ChildOf(pItem, "__auto_RecProgress__"))
        {
            pProgress->setVisible(false);
            pProgress->setMousePassThroughEnabled(true);
        }
        SetHint(strItem, "", kLine.m_strHint);
    }
}
} // namespace Thalk
