#pragma once

#include "Sdk/Math/Vector.h"
#include "Sdk/Utility/Any.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
// The kit's settings and data document: a tree of named nodes, each holding
// one variant value. Children are found by name without regard to ASCII
// letter case, or by a path of names separated by "/" or "\\"; a missing node
// is never an error and yields null, the shared empty node or a default.
// A node owns its children; nodes are never copied.
class CDataTree
{
public:
    CDataTree();
    explicit CDataTree(const std::string& strName);
    ~CDataTree();
    CDataTree(const CDataTree&) = delete;
    CDataTree& operator=(const CDataTree&) = delete;

    // The one node with no name, no children and the empty text, shared by
    // the whole program. It is only ever handed out read-only.
    static const CDataTree& GetEmpty();

    // ---- Lookups; an index counts only the children whose name matches ----
    // name may be a path; the index applies to its last component.
    CDataTree* GetChild(const std::string& strName, int iIndex = 0);
    const CDataTree* GetChild(const std::string& strName, int iIndex = 0) const;
    // Each intermediate name takes its first match.
    CDataTree* GetChild(const std::string& strName1, const std::string& strName2, int iIndex = 0);
    const CDataTree* GetChild(const std::string& strName1, const std::string& strName2, int iIndex = 0) const;
    CDataTree* GetChild(const std::string& strName1, const std::string& strName2, const std::string& strName3,
                        int iIndex = 0);
    const CDataTree* GetChild(const std::string& strName1, const std::string& strName2, const std::string& strName3,
                              int iIndex = 0) const;
    CDataTree* GetChild(const std::string& strName1, const std::string& strName2, const std::string& strName3,
                        const std::string& strName4, int iIndex = 0);
    const CDataTree* GetChild(const std::string& strName1, const std::string& strName2, const std::string& strName3,
                              const std::string& strName4, int iIndex = 0) const;
    // Never null: the shared empty node when nothing matches.
    const CDataTree* GetChildOrEmpty(const std::string& strName, int iIndex = 0) const;
    bool HasChild(const std::string& strName) const;
    // This node's children first, then each child's subtree in child order.
    CDataTree* FindChild(const std::string& strName, int iIndex = 0);
    const CDataTree* FindChild(const std::string& strName, int iIndex = 0) const;
    // Creates the missing nodes of the path; exactly one node for a missing
    // last component, whatever the index. Never null.
    CDataTree* GetOrCreateChild(const std::string& strName, int iIndex = 0);
    static CDataTree* GetChildOf(CDataTree* pNode, const std::string& strName, int iIndex = 0);
    static const CDataTree* GetChildOf(const CDataTree* pNode, const std::string& strName, int iIndex = 0);

    int GetNbChildren() const { return int(m_vpChildren.size()); }
    // name is a plain name here, never split into a path.
    int CountChildren(const std::string& strName) const;
    CDataTree* GetChildAt(int iPosition);
    const CDataTree* GetChildAt(int iPosition) const;

    // ---- Structure ----
    // The parent takes ownership; the node must belong to no other parent.
    void AddChild(CDataTree* pNode);
    void AddChild(std::unique_ptr<CDataTree> pNode);
    // Destroys the child that is this very node; false when it is not a child.
    bool RemoveChild(const CDataTree* pNode);
    void DeleteChildren();
    // Empties the sequence without destroying: the caller already holds them.
    void DetachChildren();

    // ---- Values ----
    void SetInt(int iValue);
    void SetBool(bool bValue);

    std::string GetString() const;
    std::string GetChildString(const std::string& strName, const std::string& strDefault) const;
    std::string GetChildString(const std::string& strName) const;
    int GetChildInt(const std::string& strName, int iDefault) const;
    int GetChildInt(const std::string& strName) const;
    uint16_t GetChildUShort(const std::string& strName) const;
    float GetChildFloat(const std::string& strName, float fDefault) const;
    float GetChildFloat(const std::string& strName) const;
    bool GetChildBool(const std::string& strName, bool bDefault) const;
    Math::CVector2 GetVector2() const;
    Math::CVector2 GetChildVector2(const std::string& strName, const Math::CVector2& vDefault) const;
    Math::CVector3 GetVector3() const;
    Math::CVector3 GetChildVector3(const std::string& strName, const Math::CVector3& vDefault) const;
    std::vector<std::string> GetStringList() const;
    std::vector<std::string> GetChildStringList(const std::string& strName,
                                                const std::vector<std::string>& vDefault) const;
    std::vector<std::string> GetChildStringList(const std::string& strName) const;

    std::string m_strName;
    CAny m_Value;

private:
    const CDataTree* FindByName(const std::string& strName, int iIndex) const;
    template <typename T, typename FConvert>
    T ChildValue(const std::string& strName, const T& defaultValue, FConvert convert) const;

    std::vector<std::unique_ptr<CDataTree>> m_vpChildren;
};

// Names compare as _stricmp does: A-Z fold to a-z, every other byte as is, up
// to the first zero byte.
bool DataTreeNamesEqual(const std::string& strA, const std::string& strB);
} // namespace Sdk
