#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
class FX;

// A crate definition: one "Case" element of the crate list. A crate that
// lands launches its OnThrow FX, when it has one, where it lands.
class Case
{
public:
    // CaseFile, Name and, when OnThrow is given, its FX (which the FX
    // manager must know); false with the missing or unknown markup reported.
    bool Load(const Sdk::CDataTree* pNode);

    std::string m_strName;
    std::string m_strCaseFile;
    const FX* m_pOnThrowFx = nullptr;
};

// The crate definitions of the running program, from the crate list file;
// the match load fills it and the match unload empties it.
class CaseList
{
public:
    static constexpr const char* CASE_LIST_FILE = "Data/3d/Skin/Cases/CaseList.xml";

    static CaseList& GetInstance();
    static void Destroy();

    // Empties the list, then keeps every definition of the file that loads;
    // false when the file cannot be read (the list stays empty).
    bool Load(Sdk::CFileSystem* pFileSystem, const std::string& strPath = CASE_LIST_FILE);
    void Clear() { m_vspCases.clear(); }
    // The first definition of exactly that name; null when none.
    const Case* Find(const std::string& strName) const;
    std::size_t GetCount() const { return m_vspCases.size(); }
    const std::vector<std::unique_ptr<Case>>& GetCases() const { return m_vspCases; }

private:
    std::vector<std::unique_ptr<Case>> m_vspCases;
};
} // namespace Thalk
