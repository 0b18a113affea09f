/*
 * Builds class descriptors and answers ancestry questions by following parent pointers
 * recursively. A descriptor does not own its parents, so they have to outlive it.
 */
#include "Sdk/Common/ClassDesc.h"

namespace Sdk
{
CClassDesc::CClassDesc(const char* szName, const CClassDesc* pParent0, const CClassDesc* pParent1,
                       const CClassDesc* pParent2, const CClassDesc* pParent3, const CClassDesc* pParent4,
                       const CClassDesc* pParent5, const CClassDesc* pParent6, const CClassDesc* pParent7,
                       const CClassDesc* pParent8)
{
    m_vpParents.reserve(MAX_PARENTS);
    for (const CClassDesc* pParent :
         {pParent0, pParent1, pParent2, pParent3, pParent4, pParent5, pParent6, pParent7, pParent8})
    {
        if (pParent != nullptr)
        {
            m_vpParents.push_back(pParent);
        }
    }
    const std::string strName = szName != nullptr ? szName : "";
    // A longer name is cut to MAX_NAME_LENGTH characters without any report.
    m_strName = strName.substr(0, MAX_NAME_LENGTH);
}

std::string CClassDesc::ToString() const
{
    if (m_vpParents.empty())
    {
        return m_strName;
    }
    // Parentheses appear only from two parents on: D with root parents B and C reads "D->(B|C)",
    // with B alone "D->B".
    const bool bGroup = m_vpParents.size() >= 2;
    std::string strText = m_strName + "->";
    if (bGroup)
    {
        strText += "(";
    }
    for (std::size_t i = 0; i < m_vpParents.size(); ++i)
    {
        if (i > 0)
        {
            strText += "|";
        }
        // An ancestor reached through two parents is written once for each path.
        strText += m_vpParents[i]->ToString();
    }
    if (bGroup)
    {
        strText += ")";
    }
    return strText;
}

bool CClassDesc::IsKindOf(const CClassDesc* pDesc) const
{
    if (this == pDesc)
    {
        return true;
    }
    for (const CClassDesc* pParent : m_vpParents)
    {
        // Stored parents are never null, so the call needs no check, and a null pDesc matches
        // nothing.
        if (pParent->IsKindOf(pDesc))
        {
            return true;
        }
    }
    return false;
}
} // namespace Sdk
