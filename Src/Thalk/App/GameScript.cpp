#include "Thalk/App/GameScript.h"

#include <strings.h>

namespace Thalk
{
bool CGameScript::CNoCase::operator()(const std::string& strLeft, const std::string& strRight) const
{
    return strcasecmp(strLeft.c_str(), strRight.c_str()) < 0;
}

void CGameScript::SetVariable(const std::string& strName, const Sdk::CAny& value)
{
    m_mVariables[strName] = value;
}

const Sdk::CAny& CGameScript::FindVariable(const std::string& strName, const Sdk::CAny& defaultValue) const
{
    const auto it = m_mVariables.find(strName);
    return it != m_mVariables.end() ? it->second : defaultValue;
}

bool CGameScript::GetBool(const std::string& strName, bool bDefault) const
{
    Sdk::CAny defaultValue;
    defaultValue = bDefault;
    return FindVariable(strName, defaultValue).ToBool();
}

std::string CGameScript::GetVariableString(const std::string& strName, const std::string& strDefault) const
{
    Sdk::CAny defaultValue;
    defaultValue.SetFromString(strDefault);
    return FindVariable(strName, defaultValue).ToString();
}

bool CGameScript::HasVariable(const std::string& strName) const
{
    return m_mVariables.count(strName) != 0;
}
} // namespace Thalk
