#include "Thalk/UserData/UserData.h"

namespace Thalk
{
bool CUserData::Init()
{
    m_options = COptions();
    m_bInitialized = true;
    return true;
}

void CUserData::Release()
{
    m_bInitialized = false;
}
} // namespace Thalk
