/*
 * Holds a tree of named values and finds nodes by name, by path or by position. Lookups by name
 * end in FindByName, which searches one node's direct children in order; the const overloads do
 * the work and the others cast their result. The typed child getters share ChildValue, which
 * returns the default for a missing node and otherwise converts the node's value. Each node owns
 * its children, so a pointer handed out lasts until that node or one of its ancestors is
 * destroyed; adding siblings does not move it.
 */
#include "Sdk/Data/DataTree.h"

#include "Sdk/Common/Log.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace Sdk
{
namespace
{
// Folds A to Z only and leaves other bytes alone, so name comparison does not depend on the
// locale, and accented letters must match exactly.
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Where a path splits: the first "/" or "\\", or npos for a plain name.
size_t FindPathSeparator(const std::string& strName)
{
    return strName.find_first_of("/\\");
}

// The components of "(x,y,z)" read as the pair form is: positions are unsigned
// 32-bit and a search that finds nothing gives the largest value, so that one
// past it wraps to 0. "1,2,3" and a lone "5" (read as every component) both
// parse; no syntax is checked.
template <size_t N> void ReadFloats(const std::string& strText, float (&afOut)[N])
{
    auto find = [&](char c, uint32_t uiFrom) -> uint32_t
    {
        const size_t uiFound = uiFrom < strText.size() ? strText.find(c, uiFrom) : std::string::npos;
        return uiFound == std::string::npos ? UINT32_MAX : uint32_t(uiFound);
    };
    uint32_t auiPos[N + 1];
    // Traced for "(1,2,3)": the positions are 0, 2, 4 and 6, and each component is the text
    // between two neighbours. For a lone "5" all positions are the largest value, so each start
    // wraps to 0 and each length to the largest value, which yields the whole text three times.
    auiPos[0] = find('(', 0);
    for (size_t i = 1; i < N; ++i)
        auiPos[i] = find(',', auiPos[i - 1] + 1u);
    auiPos[N] = find(')', auiPos[N - 1] + 1u);
    for (size_t i = 0; i < N; ++i)
    {
        const uint32_t uiStart = auiPos[i] + 1u;
        const uint32_t uiLength = auiPos[i + 1] - auiPos[i] - 1u;
        // The range test is needed because substr throws when the start lies past the end. An
        // empty part reads as 0.
        const std::string strPart = uiStart < strText.size() ? strText.substr(uiStart, uiLength) : std::string();
        afOut[i] = float(std::atof(strPart.c_str()));
    }
}
} // namespace

// Stops at the first difference or at the end of strA, and the last comparison then decides: "ab"
// against "abc" compares the terminator with "c" and fails. It works on C strings, so anything
// after an embedded null is ignored.
bool DataTreeNamesEqual(const std::string& strA, const std::string& strB)
{
    const char* a = strA.c_str();
    const char* b = strB.c_str();
    for (; *a != '\0' && FoldAscii(*a) == FoldAscii(*b); ++a, ++b)
    {
    }
    return FoldAscii(*a) == FoldAscii(*b);
}

CDataTree::CDataTree()
{
    m_Value.SetFromString("");
}

CDataTree::CDataTree(const std::string& strName) : CDataTree()
{
    m_strName = strName;
}

CDataTree::~CDataTree()
{
    DeleteChildren();
}

// One shared node without children, created on first use. It stands in for a missing node so that
// lookups can be chained without null tests; it is const because all callers share it.
const CDataTree& CDataTree::GetEmpty()
{
    static const CDataTree s_empty;
    return s_empty;
}

// ---- Lookups ----------------------------------------------------------------

const CDataTree* CDataTree::FindByName(const std::string& strName, int iIndex) const
{
    int iCount = 0;
    for (const auto& pChild : m_vpChildren)
    {
        // The name test must come first, since the counter may advance only on a match.
        if (DataTreeNamesEqual(pChild->m_strName, strName) && iCount++ == iIndex)
            return pChild.get();
    }
    return nullptr;
}

// Walks a path such as "a/b/c" one component at a time. The leading components take the first
// match, and iIndex applies to the last one only, with no backtracking: if the first "a" has no
// "b", a second "a" is not tried.
const CDataTree* CDataTree::GetChild(const std::string& strName, int iIndex) const
{
    // A missing head would continue on the empty node, whose lookups find
    // nothing: stopping at once gives the same answer.
    const CDataTree* pNode = this;
    std::string strRest = strName;
    for (size_t uiSplit = FindPathSeparator(strRest); uiSplit != std::string::npos;
         uiSplit = FindPathSeparator(strRest))
    {
        pNode = pNode->FindByName(strRest.substr(0, uiSplit), 0);
        if (pNode == nullptr)
            return nullptr;
        strRest.erase(0, uiSplit + 1);
    }
    return pNode->FindByName(strRest, iIndex);
}

CDataTree* CDataTree::GetChild(const std::string& strName, int iIndex)
{
    return const_cast<CDataTree*>(std::as_const(*this).GetChild(strName, iIndex));
}

// The names are the steps from parent to child, and each may itself be a path. A missing step
// continues on the empty node and so ends in null.
const CDataTree* CDataTree::GetChild(const std::string& strName1, const std::string& strName2, int iIndex) const
{
    return GetChildOrEmpty(strName1)->GetChild(strName2, iIndex);
}

CDataTree* CDataTree::GetChild(const std::string& strName1, const std::string& strName2, int iIndex)
{
    // The cast never exposes the shared empty node: the const lookup ends in GetChild, which
    // returns a real child or null.
    return const_cast<CDataTree*>(std::as_const(*this).GetChild(strName1, strName2, iIndex));
}

const CDataTree* CDataTree::GetChild(const std::string& strName1, const std::string& strName2,
                                     const std::string& strName3, int iIndex) const
{
    return GetChildOrEmpty(strName1)->GetChildOrEmpty(strName2)->GetChild(strName3, iIndex);
}

CDataTree* CDataTree::GetChild(const std::string& strName1, const std::string& strName2, const std::string& strName3,
                               int iIndex)
{
    return const_cast<CDataTree*>(std::as_const(*this).GetChild(strName1, strName2, strName3, iIndex));
}

const CDataTree* CDataTree::GetChild(const std::string& strName1, const std::string& strName2,
                                     const std::string& strName3, const std::string& strName4, int iIndex) const
{
    return GetChildOrEmpty(strName1)->GetChildOrEmpty(strName2)->GetChildOrEmpty(strName3)->GetChild(strName4, iIndex);
}

CDataTree* CDataTree::GetChild(const std::string& strName1, const std::string& strName2, const std::string& strName3,
                               const std::string& strName4, int iIndex)
{
    return const_cast<CDataTree*>(std::as_const(*this).GetChild(strName1, strName2, strName3, strName4, iIndex));
}

// Never returns null. Compare the result with GetEmpty, or call HasChild, to tell a missing node
// from one that is there but blank.
const CDataTree* CDataTree::GetChildOrEmpty(const std::string& strName, int iIndex) const
{
    const CDataTree* pChild = GetChild(strName, iIndex);
    return pChild ? pChild : &GetEmpty();
}

bool CDataTree::HasChild(const std::string& strName) const
{
    return GetChild(strName, 0) != nullptr;
}

// Pre-order with an explicit stack, so a deep tree costs no call depth.
const CDataTree* CDataTree::FindChild(const std::string& strName, int iIndex) const
{
    std::vector<const CDataTree*> vpPending = {this};
    while (!vpPending.empty())
    {
        const CDataTree* pNode = vpPending.back();
        vpPending.pop_back();
        // The lookup runs on each visited node's children, so iIndex counts matches under one
        // parent, not across the tree. The starting node itself is never the result for its own
        // name.
        if (const CDataTree* pFound = pNode->GetChild(strName, iIndex))
            return pFound;
        // Pushed in reverse, so that the first child is popped first and its whole subtree is
        // searched before the second child.
        for (auto it = pNode->m_vpChildren.rbegin(); it != pNode->m_vpChildren.rend(); ++it)
            vpPending.push_back(it->get());
    }
    return nullptr;
}

CDataTree* CDataTree::FindChild(const std::string& strName, int iIndex)
{
    return const_cast<CDataTree*>(std::as_const(*this).FindChild(strName, iIndex));
}

// Returns the existing node or builds the missing part of the path. For "a/b" where only "a"
// exists, the first pass finds no "a/b", steps into "a", and the second pass appends "b" there.
// New nodes keep the spelling given here.
CDataTree* CDataTree::GetOrCreateChild(const std::string& strName, int iIndex)
{
    CDataTree* pNode = this;
    std::string strRest = strName;
    while (true)
    {
        if (CDataTree* pFound = pNode->GetChild(strRest, iIndex))
            return pFound;
        const size_t uiSplit = FindPathSeparator(strRest);
        if (uiSplit == std::string::npos)
        {
            auto pNew = std::make_unique<CDataTree>(strRest);
            // Taken before the move, which leaves pNew empty. The node stays at this address under
            // its new owner.
            CDataTree* pResult = pNew.get();
            pNode->AddChild(std::move(pNew));
            return pResult;
        }
        // The head holds no separator, so this call finds or creates a single node and goes no
        // deeper.
        pNode = pNode->GetOrCreateChild(strRest.substr(0, uiSplit), 0);
        strRest.erase(0, uiSplit + 1);
    }
}

// Accepts a null node, so the result of one lookup can be passed straight to the next.
CDataTree* CDataTree::GetChildOf(CDataTree* pNode, const std::string& strName, int iIndex)
{
    return pNode ? pNode->GetChild(strName, iIndex) : nullptr;
}

const CDataTree* CDataTree::GetChildOf(const CDataTree* pNode, const std::string& strName, int iIndex)
{
    return pNode ? pNode->GetChild(strName, iIndex) : nullptr;
}

// Compares whole names of direct children and does not split paths, unlike GetChild. The valid
// indices for a plain name run from 0 to this count minus 1.
int CDataTree::CountChildren(const std::string& strName) const
{
    int iCount = 0;
    for (const auto& pChild : m_vpChildren)
    {
        if (DataTreeNamesEqual(pChild->m_strName, strName))
            ++iCount;
    }
    return iCount;
}

const CDataTree* CDataTree::GetChildAt(int iPosition) const
{
    if (iPosition < 0 || iPosition >= GetNbChildren())
        return nullptr;
    return m_vpChildren[size_t(iPosition)].get();
}

CDataTree* CDataTree::GetChildAt(int iPosition)
{
    return const_cast<CDataTree*>(std::as_const(*this).GetChildAt(iPosition));
}

// ---- Structure --------------------------------------------------------------

void CDataTree::AddChild(CDataTree* pNode)
{
    // Takes ownership: the node must come from new and must not be deleted by the caller or belong
    // to another parent. Null is ignored by the other overload.
    AddChild(std::unique_ptr<CDataTree>(pNode));
}

void CDataTree::AddChild(std::unique_ptr<CDataTree> pNode)
{
    if (pNode)
        m_vpChildren.push_back(std::move(pNode));
}

// Matches by address among the direct children only, and destroys the node it finds; every pointer
// into that subtree is invalid afterwards.
bool CDataTree::RemoveChild(const CDataTree* pNode)
{
    for (auto it = m_vpChildren.begin(); it != m_vpChildren.end(); ++it)
    {
        if (it->get() == pNode)
        {
            // Moved out before the erase, so the subtree is destroyed only once the list is
            // consistent again.
            std::unique_ptr<CDataTree> pRemoved = std::move(*it);
            m_vpChildren.erase(it);
            return true; // pRemoved goes here, with its subtree
        }
    }
    return false;
}

// Subtrees are taken apart level by level, so destroying a deep tree never
// recurses through the destructors.
void CDataTree::DeleteChildren()
{
    std::vector<std::unique_ptr<CDataTree>> vpPending = std::move(m_vpChildren);
    m_vpChildren.clear();
    while (!vpPending.empty())
    {
        std::unique_ptr<CDataTree> pNode = std::move(vpPending.back());
        vpPending.pop_back();
        // The children leave before pNode is destroyed at the end of this pass, so its destructor
        // finds an empty list and has nothing to descend into.
        for (auto& pChild : pNode->m_vpChildren)
            vpPending.push_back(std::move(pChild));
        pNode->m_vpChildren.clear();
    }
}

// Gives up ownership without deleting. The caller must already hold the child pointers, since the
// list forgets them and the nodes then need another owner.
void CDataTree::DetachChildren()
{
    for (auto& pChild : m_vpChildren)
        pChild.release();
    m_vpChildren.clear();
}

// ---- Values -----------------------------------------------------------------

void CDataTree::SetInt(int iValue)
{
    m_Value = iValue;
}

void CDataTree::SetBool(bool bValue)
{
    m_Value = bValue;
}

// The default stands for a missing node only; a node that exists is always handed to convert,
// whatever its value. strName may be a path, and the first match is used.
template <typename T, typename FConvert>
T CDataTree::ChildValue(const std::string& strName, const T& defaultValue, FConvert convert) const
{
    const CDataTree* pChild = GetChild(strName, 0);
    return pChild ? convert(*pChild) : defaultValue;
}

std::string CDataTree::GetString() const
{
    return m_Value.ToString();
}

std::string CDataTree::GetChildString(const std::string& strName, const std::string& strDefault) const
{
    return ChildValue(strName, strDefault, [](const CDataTree& node) { return node.GetString(); });
}

std::string CDataTree::GetChildString(const std::string& strName) const
{
    return GetChildString(strName, std::string());
}

namespace
{
// "nan" or "inf" would read as some number without a word (0 as an int).
bool IsNonFinite(const CAny& kValue)
{
    if (kValue.GetType() == CAny::TYPE_FLOAT || kValue.GetType() == CAny::TYPE_DOUBLE)
        return !std::isfinite(kValue.ToFloat());
    if (kValue.GetType() != CAny::TYPE_STRING)
        return false;
    const std::string strText = kValue.ToString();
    char* pEnd = nullptr;
    const double dValue = std::strtod(strText.c_str(), &pEnd);
    // When pEnd has not moved, no number was read, and the text is left to the ordinary
    // conversion. "1e999" overflows to infinity and counts as non-finite.
    return pEnd != strText.c_str() && !std::isfinite(dValue);
}

// Told at the first and each time the count doubles: a file full of them
// writes a handful of lines.
void TellNonFinite(const CDataTree& kNode, const std::string& strDefault)
{
    static std::atomic<unsigned long long> s_ullCount{0};
    const unsigned long long ullCount = ++s_ullCount;
    // Zero only for powers of two: 4 & 3 is 0 and is told, 5 & 4 is 4 and is not. The count is
    // shared by all trees and by the int and float getters.
    if ((ullCount & (ullCount - 1)) == 0)
        CLog::Printf(GetAppLogOrCurrent(), "Data: %s \"%s\" is not a finite number, %s used (%llu so far)",
                     kNode.m_strName.c_str(), kNode.GetString().c_str(), strDefault.c_str(), ullCount);
}
} // namespace

// A value that is not finite is treated like a missing node, but is also logged, so bad data does
// not pass silently.
int CDataTree::GetChildInt(const std::string& strName, int iDefault) const
{
    return ChildValue(strName, iDefault,
                      [iDefault](const CDataTree& node)
                      {
                          if (!IsNonFinite(node.m_Value))
                              return node.m_Value.ToInt();
                          TellNonFinite(node, std::to_string(iDefault));
                          return iDefault;
                      });
}

int CDataTree::GetChildInt(const std::string& strName) const
{
    return GetChildInt(strName, 0);
}

uint16_t CDataTree::GetChildUShort(const std::string& strName) const
{
    return ChildValue(strName, uint16_t(0), [](const CDataTree& node) { return uint16_t(node.m_Value.ToUShort()); });
}

float CDataTree::GetChildFloat(const std::string& strName, float fDefault) const
{
    return ChildValue(strName, fDefault,
                      [fDefault](const CDataTree& node)
                      {
                          if (!IsNonFinite(node.m_Value))
                              return node.m_Value.ToFloat();
                          TellNonFinite(node, std::to_string(fDefault));
                          return fDefault;
                      });
}

float CDataTree::GetChildFloat(const std::string& strName) const
{
    return GetChildFloat(strName, 0.0f);
}

bool CDataTree::GetChildBool(const std::string& strName, bool bDefault) const
{
    return ChildValue(strName, bDefault, [](const CDataTree& node) { return node.m_Value.ToBool(); });
}

Math::CVector2 CDataTree::GetVector2() const
{
    const std::pair<float, float> pair = m_Value.ToPair();
    return {pair.first, pair.second};
}

Math::CVector2 CDataTree::GetChildVector2(const std::string& strName, const Math::CVector2& vDefault) const
{
    return ChildValue(strName, vDefault, [](const CDataTree& node) { return node.GetVector2(); });
}

Math::CVector3 CDataTree::GetVector3() const
{
    float af[3];
    // Read from the text form. "(1,2)" gives (1, 2, 0): the third part starts at the bracket,
    // which atof reads as 0.
    ReadFloats(GetString(), af);
    return {af[0], af[1], af[2]};
}

Math::CVector3 CDataTree::GetChildVector3(const std::string& strName, const Math::CVector3& vDefault) const
{
    return ChildValue(strName, vDefault, [](const CDataTree& node) { return node.GetVector3(); });
}

std::vector<std::string> CDataTree::GetStringList() const
{
    return m_Value.ToStringList();
}

std::vector<std::string> CDataTree::GetChildStringList(const std::string& strName,
                                                       const std::vector<std::string>& vDefault) const
{
    return ChildValue(strName, vDefault, [](const CDataTree& node) { return node.GetStringList(); });
}

// A missing node and a node holding an empty list look the same here; use HasChild to tell them
// apart.
std::vector<std::string> CDataTree::GetChildStringList(const std::string& strName) const
{
    return GetChildStringList(strName, {});
}
} // namespace Sdk
