#pragma once

#include "Sdk/Data/DataTree.h"

#include <memory>
#include <string>

namespace Sdk
{
// Builders of written documents: each adds a new last child to kParent and
// answers it.
inline CDataTree& AddChildNode(CDataTree& kParent, const std::string& strName)
{
    auto pNode = std::make_unique<CDataTree>(strName);
    CDataTree& kNode = *pNode;
    kParent.AddChild(std::move(pNode));
    return kNode;
}

// A number or a bool, written in the kit's text form of its type.
template <class T> CDataTree& AddChildValue(CDataTree& kParent, const std::string& strName, const T& value)
{
    CDataTree& kNode = AddChildNode(kParent, strName);
    kNode.m_Value = value;
    return kNode;
}

inline CDataTree& AddChildText(CDataTree& kParent, const std::string& strName, const std::string& strText)
{
    CDataTree& kNode = AddChildNode(kParent, strName);
    kNode.m_Value.SetFromString(strText);
    return kNode;
}
} // namespace Sdk
