#pragma once

#include <cstdint>
#include <string>

namespace Sdk
{
class CDataTree;
class CLog;
} // namespace Sdk

namespace Thalk
{
// The settings component of the game-center client. It holds the language
// and the settings node; no connection is made yet.
class CGameCenter
{
public:
    CGameCenter() = default;
    CGameCenter(const CGameCenter&) = delete;
    CGameCenter& operator=(const CGameCenter&) = delete;
    virtual ~CGameCenter() = default;

    virtual bool Init(const Sdk::CDataTree* pSettings, const std::string& strLanguage, Sdk::CLog* pLog);
    virtual void Release();
    virtual bool Update(std::uint32_t uiFrameMs);
    virtual bool Step(std::uint32_t uiStepMs);

    const Sdk::CDataTree* GetSettings() const { return m_pSettings; }
    const std::string& GetLanguage() const { return m_strLanguage; }

private:
    const Sdk::CDataTree* m_pSettings = nullptr;
    std::string m_strLanguage;
};
} // namespace Thalk
