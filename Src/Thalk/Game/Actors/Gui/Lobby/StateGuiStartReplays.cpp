// The replays screen (the recorded matches the list names and this game can
// play back, their delete crosses, the launch) and the save-replay pop-up of
// the end-of-game statistics, which copies the last match's replay under a
// name of the player's.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Game/Actors/Gui/Lobby/ReplayScreenHost.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>

namespace Thalk
{
namespace
{
// Set and replaced through SetReplayScreenHost and not deleted here, so its owner has to keep it
// alive while it is set. It is null until then, which the methods below check for.
CReplayScreenHost* g_pReplayScreenHost = nullptr;

constexpr const char* REPLAY_ROOT = "ReplayManagement";
// The list's column heads' hover hints.
constexpr std::pair<const char*, const char*> HEAD_HINTS[] = {
    {"ReplayManagement/Window/ListHeader/Name", "REPLAYNAME_TOOLTIP"},
    {"ReplayManagement/Window/ListHeader/Map", "MAP"},
    {"ReplayManagement/Window/ListHeader/Date", "DATE"},
    {"ReplayManagement/Window/ListHeader/Supp", "DELETE"},
};
constexpr const char* REPLAY_TEMPLATE = "ReplayManagement/Window/BackList/ReplayList/Item";
// The order matters: the index is also the row index in m_afReplayColumns. Columns 0 to 4 are the
// text cells that AddReplayRow fills, and 5 is the delete cross.
constexpr const char* COLUMNS[6] = {"Name", "VS", "Score", "Map", "Date", "Supp"};
constexpr const char* REPLAY_EXTENSION = ".skv";
// The largest replay the save copies, as the replay reader reads at most.
constexpr std::size_t MAX_REPLAY_BYTES = 64u * 1024u * 1024u;

// The replay naming rule: letters, digits, "_" and "-", 1 to 32 of them.
bool IsPlainReplayName(const std::string& strName)
{
    // Without dots or slashes a name such as "../x" is refused, so a name put into a path stays
    // inside the replay folder. The cast is needed because isalnum is undefined for negative char
    // values.
    return !strName.empty() && strName.size() <= 32 &&
           std::all_of(strName.begin(), strName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

CEGUI::Window* CreateReplayWindow(const char* szType, const std::string& strName)
{
    // Stays null when the creation does not complete, so each caller has to test the result.
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a replay row",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

// A share of the parent's size without a pixel offset: Rel(1.0f) is the parent's full width or
// height.
CEGUI::UDim Rel(float f)
{
    return CEGUI::UDim(f, 0.0f);
}

const CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}

// Two answers in one call: the return value tells whether the player is in a group, and pbInvited
// whether an invitation is open. Without group information both are false.
bool IsInGroupOrInvited(bool* pbInvited)
{
    const PlayersGroupInfo* pGroup = DataInfoManager::GetInstance()->GetPlayersGroupInfo();
    *pbInvited = pGroup != nullptr && pGroup->IsPlayerInvitedInGroup();
    return pGroup != nullptr && pGroup->IsPlayerInGroup();
}
} // namespace

CReplayScreenHost* GetReplayScreenHost()
{
    return g_pReplayScreenHost;
}

void SetReplayScreenHost(CReplayScreenHost* pHost)
{
    g_pReplayScreenHost = pHost;
}

std::string CReplayInfo::GetTeamSizes() const
{
    // Whoever is not in team 1 counts for the other side: five players with three in team 1 give
    // "3V2".
    const auto iTeam1 = std::count_if(m_vPlayers.begin(), m_vPlayers.end(),
                                      [](const auto& kPlayer) { return std::get<0>(kPlayer) == 1; });
    return Sdk::Format("%dV%d", static_cast<int>(iTeam1),
                       static_cast<int>(m_vPlayers.size()) - static_cast<int>(iTeam1));
}

// Builds the hint's text with one colour for team 1 and another for everyone else. The names are
// escaped one by one because the finished text carries markup of its own, which has to keep
// working.
std::string CReplayInfo::GetDescription() const
{
    std::string strTeam1;
    std::string strOthers;
    for (const auto& [iTeam, strPlayer, strHero] : m_vPlayers)
    {
        const std::string strLine = Sdk::EscapeGuiMarkup(strPlayer) + " (" + Sdk::EscapeGuiMarkup(strHero) + ")\n";
        (iTeam == 1 ? strTeam1 : strOthers) += strLine;
    }
    return "#color#6BBAD3FF" + strTeam1 + "#/color#\n----- VS----\n\n#color#DC0A0AFF" + strOthers + "#/color#";
}

// Refuses the screen to a player who is in a group or invited into one. Group membership is tested
// first, so a player for whom both hold sees the group's message.
bool CStateGuiStart::GotoReplays()
{
    bool bInvited = false;
    if (IsInGroupOrInvited(&bInvited))
    {
        ShowOkBox("TITLE_REPLAYINGROUP", "TEXT_REPLAYINGROUP");
        return false;
    }
    if (bInvited)
    {
        ShowOkBox("TITLE_REPLAYINVITEDINGROUP", "TEXT_REPLAYINVITEDINGROUP");
        return false;
    }
    return BuildReplays();
}

// Opens the screen and fills it. Old rows and their records go first, then the column places are
// measured, and only then are the rows built from them.
bool CStateGuiStart::BuildReplays()
{
    if (!OpenScreen(REPLAY, false))
        return false;
    GuiData::ClearListByName(REPLAY_LIST_WINDOW);
    ClearReplayWindows();
    GuiData::SetVisibleByName(REPLAY_TEMPLATE, false);
    for (std::size_t i = 0; i < std::size(COLUMNS); ++i)
    {
        // The template row is hidden but still tells where each column lies. Only the relative
        // parts are kept, as AddReplayRow places its cells with Rel. A column missing from the
        // layout keeps the values it had.
        if (const CEGUI::Window* pColumn = GuiData::GetWindow(std::string(REPLAY_TEMPLATE) + "/" + COLUMNS[i]))
        {
            m_afReplayColumns[i][0] = pColumn->getXPosition().d_scale;
            m_afReplayColumns[i][1] = pColumn->getWidth().d_scale;
        }
    }
    FillReplayList();
    GuiData::SetTextByName("ReplayManagement/LaunchReplay", GuiData::GetLocalizedText("LAUNCH_REPLAY"));
    GuiData::SetTextByName("ReplayManagement/Window/Bando/Titre", GuiData::GetLocalizedText("REPLAY"));
    static const std::pair<const char*, const char*> s_kHeaders[] = {
        {"Name", "REPLAYNAME"}, {"Map", "MAP"}, {"Date", "DATE"}, {"Supp", "DELETE"}};
    for (const auto& [szColumn, szLabel] : s_kHeaders)
        GuiData::SetTextByName(std::string("ReplayManagement/Window/ListHeader/") + szColumn,
                               GuiData::GetLocalizedText(szLabel));
    SubscribeHints(REPLAY_ROOT, HEAD_HINTS);
    Subscribe<&CStateGuiStart::LaunchSelectedReplay>(Record("ReplayManagement/LaunchReplay"), "Clicked");
    return true;
}

// Decides whether a replay can be listed or launched: a plain name, a readable header, an accepted
// version and a level whose checksum equals the recorded one. The tests run in that order, so the
// host is not asked to read a name that fails the naming rule. On false, kReplay may already be
// partly filled and should not be used.
bool CStateGuiStart::ReadListedReplay(const std::string& strName, CReplayInfo& kReplay)
{
    const CReplayScreenHost* pHost = GetReplayScreenHost();
    if (pHost == nullptr || !IsPlainReplayName(strName) || !pHost->ReadReplayHeader(strName, kReplay))
        return false;
    const CStartMenuHost* pMenus = GetStartMenuHost();
    std::uint32_t uiChecksum = 0;
    // The checksum ties the replay to the level data it was recorded on, so one made before the
    // level changed is refused.
    return IsReplayVersionAccepted(kReplay.m_strVersion, pMenus != nullptr ? pMenus->GetGameVersion() : "") &&
           pHost->GetLevelChecksum(kReplay.m_strLevel, uiChecksum) && uiChecksum == kReplay.m_uiLevelChecksum;
}

void CStateGuiStart::FillReplayList()
{
    GuiData::ClearListByName(REPLAY_LIST_WINDOW);
    ClearReplayWindows();
    const CReplayScreenHost* pHost = GetReplayScreenHost();
    if (pHost == nullptr)
        return;
    const std::vector<std::string> vstrNames = pHost->ReadReplayList();
    // Rebuilt together with the rows: a row's window ID is its index in this vector, so the two
    // must change together.
    m_vListedReplays.clear();
    int iRow = 0;
    for (std::size_t i = 0; i < vstrNames.size(); ++i)
    {
        // The name is the file's: only a plain one is looked for, and it is logged escaped.
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "ReplayPage : Try to read %s",
                          Sdk::EscapeGuiMarkup(Sdk::GuiValidUtf8(vstrNames[i])).c_str());
        CReplayInfo kReplay;
        if (!ReadListedReplay(vstrNames[i], kReplay))
            continue;
        // The two numbers differ once a name is refused. For A, B, C with B refused, C becomes
        // "ReplayItem2" with row 1: the first number names the windows and picks the background,
        // the second finds the replay.
        AddReplayRow(kReplay, static_cast<int>(i), iRow);
        // The move empties kReplay, so it has to come after AddReplayRow has read it. The entry is
        // added even if no row window could be made, which keeps the later IDs right.
        m_vListedReplays.push_back(std::move(kReplay));
        ++iRow;
    }
}

// Builds one row: five text cells, a delete cross and a hover hint. A cell or cross that cannot be
// created is left out and the row goes on without it; without the list or the item there is no
// row.
void CStateGuiStart::AddReplayRow(const CReplayInfo& kReplay, int iIndex, int iRow)
{
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(REPLAY_LIST_WINDOW));
    if (pList == nullptr)
        return;
    const std::string strItem = Sdk::Format("ReplayItem%d", iIndex);
    auto* pItem = dynamic_cast<CEGUI::ItemEntry*>(CreateReplayWindow(
        iIndex % 2 == 0 ? "ThalkLook/SmallListboxItem" : "ThalkLook/SmallListboxItemRed10", strItem));
    if (pItem == nullptr)
        return;
    pItem->setSelectable(true);
    pItem->setHeight(CEGUI::UDim(0.0f, GetListRowHeight()));
    pItem->setWidth(Rel(1.0f));
    // LaunchSelectedReplay reads this ID back as the index into m_vListedReplays.
    pItem->setID(static_cast<CEGUI::uint>(iRow));
    // Leaves 16 pixels of the list's width free and stops at 0, so a list 10 pixels wide gives 0
    // rather than -6.
    pItem->setProperty("ContentWidth",
                       CEGUI::PropertyHelper<float>::toString(std::max(0.0f, pList->getPixelSize().d_width - 16.0f)));
    // Must follow the first five names of COLUMNS, since the loop uses one index for the text, the
    // cell's name and its place.
    const std::string astrTexts[5] = {kReplay.m_strName, kReplay.GetTeamSizes(), kReplay.m_strScore, kReplay.m_strLevel,
                                      kReplay.m_strDate};
    for (std::size_t c = 0; c < 5; ++c)
    {
        CEGUI::Window* pCell = CreateReplayWindow("ThalkLook/StaticText", strItem + COLUMNS[c]);
        if (pCell == nullptr)
            continue;
        // Texts of the file: shown as they are.
        Sdk::SetGuiMarkupEnabled(*pCell, true);
        // The order counts: the bytes are made valid UTF-8 first, then markup characters are
        // escaped, and the result is converted for CEGUI last.
        pCell->setText(Sdk::GuiUtf8ToCegui(Sdk::EscapeGuiMarkup(Sdk::GuiValidUtf8(astrTexts[c]))));
        pCell->setProperty("Font", "Qlassik_TB-7");
        pCell->setProperty("FrameEnabled", "false");
        pCell->setProperty("BackgroundEnabled", "false");
        // A disabled cell takes no mouse input, so clicks and double clicks on the text reach the
        // row beneath it.
        pCell->setEnabled(false);
        pCell->setArea(CEGUI::URect(Rel(m_afReplayColumns[c][0]), Rel(0.0f),
                                    Rel(m_afReplayColumns[c][0] + m_afReplayColumns[c][1]), Rel(1.0f)));
        pItem->addChild(pCell);
    }
    if (CEGUI::Window* pCross = CreateReplayWindow("ThalkLook/CrossDeleteButton", strItem + "Supp"))
    {
        pCross->setArea(CEGUI::URect(Rel(m_afReplayColumns[5][0]), Rel(0.0f),
                                     Rel(m_afReplayColumns[5][0] + m_afReplayColumns[5][1]), Rel(1.0f)));
        pCross->setAlwaysOnTop(true);
        // The same index as the row's, because OnDeleteReplayClicked sees only the cross that was
        // pressed.
        pCross->setID(static_cast<CEGUI::uint>(iRow));
        pItem->addChild(pCross);
        auto pRecord = std::make_shared<Sdk::CGuiWindow>();
        if (pRecord->Attach(pCross, Sdk::GuiToStdString(pCross->getNamePath(), 2)))
        {
            Subscribe<&CStateGuiStart::OnDeleteReplayClicked>(pRecord.get(), "Clicked");
            // The subscription was made with a raw pointer, so the shared record is kept here
            // until ClearReplayWindows removes the subscription.
            m_vReplayWindows.push_back(pRecord);
        }
    }
    pList->addItem(pItem);
    auto pItemRecord = std::make_shared<Sdk::CGuiWindow>();
    if (pItemRecord->Attach(pItem, Sdk::GuiToStdString(pItem->getNamePath(), 2)))
    {
        // A double click on a row runs the same handler as the launch button; the handler looks
        // for the selected row and not for the sender.
        Subscribe<&CStateGuiStart::LaunchSelectedReplay>(pItemRecord.get(), "MouseDoubleClick");
        // The file's texts, shown as they are.
        const auto Shown = [](const std::string& strText) { return Sdk::EscapeGuiMarkup(Sdk::GuiValidUtf8(strText)); };
        Subscribe(REPLAY_ROOT, pItemRecord.get(),
                  Sdk::Format("%s (%s)", Shown(kReplay.m_strName).c_str(), Shown(kReplay.m_strLevel).c_str()),
                  kReplay.GetDescription(), false);
        m_vReplayWindows.push_back(pItemRecord);
    }
}

// Subscriptions and hints are removed before the records are released, as both were registered
// with the raw pointers that clear() may leave dangling.
void CStateGuiStart::ClearReplayWindows()
{
    for (const auto& pRecord : m_vReplayWindows)
    {
        RemoveSubscription(pRecord.get());
        Unsubscribe(pRecord.get());
    }
    m_vReplayWindows.clear();
}

bool CStateGuiStart::LaunchSelectedReplay(const CEGUI::EventArgs&)
{
    bool bInvited = false;
    // Asked again although GotoReplays already did: an invitation may arrive or a group may form
    // while the screen is open.
    if (IsInGroupOrInvited(&bInvited))
    {
        ShowOkBox("TITLE_REPLAYINGROUP", "TEXT_REPLAYINGROUP");
        return false;
    }
    if (bInvited)
    {
        ShowOkBox("TITLE_REPLAYINVITEDINGROUP", "TEXT_REPLAYINVITEDINGROUP");
        return false;
    }
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(REPLAY_LIST_WINDOW));
    const CEGUI::ItemEntry* pSelected = nullptr;
    // There is no early exit, so the last selected item wins if several are selected. A missing
    // list leaves pSelected null.
    for (std::size_t i = 0; pList != nullptr && i < pList->getItemCount(); ++i)
        if (pList->getItemFromIndex(i)->isSelected())
            pSelected = pList->getItemFromIndex(i);
    if (pSelected == nullptr || pSelected->getID() >= m_vListedReplays.size())
        return true;
    const CReplayInfo& kReplay = m_vListedReplays[pSelected->getID()];
    CReplayScreenHost* pHost = GetReplayScreenHost();
    CReplayInfo kAgain;
    // The file is read and checked again because it may have changed or gone since the list was
    // filled. LaunchReplay runs only if that passes, and a failure of either shows the same box.
    if (pHost == nullptr || !ReadListedReplay(kReplay.m_strName, kAgain) || !pHost->LaunchReplay(kReplay.m_strName))
    {
        ShowOkBox("TITLE_REPLAYCORRUPTED", "TEXT_REPLAYCORRUPTED");
        return true;
    }
    m_sSelectedMapName = kAgain.m_strLevel;
    return true;
}

bool CStateGuiStart::OnDeleteReplayClicked(const CEGUI::EventArgs& args)
{
    const CEGUI::Window* pCross = EventWindow(args);
    if (pCross == nullptr || pCross->getID() >= m_vListedReplays.size())
        return true;
    // The confirmation handlers are not given the cross that was pressed, so the row waits in this
    // member; -1 means none.
    m_iReplayToDelete = static_cast<int>(pCross->getID());
    MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
        this, &CStateGuiStart::OnDeleteReplayConfirmed, &CStateGuiStart::OnDeleteReplayDeclined,
        "TITLE_CONFIRM_DELETE_REPLAY", "CONFIRM_DELETE_REPLAY", true);
    return true;
}

bool CStateGuiStart::OnDeleteReplayConfirmed(const CEGUI::EventArgs&)
{
    const int iRow = m_iReplayToDelete;
    // Taken out before use, so one confirmation deletes at most one replay.
    m_iReplayToDelete = -1;
    CReplayScreenHost* pHost = GetReplayScreenHost();
    // The list may have been refilled while the box was open, so the row's range is tested again.
    if (pHost == nullptr || iRow < 0 || iRow >= static_cast<int>(m_vListedReplays.size()))
        return true;
    // After a failed removal the list is still marked stale below, so it is read afresh in either
    // case.
    if (!pHost->RemoveReplay(m_vListedReplays[static_cast<std::size_t>(iRow)].m_strName))
        ShowOkBox("TITLE_DELETE_REPLAY_FAILED", "TEXT_DELETE_REPLAY_FAILED");
    // The rows go at the next frame: this answer may come from one of them.
    if (m_eCurrentScreen == REPLAY)
        m_bReplayListStale = true;
    return true;
}

bool CStateGuiStart::OnDeleteReplayDeclined(const CEGUI::EventArgs&)
{
    m_iReplayToDelete = -1;
    return true;
}

// Takes the screen down. Subscriptions, hints and row records go while their windows still exist,
// and the layout holding those windows is unloaded after them.
bool CStateGuiStart::CloseReplays()
{
    if (CEGUI::Window* pTab = GuiData::GetWindow("TopMenu/Replay"))
    {
        m_pTabSlideOut = pTab;
        m_bTabSlideOut = true;
    }
    UnsubscribeByName(REPLAY_ROOT);
    RemoveSubscriptions(REPLAY_ROOT);
    ClearReplayWindows();
    GuiData::ClearListByName(REPLAY_LIST_WINDOW);
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(REPLAYS_LAYOUT, true);
    if (CGuiGameHost* pGuiHost = GetGuiGameHost())
        pGuiHost->SetCursor(0);
    // A refresh still waiting would otherwise carry over to the next time the screen is opened.
    m_bReplayListStale = false;
    return true;
}

// Does the refill that OnDeleteReplayConfirmed puts off. It has to be called outside the rows' own
// event handlers, since FillReplayList destroys the rows.
void CStateGuiStart::RefreshStaleReplayList()
{
    if (!m_bReplayListStale)
        return;
    // Cleared before the screen is tested, so a request made stale by a change of screen is
    // dropped and not kept for later.
    m_bReplayListStale = false;
    if (m_eCurrentScreen == REPLAY)
        FillReplayList();
}

bool CStateGuiStart::IsReservedReplayName(const std::string& strName)
{
    std::string strLower = strName;
    std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Compared in lower case, so "LastReplay" and "LASTREPLAY" are reserved just like
    // "lastreplay".
    return strLower == "replaylist" || strLower == "matchstats" || strLower == "lastreplay";
}

// Copies the last replay under a new name and enters it in the list, telling each refusal apart so
// the caller can choose its message. The name is checked before it becomes part of a path.
// bReplace skips only the test for an existing file; the other checks still apply.
CStateGuiStart::ESaveReplay CStateGuiStart::SaveLastReplayAs(const std::string& strName, bool bReplace)
{
    if (!IsPlainReplayName(strName))
        return SAVE_REPLAY_BAD_NAME;
    if (IsReservedReplayName(strName))
        return SAVE_REPLAY_RESERVED_NAME;
    CReplayScreenHost* pHost = GetReplayScreenHost();
    const std::string strLast = pHost != nullptr ? pHost->GetLastReplayName() : std::string();
    const std::string strFolder = pHost != nullptr ? pHost->GetReplayFolder() : std::string();
    if (strLast.empty() || strFolder.empty())
        return SAVE_REPLAY_NO_LAST;
    // The replay already has this name, so there is nothing to copy, and the file is not written
    // over itself.
    if (strLast == strName)
        return SAVE_REPLAY_DONE;
    const Sdk::CPath target = Sdk::CPath(strFolder) / Sdk::CPath(strName + REPLAY_EXTENSION);
    if (!bReplace && Sdk::Exists(target))
        return SAVE_REPLAY_EXISTS;
    std::string strBytes;
    // The whole source is in memory before the target is opened for writing, so a replay that
    // cannot be read leaves an existing target as it was. The limit is 64 * 1024 * 1024 =
    // 67,108,864 bytes.
    if (!Sdk::ReadWholeFile(Sdk::CPath(strFolder) / Sdk::CPath(strLast + REPLAY_EXTENSION), strBytes, MAX_REPLAY_BYTES))
        return SAVE_REPLAY_NO_LAST;
    // Listed only once the copy is whole on the disk.
    if (!Sdk::SaveWholeFile(target, strBytes.data(), strBytes.size()) || !pHost->AddToReplayList(strName))
        return SAVE_REPLAY_FAILED;
    return SAVE_REPLAY_DONE;
}

bool CStateGuiStart::OpenSaveReplayPopUp(const CEGUI::EventArgs&)
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    // Without the layout none of the windows below would be there, so nothing is subscribed.
    if (pGui == nullptr || !pGui->LoadLayout(SAVE_REPLAY_LAYOUT, true))
        return false;
    GuiData::SetAlwaysOnTop(GuiData::GetWindow("PopUpSaveReplay"), true);
    if (CEGUI::Window* pBox = GuiData::GetWindow(SAVE_REPLAY_BOX))
    {
        // Emptied so the name typed last time does not come back, then activated so the player can
        // type at once.
        pBox->setText("");
        pBox->activate();
    }
    Subscribe<&CStateGuiStart::CloseSaveReplayPopUp>(Record("PopUpSaveReplay/Back/Bando/Close"), "MouseClick");
    Subscribe<&CStateGuiStart::ValidateSaveReplay>(Record("PopUpSaveReplay/Back/Validbutton"), "MouseClick");
    return true;
}

bool CStateGuiStart::ValidateSaveReplay(const CEGUI::EventArgs& args)
{
    const CEGUI::Window* pBox = GuiData::GetWindow(SAVE_REPLAY_BOX);
    // Kept in a member because the overwrite question is answered later, and
    // OnOverwriteReplayConfirmed has to save under the name that was asked about.
    m_strReplayToSave = pBox != nullptr ? GuiData::ToStdString(pBox->getText()) : std::string();
    switch (SaveLastReplayAs(m_strReplayToSave, false))
    {
    case SAVE_REPLAY_DONE:
        CloseSaveReplayPopUp(args);
        break;
    // The pop-up stays open after a refused name, so the player can correct it. It closes only
    // after a finished save or when there is no replay to save.
    case SAVE_REPLAY_BAD_NAME:
        ShowOkBox("TITLE_REPLAYNAME_INVALID", "TEXT_REPLAYNAME_INVALID");
        break;
    case SAVE_REPLAY_RESERVED_NAME:
        ShowOkBox("TITLE_REPLAYNAME_RESERVED", "TEXT_REPLAYNAME_RESERVED");
        break;
    case SAVE_REPLAY_NO_LAST:
        ShowOkBox("TITLE_NO_LAST_REPLAY", "TEXT_NO_LAST_REPLAY");
        CloseSaveReplayPopUp(args);
        break;
    case SAVE_REPLAY_EXISTS:
        MarrakDialBoxManager::GetInstance()->ShowYesNoDialBox<CStateGuiStart>(
            this, &CStateGuiStart::OnOverwriteReplayConfirmed, &CStateGuiStart::OnOverwriteReplayDeclined,
            "TITLE_REPLAY_EXISTS", "TEXT_REPLAY_EXISTS", true);
        break;
    case SAVE_REPLAY_FAILED:
        ShowOkBox("TITLE_SAVEREPLAY_FAILED", "TEXT_SAVEREPLAY_FAILED");
        break;
    }
    return true;
}

// Runs the whole save again, now allowed to replace the file. Whatever stops it this time is shown
// as one general failure, and the pop-up stays open.
bool CStateGuiStart::OnOverwriteReplayConfirmed(const CEGUI::EventArgs& args)
{
    if (SaveLastReplayAs(m_strReplayToSave, true) == SAVE_REPLAY_DONE)
        CloseSaveReplayPopUp(args);
    else
        ShowOkBox("TITLE_SAVEREPLAY_FAILED", "TEXT_SAVEREPLAY_FAILED");
    return true;
}

// Leaves the pop-up and the typed name in place, so the player can choose another one.
bool CStateGuiStart::OnOverwriteReplayDeclined(const CEGUI::EventArgs&)
{
    return true;
}

bool CStateGuiStart::CloseSaveReplayPopUp(const CEGUI::EventArgs&)
{
    // The buttons' subscriptions go before the layout that holds them is unloaded.
    UnsubscribeByName("PopUpSaveReplay");
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(SAVE_REPLAY_LAYOUT, true);
    return true;
}
} // namespace Thalk
