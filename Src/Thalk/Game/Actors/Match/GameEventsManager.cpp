/*
 * Keeps the flags, integer values and key names of a tutorial level in one shared instance, and
 * turns three of the flags into shown or hidden match windows. Level data enters through
 * ParseLevelInfo, which hands a "Tutorial" element to ParseGameEvents. Each flag text then passes
 * through SetFlagFromText and GetFlagIndex to SetFlag, which ends in Apply, where the windows are
 * set from the flags. The game-events switch gates both Apply and StepPreparationTime. Windows are
 * looked up by name at each use, and one that is not there is passed over.
 */
#include "Thalk/Game/Actors/Match/GameEventsManager.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/Path.h"
#include "Sdk/GUI/GuiSystem.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <cstdlib>

namespace Thalk
{
namespace
{
// Same order as the GameEventFlag enumerators, since the constructor pairs name i with index i:
// "LockXPBar" is entry 5, as is GAME_EVENT_LOCK_XP_BAR. A new flag needs its name here at the same
// place, or the constructor's loop up to GAME_EVENT_FLAG_COUNT runs past this table.
constexpr const char* const FLAG_NAMES[] = {
    "DisablePreparationTimer",
    "DisableTreasureGames",
    "DisableXPBar",
    "DisableRespawnTimer",
    "LockPreparationTimer",
    "LockXPBar",
    "HideBottomUI",
    "ModifyRespawnTime",
};

// Hidden by "HideBottomUI", in this order.
constexpr const char* const BOTTOM_WINDOWS[] = {
    "Match/CadreStat2",
    "Match/CadreStat1",
    "Match/Habillage_Right_Bottom",
    "Match/Action2",
    "Match/Action3",
    "Match/Action4",
    "Match/Action5",
    "Match/Action6",
    "Match/Action7",
    "Match/Sort1_Img",
    "Match/Sort2_Img",
    "Match/Sort3_Img",
    "Match/Sort4_Img",
    "Match/Sort5_Img",
    "Match/ChestData/Chest",
    "Match/PtSort",
    "Match/ChestData/BarChestTeam1",
    "Match/ChestData/BarChestTeam2",
    "Match/Invent1",
    "Match/Invent2",
    "Match/Invent3",
    "Match/Invent4",
    "Match/Invent5",
    "Match/Invent6",
    "Match/Objective",
    "Match/NameHero",
};

const char TUTORIAL_BOX[] = "Match/TutorialBox";
const char TUTORIAL_BOX_TEXT[] = "Match/TutorialBox/TutorialBoxTxt";

// Null without a current GUI system, so the setters below also work in a run without windows.
Sdk::CGuiWindow* FindWindow(const char* szName)
{
    Sdk::CGuiSystem* pSystem = CGuiEventsReceiverBase::CurrentGuiSystem();
    return pSystem ? pSystem->GetWindow(Sdk::CPath(szName)) : nullptr;
}

// The owning pointer sits in a function static, built at the first call; Destroy empties it and a
// later GetInstance fills it again.
std::unique_ptr<GameEventsManager>& Instance()
{
    static std::unique_ptr<GameEventsManager> s_pInstance;
    return s_pInstance;
}
} // namespace

GameEventsManager::GameEventsManager()
{
    for (std::int32_t i = 0; i < GAME_EVENT_FLAG_COUNT; ++i)
        m_mFlagNames[FLAG_NAMES[i]] = i;
}

GameEventsManager& GameEventsManager::GetInstance()
{
    if (!Instance())
        Instance().reset(new GameEventsManager());
    return *Instance();
}

// References taken from GetInstance dangle after this; the next GetInstance starts from cleared
// flags and no level data.
void GameEventsManager::Destroy()
{
    Instance().reset();
}

bool GameEventsManager::ParseGameEvents(const Sdk::CDataTree* pTutorial)
{
    if (pTutorial == nullptr)
        return false;
    // Has to come before the flags: SetFlag calls Apply, which does nothing while this is false.
    m_bGameEventsLevel = true;
    const int iFlags = pTutorial->CountChildren("Flag");
    for (int i = 0; i < iFlags; ++i)
        SetFlagFromText(pTutorial->GetChild("Flag", i)->GetString());
    ResetKeyNames();
    return true;
}

bool GameEventsManager::ParseLevelInfo(const Sdk::CDataTree* pLevelInfo)
{
    const Sdk::CDataTree* pTutorial = pLevelInfo ? pLevelInfo->GetChild("Tutorial") : nullptr;
    if (pTutorial != nullptr)
        return ParseGameEvents(pTutorial);
    m_bGameEventsLevel = false;
    Reset();
    return false;
}

void GameEventsManager::ResetKeyNames()
{
    // Replaces the whole map, so entries added through GetTextParameters are dropped too.
    m_mTextParameters = {{"KEYLEFT", "Q"}, {"KEYRIGHT", "D"}};
}

bool GameEventsManager::SetFlagFromText(const std::string& strText)
{
    const std::size_t uiEqual = strText.find('=');
    if (uiEqual == std::string::npos)
        return false;
    // Nothing is trimmed: "LockXPBar=1" gives index 5, while "LockXPBar = 1" looks up the name
    // with its trailing space and is refused.
    const int iFlag = GetFlagIndex(strText.substr(0, uiEqual));
    if (iFlag < 0)
        return false;
    const std::string strValue = strText.substr(uiEqual + 1);
    SetFlag(iFlag, strValue == "1" || strValue == "true");
    return true;
}

void GameEventsManager::SetFlag(int iIndex, bool bValue)
{
    if (iIndex < 0 || iIndex >= GAME_EVENT_FLAG_COUNT)
        return;
    m_abFlags[static_cast<std::size_t>(iIndex)] = bValue;
    Apply();
}

bool GameEventsManager::GetFlag(int iIndex) const
{
    // The range tests come first, so a bad index reads as a cleared flag and never reaches the
    // array.
    return iIndex >= 0 && iIndex < GAME_EVENT_FLAG_COUNT && m_abFlags[static_cast<std::size_t>(iIndex)];
}

int GameEventsManager::GetFlagIndex(const std::string& strName) const
{
    const auto it = m_mFlagNames.find(strName);
    return it != m_mFlagNames.end() ? it->second : -1;
}

void GameEventsManager::Reset()
{
    m_abFlags.fill(false);
    Apply();
}

void GameEventsManager::SetGameEventsLevel(bool bOn)
{
    m_bGameEventsLevel = bOn;
    if (!bOn)
        Reset();
}

void GameEventsManager::SetData(const std::string& strText)
{
    const std::size_t uiEqual = strText.find('=');
    if (uiEqual == std::string::npos)
        return;
    // Setting a name again overwrites its value. "wave=3" stores 3 under "wave"; "wave=x" stores
    // 0, as atoi finds no digits.
    m_mLevelData[strText.substr(0, uiEqual)] = std::atoi(strText.c_str() + uiEqual + 1);
}

std::int32_t GameEventsManager::GetData(const std::string& strName) const
{
    const auto it = m_mLevelData.find(strName);
    return it != m_mLevelData.end() ? it->second : 0;
}

void GameEventsManager::Apply()
{
    // On an ordinary level the flags leave the windows alone.
    if (!m_bGameEventsLevel)
        return;
    const bool bRespawnTimer = !GetFlag(GAME_EVENT_DISABLE_RESPAWN_TIMER);
    SetWindowVisible("Match/BackgroundMenu/Respawn_Value", bRespawnTimer);
    SetWindowVisible("Match/BackgroundMenu/Respawn_Text", bRespawnTimer);
    const bool bXPBar = !GetFlag(GAME_EVENT_DISABLE_XP_BAR);
    SetWindowVisible("Match/Level", bXPBar);
    SetWindowVisible("Match/NumLevel", bXPBar);
    const bool bBottom = !GetFlag(GAME_EVENT_HIDE_BOTTOM_UI);
    for (const char* szName : BOTTOM_WINDOWS)
        SetWindowVisible(szName, bBottom);
}

float GameEventsManager::StepPreparationTime(float fTimeLeft, float fDt) const
{
    // With 10 seconds left and a step of 0.5, an unlocked timer gives 9.5, a locked one 10, and a
    // locked and disabled one -1. The disable flag counts here just together with the lock.
    if (!m_bGameEventsLevel || !GetFlag(GAME_EVENT_LOCK_PREPARATION_TIMER))
        return fTimeLeft - fDt;
    return GetFlag(GAME_EVENT_DISABLE_PREPARATION_TIMER) ? -1.0f : fTimeLeft;
}

void GameEventsManager::SetWindowVisible(const char* szName, bool bVisible)
{
    if (Sdk::CGuiWindow* pWindow = FindWindow(szName))
        pWindow->SetVisible(bVisible);
}

void GameEventsManager::SetWindowText(const char* szName, const std::string& strText)
{
    Sdk::CGuiWindow* pWindow = FindWindow(szName);
    if (pWindow != nullptr && pWindow->GetCeguiWindow() != nullptr)
        Sdk::SetGuiText(*pWindow->GetCeguiWindow(), strText);
}

void GameEventsManager::SetTutorialBoxText(const std::string& strText)
{
    // Also the record of a run without windows.
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Tutorial box : %s", strText.c_str());
    // The log line is written whether or not the text window exists.
    SetWindowText(TUTORIAL_BOX_TEXT, strText);
}

void GameEventsManager::SetTutorialBoxVisible(bool bVisible)
{
    SetWindowVisible(TUTORIAL_BOX, bVisible);
}
} // namespace Thalk
