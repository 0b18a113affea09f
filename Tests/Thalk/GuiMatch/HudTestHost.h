#pragma once

#include "Thalk/Game/Actors/Character/CharacterAttributes.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Net/Command/NetCommand.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GuiMatchTest
{
// The game as the HUD's tests see it: bound keys, and a record of the
// alerts, input-context switches and orders sent to the peers.
class CHudHost : public Thalk::CGameActorsHost
{
public:
    CHudHost() { Thalk::SetGameActorsHost(this); }
    ~CHudHost() override { Thalk::SetGameActorsHost(nullptr); }
    const Sdk::CDataTree* GetGameConfig() const override { return nullptr; }
    bool GetScriptBool(const std::string&, bool bDefault) const override { return bDefault; }
    bool IsExitRequested() const override { return false; }
    void ClearExitRequest() override {}
    void EndRun() override {}
    void ChangeSync(bool) override {}
    bool IsHost() const override { return true; }
    void SendNetCommand(std::uint32_t, std::uint32_t) override {}
    Sdk::CRandomMT* GetSyncRandom() const override { return nullptr; }
    void AppendTurnLog(const std::string&) override {}
    void SetTimeScale(float, std::size_t) override {}
    void ResetTimeSources() override {}
    bool GetVideoMode(int&, int&) const override { return false; }
    void GetScreenSize(int&, int&) const override {}
    void ChangeResolution(int, int) override {}
    void SetRendererDrawing(bool) override {}
    void SetSceneDrawing(bool) override {}
    void SetVideoInput(bool, std::function<void()>) override {}
    bool IsGuiTransitionRunning() const override { return false; }
    std::int32_t GetShortcutKey(std::int32_t iAction) const override
    {
        const auto it = m_mapKeys.find(iAction);
        return it != m_mapKeys.end() ? it->second : -1;
    }
    void ShowMatchAlert(const std::string& strLabel) override { m_vstrAlerts.push_back(strLabel); }
    bool ActivateInputContext(const std::string& strName) override
    {
        m_vstrContexts.push_back("+" + strName);
        return true;
    }
    bool DeactivateInputContext(const std::string& strName) override
    {
        m_vstrContexts.push_back("-" + strName);
        return true;
    }
    bool HasNetworkSession() const override { return m_bSession; }
    bool SendPause() override
    {
        ++m_iPauses;
        return true;
    }
    std::string GetVersionText() const override { return m_strVersion; }
    void SetTimeChannelPaused(bool bPaused, std::size_t) override { m_vbTimePaused.push_back(bPaused); }
    void SendCharacterCommand(const Thalk::CNetCommand& kCommand) override { m_vkSent.push_back(kCommand); }
    void GetLaunchSession(Thalk::CLaunchSession& kSession) const override { kSession = m_kSession; }

    std::map<std::int32_t, std::int32_t> m_mapKeys;
    std::vector<std::string> m_vstrAlerts;
    std::vector<std::string> m_vstrContexts;
    std::vector<Thalk::CNetCommand> m_vkSent;
    bool m_bSession = false;
    int m_iPauses = 0;
    std::string m_strVersion = "1.0.0.0";
    std::vector<bool> m_vbTimePaused;
    // The match's players as the network's player list gives them.
    Thalk::CLaunchSession m_kSession;
};

// A hero of team 1 named "<login> - Bolt", alive at half of his 120 life
// points: his plate and life bar show over him.
inline std::unique_ptr<Thalk::CHero> MakePlatedHero(const char* szLogin)
{
    auto pHero = std::make_unique<Thalk::CHero>();
    pHero->SetTeam(1);
    pHero->SetLogin(szLogin);
    pHero->SetCharacterName("Bolt");
    pHero->SetBaseValue(Thalk::ATTRIBUTE_PV_MAX, 120.0f);
    pHero->SetLife(60.0f);
    return pHero;
}

// Every point of the world projects where the two values say when the HUD
// asks, on screen and in sight: the test moves it by changing them.
inline void ProjectEverythingTo(Thalk::CGuiMatch& kHud, const float& fAtX, const float& fAtY)
{
    kHud.SetProjector(
        [&fAtX, &fAtY](const NiPoint3&, float& fX, float& fY)
        {
            fX = fAtX;
            fY = fAtY;
            return true;
        },
        [](const NiPoint3&, float) { return true; });
}

} // namespace GuiMatchTest
