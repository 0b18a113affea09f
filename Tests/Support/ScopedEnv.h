#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Test
{
// Sets an environment variable for the object's life time and puts the
// previous value back afterwards.
class CScopedEnv
{
public:
    CScopedEnv(std::string strName, const std::string& strValue) : m_strName(std::move(strName))
    {
        if (const char* szOld = std::getenv(m_strName.c_str()))
            m_strOld = szOld;
        setenv(m_strName.c_str(), strValue.c_str(), 1);
    }
    ~CScopedEnv()
    {
        if (m_strOld)
            setenv(m_strName.c_str(), m_strOld->c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_strOld;
};
} // namespace Test
