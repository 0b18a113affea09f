#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"

#include <string>
#include <type_traits>

namespace Thalk
{
// A fault of a character data file goes to the game log: assertions may be
// off, and the character then plays with the defaults.
void LogDataFault(const std::string& strText);

// A text that reads whole as a finite number (blanks around it allowed).
bool IsNumberText(const std::string& strText);

// The value of the node's child key; otherwise, when the key is counted, the
// missing count grows, the miss is reported and the default is answered. A
// number key whose text is no number counts as missing too.
template <class T>
T ReadMarkup(int* piMissing, const std::string& strFile, const Sdk::CDataTree* pNode, const char* szKey,
             const T& kDefault)
{
    const Sdk::CDataTree* pChild = pNode ? pNode->GetChild(szKey) : nullptr;
    if constexpr (std::is_arithmetic_v<T>)
    {
        if (pChild && pChild->m_Value.GetType() == Sdk::CAny::TYPE_STRING && !IsNumberText(pChild->m_Value.ToString()))
        {
            if (piMissing)
                ++*piMissing;
            LogDataFault("Wrong " + std::string(szKey) + " markup in " + strFile + ": \"" + pChild->m_Value.ToString() +
                         "\" is no number, the default is taken");
            SDK_ASSERT_TEXT(false, "false", "Wrong " + std::string(szKey) + " markup in " + strFile);
            return kDefault;
        }
    }
    if (pChild)
        return pChild->m_Value.template To<T>();
    if (piMissing)
    {
        ++*piMissing;
        LogDataFault("Missing " + std::string(szKey) + " markup in " + strFile + ", the default is taken");
        SDK_ASSERT_TEXT(false, "false", "Missing " + std::string(szKey) + " markup in " + strFile);
    }
    return kDefault;
}
} // namespace Thalk
