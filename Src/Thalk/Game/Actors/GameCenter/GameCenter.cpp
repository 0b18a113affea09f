#include "Thalk/Game/Actors/GameCenter/GameCenter.h"

namespace Thalk
{
bool CGameCenter::Init(const Sdk::CDataTree* pSettings, const std::string& strLanguage, Sdk::CLog*)
{
    m_pSettings = pSettings;
    m_strLanguage = strLanguage;
    return true;
}

void CGameCenter::Release()
{
    m_pSettings = nullptr;
}

bool CGameCenter::Update(std::uint32_t)
{
    return true;
}

bool CGameCenter::Step(std::uint32_t)
{
    return true;
}
} // namespace Thalk
