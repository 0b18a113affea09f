#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"

#include <string>

namespace Thalk
{
// The value of the node's child key; otherwise, when the key is counted, the
// missing count grows, the miss is reported and the default is answered.
template <class T>
T ReadMarkup(int* piMissing, const std::string& strFile, const Sdk::CDataTree* pNode, const char* szKey,
             const T& kDefault)
{
    const Sdk::CDataTree* pChild = pNode ? pNode->GetChild(szKey) : nullptr;
    if (pChild)
        return pChild->m_Value.template To<T>();
    if (piMissing)
    {
        ++*piMissing;
        SDK_ASSERT_TEXT(false, "false", "Missing " + std::string(szKey) + " markup in " + strFile);
    }
    return kDefault;
}
} // namespace Thalk
