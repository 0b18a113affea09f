/*
 * Registers itself as the process-wide game-center host for as long as it lives, so client code
 * that asks for the host reaches the test's own data. A test writes the public members and the
 * getters hand them back; calls coming from the client are recorded as flags, counters or list
 * entries for the test to check afterwards.
 */
#pragma once

#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenter.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"

#include "Sdk/Data/DataTree.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Test
{
// The game as the game-center client sees it, filled by each test: script
// variables, a configuration tree, the settings component, the GUI and match
// actors, texts that show their label and parameters, and the dial boxes.
class CTestGameCenterHost : public Thalk::CGameCenterHost
{
public:
    CTestGameCenterHost() : m_config("Game") { Thalk::SetGameCenterHost(this); }
    ~CTestGameCenterHost() override
    {
        // The data manager goes while this host is still registered and its members are alive, so
        // anything its teardown asks of the host still finds an answer.
        Thalk::DataInfoManager::DestroyInstance();
        Thalk::SetGameCenterHost(nullptr);
    }

    const Sdk::CDataTree* GetGameConfig() const override { return &m_config; }
    Thalk::CGameCenter* GetGameCenter() const override { return m_bHasComponent ? &m_component : nullptr; }
    bool GetScriptBool(const std::string& strName, bool bDefault) const override
    {
        // Only the exact text "true" reads as true: a stored "1" or "True" gives false even when
        // bDefault is true. The default serves missing names alone.
        const auto it = m_mapScript.find(strName);
        return it == m_mapScript.end() ? bDefault : it->second == "true";
    }
    std::string GetScriptString(const std::string& strName, const std::string& strDefault) const override
    {
        const auto it = m_mapScript.find(strName);
        return it == m_mapScript.end() ? strDefault : it->second;
    }
    void SetGameCenterConnectionLost(bool bLost) override { m_bConnectionLost = bLost; }
    Sdk::CActor* GetGuiActor() const override { return m_pGuiActor; }
    Sdk::CActor* GetMatchActor() const override { return m_pMatchActor; }
    // Without a match actor the answer is false, whatever the flag says.
    bool IsLocalPlayerInMatch() const override { return m_pMatchActor && m_bLocalPlayerInMatch; }
    void OnMatchHostLost() override { ++m_iMatchHostLost; }
    bool IsConvertingLevels() const override { return m_bConvertingLevels; }
    void EndLevelConversion() override { ++m_iConversionEnds; }
    std::string GetLanguage() const override { return m_strLanguage; }
    std::string GetText(const std::string& strLabel) const override { return "[" + strLabel + "]"; }
    std::string GetFormattedText(const std::string& strLabel, const TextParameters& mapParameters) const override
    {
        // Label "Invite" with the parameter name=Bob gives "[Invite name=Bob]", so a test can
        // check both the key and the values passed.
        std::string strText = "[" + strLabel;
        for (const auto& parameter : mapParameters)
        {
            strText += " " + parameter.first + "=" + parameter.second;
        }
        return strText + "]";
    }
    void ShowOkDialBox(const std::string& strTitleKey, const std::string& strTextKey) override
    {
        m_vDialBoxes.emplace_back(strTitleKey, strTextKey);
    }
    Sdk::CFileSystem* GetFileSystem() const override { return m_pFileSystem; }
    Sdk::CLog* GetLog() const override { return m_pLog; }

    // Adds "ServerConfig"/name with the host and port to the configuration.
    void AddServerConfig(const std::string& strName, const std::string& strHost, const std::string& strPort)
    {
        // Existing nodes are reused, so a second call with the same name overwrites host and port
        // instead of adding an entry.
        Sdk::CDataTree* pConfig = m_config.GetOrCreateChild("ServerConfig")->GetOrCreateChild(strName);
        pConfig->GetOrCreateChild("Host")->m_Value.SetFromString(strHost);
        pConfig->GetOrCreateChild("Port")->m_Value.SetFromString(strPort);
    }

    Sdk::CDataTree m_config;
    // Mutable because the const GetGameCenter() hands out a non-const pointer to it.
    mutable Thalk::CGameCenter m_component;
    bool m_bHasComponent = true;
    std::map<std::string, std::string> m_mapScript;
    bool m_bConnectionLost = false;
    Sdk::CActor* m_pGuiActor = nullptr;
    Sdk::CActor* m_pMatchActor = nullptr;
    bool m_bLocalPlayerInMatch = false;
    // A count rather than a flag, so a test can tell one notification from a repeated one.
    int m_iMatchHostLost = 0;
    bool m_bConvertingLevels = false;
    int m_iConversionEnds = 0;
    std::string m_strLanguage = "English";
    std::vector<std::pair<std::string, std::string>> m_vDialBoxes;
    Sdk::CFileSystem* m_pFileSystem = nullptr;
    Sdk::CLog* m_pLog = nullptr;
};
} // namespace Test
