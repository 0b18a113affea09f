#pragma once

#include "Sdk/Utility/Any.h"

#include <map>
#include <string>

namespace Thalk
{
// The process-wide table of named script variables, shared by the command
// line and the game's code. Names compare without regard to case.
class CGameScript
{
public:
    void SetVariable(const std::string& strName, const Sdk::CAny& value);
    // The stored value, or the default when the variable does not exist.
    const Sdk::CAny& FindVariable(const std::string& strName, const Sdk::CAny& defaultValue) const;
    bool GetBool(const std::string& strName, bool bDefault = false) const;
    std::string GetVariableString(const std::string& strName, const std::string& strDefault) const;
    bool HasVariable(const std::string& strName) const;

private:
    struct CNoCase
    {
        bool operator()(const std::string& strLeft, const std::string& strRight) const;
    };
    std::map<std::string, Sdk::CAny, CNoCase> m_mVariables;
};
} // namespace Thalk
