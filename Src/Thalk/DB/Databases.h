#pragma once

#include "Thalk/DB/Database.h"

#include <array>
#include <memory>

namespace Sdk
{
class CFileSystem;
class CLog;
} // namespace Sdk

namespace Thalk
{
// The game's databases: the main one, a copy and five user databases (the
// last two kinds are made closed; nothing at start-up opens them).
class CDatabases
{
public:
    static constexpr int USER_DATABASE_COUNT = 5;
    // The game's tables, as SQL of the data folder, fill a main database
    // that has none.
    static constexpr const char* MAIN_SCRIPT = "DB/Main.sql";
    // Where dumps go, under the folder SetDumpRoot names (the user folder).
    static constexpr const char* DUMP_FOLDER = "DB/Dumps";

    CDatabases();
    ~CDatabases();
    CDatabases(const CDatabases&) = delete;
    CDatabases& operator=(const CDatabases&) = delete;

    // The main database at the path (empty: a private temporary one).
    bool Create(const Sdk::CPath& mainPath, Sdk::CLog* pLog, Sdk::CFileSystem* pDataFS);
    void Release();

    CDatabaseMain* GetMain() const { return m_pMain.get(); }
    CDatabaseCopy* GetCopy() const { return m_pCopy.get(); }
    CDatabaseUser* GetUser(int iIndex) const;

    // "DBDump" (text): the databases named by the text ("main", "user") as
    // HTML and/or Excel ("html", "excel") under the dump folder.
    static void RegisterScript(CDatabases* pDatabases, Sdk::CLog* pLog);
    bool Dump(const std::string& strWhat, Sdk::CLog* pLog) const;
    // Dumps go to DUMP_FOLDER under this folder; without one nothing is dumped.
    void SetDumpRoot(const Sdk::CPath& root) { m_dumpRoot = root; }
    // The folder of one database's dump ("Main", "User"), empty without a root.
    Sdk::CPath GetDumpFolder(const std::string& strName) const;

private:
    bool FillMain(Sdk::CFileSystem* pDataFS);

    std::unique_ptr<CDatabaseMain> m_pMain;
    std::unique_ptr<CDatabaseCopy> m_pCopy;
    std::array<std::unique_ptr<CDatabaseUser>, USER_DATABASE_COUNT> m_apUser;
    Sdk::CPath m_dumpRoot;
};
} // namespace Thalk
