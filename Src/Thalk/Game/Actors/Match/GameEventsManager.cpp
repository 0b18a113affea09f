#include "Thalk/Game/Actors/Match/GameEventsManager.h"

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

const char TUTORIAL_BOX[] = "Match/TutorialBox";
const char TUTORIAL_BOX_TEXT[] = "Match/TutorialBox/TutorialBoxTxt";

Sdk::CGuiWindow* FindWindow(const char* szName)
{
    Sdk::CGuiSystem* pSystem = CGuiEventsReceiverBase::CurrentGuiSystem();
    return pSystem ? pSystem->GetWindow(Sdk::CPath(szName)) : nullptr;
}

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

void GameEventsManager::Destroy()
{
    Instance().reset();
}

bool GameEventsManager::SetFlagFromText(const std::string& strText)
{
    const std::size_t uiEqual = strText.find('=');
    if (uiEqual == std::string::npos)
        return false;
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
    m_mLevelData[strText.substr(0, uiEqual)] = std::atoi(strText.c_str() + uiEqual + 1);
}

std::int32_t GameEventsManager::GetData(const std::string& strName) const
{
    const auto it = m_mLevelData.find(strName);
    return it != m_mLevelData.end() ? it->second : 0;
}

void GameEventsManager::Apply()
{
    ++m_iApplyCount;
}
void GameEventsManager::SetTutorialBoxText(const std::string& strText)
{
    Sdk::CGuiWindow* pText = FindWindow(TUTORIAL_BOX_TEXT);
    if (pText != nullptr && pText->GetCeguiWindow() != nullptr)
        Sdk::SetGuiText(*pText->GetCeguiWindow(), strText);
}

void GameEventsManager::SetTutorialBoxVisible(bool bVisible)
{
    if (Sdk::CGuiWindow* pBox = FindWindow(TUTORIAL_BOX))
        pBox->SetVisible(bVisible);
}
} // namespace Thalk
