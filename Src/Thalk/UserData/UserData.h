#pragma once

#include <string>

namespace Thalk
{
// The player's options; their file and their screen come later. The
// language code defaults to "Eng".
class COptions
{
public:
    const std::string& GetLanguage() const { return m_strLanguage; }
    void SetLanguage(const std::string& strLanguage) { m_strLanguage = strLanguage; }
    bool AreCinematicsAllowed() const { return m_bCinematics; }
    void SetFullScreen(bool bFullScreen) { m_bFullScreen = bFullScreen; }
    bool IsFullScreen() const { return m_bFullScreen; }

private:
    std::string m_strLanguage = "Eng";
    bool m_bCinematics = true;
    bool m_bFullScreen = true;
};

// What the game keeps for the player: the options.
class CUserData
{
public:
    bool Init();
    void Release();

    COptions* GetOptions() { return m_bInitialized ? &m_options : nullptr; }

private:
    bool m_bInitialized = false;
    COptions m_options;
};
} // namespace Thalk
