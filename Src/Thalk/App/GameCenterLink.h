#pragma once

#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"

namespace Thalk
{
class CGame;

// The running game as the game-center client sees it. Installed by the
// "Game-Center" system for its life time.
class CGameCenterLink final : public CGameCenterHost
{
public:
    explicit CGameCenterLink(CGame& game) : m_game(game) {}

    const Sdk::CDataTree* GetGameConfig() const override;
    CGameCenter* GetGameCenter() const override;
    bool GetScriptBool(const std::string& strName, bool bDefault) const override;
    std::string GetScriptString(const std::string& strName, const std::string& strDefault) const override;
    void SetGameCenterConnectionLost(bool bLost) override
    {
        m_bConnectionLost = bLost;
        m_bLostInMatch = m_bLostInMatch || (bLost && GetMatchActor() != nullptr);
    }
    // Null before the root actor exists, and outside a match for the match actor.
    Sdk::CActor* GetGuiActor() const override;
    Sdk::CActor* GetMatchActor() const override;
    bool IsLocalPlayerInMatch() const override;
    void OnMatchHostLost() override;
    bool IsConvertingLevels() const override;
    void EndLevelConversion() override;
    std::string GetLanguage() const override;
    std::string GetText(const std::string& strLabel) const override;
    std::string GetFormattedText(const std::string& strLabel, const TextParameters& mapParameters) const override;
    void ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey) override;
    Sdk::CFileSystem* GetFileSystem() const override;
    Sdk::CLog* GetLog() const override;

    // Set when the connection to the game center was lost; the start menus clear it.
    bool IsGameCenterConnectionLost() const { return m_bConnectionLost; }
    // Lost while a match ran: the menus then open on the login screen. Cleared as it is read.
    bool TakeConnectionLostInMatch()
    {
        const bool bLost = m_bLostInMatch;
        m_bLostInMatch = false;
        return bLost;
    }

private:
    CGame& m_game;
    bool m_bConnectionLost = false;
    bool m_bLostInMatch = false;
};
} // namespace Thalk
