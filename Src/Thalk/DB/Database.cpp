/*
 * Opens SQLite database files with one fixed set of settings and builds user databases by copying
 * tables out of a main one. The open paths run InitWithLog first, then OpenDatabase, which records
 * the path that later copies and attachments read through GetPath; CloseDatabase undoes both
 * steps. OpenExisting and CreateNew differ in how they treat a file already on disk, then meet in
 * BuildFromMain. That method attaches the main file and runs CopyTable for each descriptor the
 * provider supplies, inside one transaction.
 */
#include "Thalk/DB/Database.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileOperations.h"

#include <optional>

namespace Thalk
{
namespace
{
// Plain ASCII ranges, independent of the locale: "Items_2" passes, while a blank, a quote or an
// accented letter does not.
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Table names of the copy descriptors are the program's own; anything else
// is refused rather than pasted into a statement.
bool IsPlainName(const std::string& strName)
{
    // The loop below would accept an empty name, so it is refused here.
    if (strName.empty())
        return false;
    for (char c : strName)
    {
        if (!IsNameCharacter(c))
            return false;
    }
    return true;
}

// Runs the statement when the database is open; the kit reports failures.
bool Execute(Sdk::CDatabase& database, const std::string& strSQL)
{
    return database.ExecuteDML(strSQL);
}
} // namespace

// The settings are built on the first call and live until the program ends, so OpenDatabase can
// hand out their address.
const Sdk::CDatabaseSettings& CDatabase::GetOpenSettings()
{
    static const Sdk::CDatabaseSettings s_settings = []
    {
        Sdk::CDatabaseSettings settings;
        settings.m_iAutoVacuum = 1;
        settings.m_iDefaultCacheSize = 2000;
        settings.m_iCacheSize = 2000;
        settings.m_iPageSize = 8192;
        settings.m_iTempStore = 2;
        settings.m_iSynchronous = 0;
        return settings;
    }();
    return s_settings;
}

// The log is stored only once the kit has initialised, and it is not owned here. CloseDatabase is
// the counterpart.
bool CDatabase::InitWithLog(Sdk::CLog* pLog)
{
    if (!Sdk::CDatabase::Init())
        return false;
    m_pLog = pLog;
    return true;
}

bool CDatabase::OpenWithLog(const Sdk::CPath& path, Sdk::CLog* pLog)
{
    return InitWithLog(pLog) && OpenFile(path);
}

bool CDatabase::OpenFile(const Sdk::CPath& path)
{
    if (OpenDatabase(path.ToString()))
        return true;
    if (Sdk::COutput::GetInstance() != nullptr)
        SDK_WARNING("Could not open DB file %s", path.ToString().c_str());
    return false;
}

// The path is stored only after a successful open, so a failed attempt leaves GetPath as it was.
bool CDatabase::OpenDatabase(const std::string& strPath)
{
    if (m_pLog != nullptr)
        Sdk::CLog::Printf(m_pLog, "Open database %s", strPath.c_str());
    if (!Sdk::CDatabase::Open(strPath, &GetOpenSettings()))
        return false;
    m_path = Sdk::CPath(strPath);
    return true;
}

void CDatabase::CloseDatabase()
{
    m_pLog = nullptr;
    Sdk::CDatabase::Close();
    Sdk::CDatabase::Release();
}

// Only the source's path is used, not its connection. A null source fails before anything is
// initialised.
bool CDatabaseCopy::CopyFrom(const CDatabase* pSource, const Sdk::CPath& destination, Sdk::CLog* pLog)
{
    return pSource != nullptr && CopyAndOpen(pSource->GetPath(), destination, pLog);
}

bool CDatabaseCopy::CopyAndOpen(const Sdk::CPath& source, const Sdk::CPath& destination, Sdk::CLog* pLog)
{
    if (!InitWithLog(pLog))
        return false;
    // An existing destination skips the copy, and the source is then not even looked at. With no
    // destination, a missing source or a failed copy ends the call before anything is opened.
    if (!Sdk::Exists(destination) && (!Sdk::Exists(source) || !Sdk::Copy(source, destination, true)))
        return false;
    return OpenDatabase(destination.ToString());
}

// A missing file counts as time 0, and equal times count as obsolete: user 100 against main 100
// gives true, user 101 against main 100 gives false. With both files missing, 0 <= 0 is true as
// well.
bool IsDatabaseObsolete(const Sdk::CPath& userPath, const Sdk::CPath& mainPath)
{
    std::int64_t iUserTime = 0;
    if (Sdk::Exists(userPath))
    {
        if (Sdk::FileSize(userPath) == 0)
            return true;
        iUserTime = Sdk::LastWriteTime(userPath);
    }
    const std::int64_t iMainTime = Sdk::Exists(mainPath) ? Sdk::LastWriteTime(mainPath) : 0;
    // Compared as unsigned, so a negative time ranks later than every positive one.
    return static_cast<std::uint64_t>(iUserTime) <= static_cast<std::uint64_t>(iMainTime);
}

// Opens a file that must already exist and brings its tables up to what the provider lists. A
// missing or obsolete file is refused before the open step, so the caller can go on to CreateNew.
// If the build fails after the open, the connection stays open until CloseDatabase.
bool CDatabaseUser::OpenExisting(CDatabase* pMain, const Sdk::CPath& path, CDatabaseTableProvider* pProvider,
                                 Sdk::CLog* pLog, bool bCheckTimestamp)
{
    if (!InitWithLog(pLog))
        return false;
    Sdk::CLog::SetCurrent(pLog);
    // Declared at function scope so that the log block lasts until whichever return is taken.
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "Init database");
    Sdk::CLog::Printf(pLog, "Check file existence");
    const bool bOutput = Sdk::COutput::GetInstance() != nullptr;
    if (!Sdk::Exists(path))
    {
        if (bOutput)
            SDK_WARNING("Could not find DB file %s", path.ToString().c_str());
        return false;
    }
    if (bCheckTimestamp)
    {
        Sdk::CLog::Printf(pLog, "Check timestamp");
        if (IsDatabaseObsolete(path, pMain != nullptr ? pMain->GetPath() : Sdk::CPath()))
        {
            if (bOutput)
                SDK_MESSAGE("Obsolete database found %s", path.ToString().c_str());
            return false;
        }
    }
    Sdk::CLog::Printf(pLog, "Open database %s", path.ToString().c_str());
    if (!OpenDatabase(path.ToString()))
    {
        if (bOutput)
            SDK_WARNING("Could not open DB file %s", path.ToString().c_str());
        return false;
    }
    return BuildFromMain(pMain, pProvider);
}

// Builds the database from nothing. An old file is moved aside first, for example "a.db" to
// "a.db.tmp"; otherwise OpenDatabase would open it with its old tables still inside.
bool CDatabaseUser::CreateNew(CDatabase* pMain, const Sdk::CPath& path, CDatabaseTableProvider* pProvider,
                              Sdk::CLog* pLog)
{
    if (!InitWithLog(pLog))
        return false;
    Sdk::CLog::SetCurrent(pLog);
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(pLog, block, "Init database");
    const bool bOutput = Sdk::COutput::GetInstance() != nullptr;
    Sdk::CLog::Printf(pLog, "Delete previous database if any");
    const Sdk::CPath moved(path.ToString() + ".tmp");
    const bool bMoved = Sdk::Exists(path);
    if (bMoved && !Sdk::Rename(path, moved))
    {
        if (bOutput)
            SDK_WARNING("Could not remove old DB file %s", path.ToString().c_str());
        return false;
    }
    Sdk::CLog::Printf(pLog, "Open new database");
    if (!OpenDatabase(path.ToString()))
    {
        if (bOutput)
            SDK_WARNING("Could not open new DB file %s", path.ToString().c_str());
        return false;
    }
    if (!BuildFromMain(pMain, pProvider))
        return false;
    // The old file is deleted only after the build has succeeded. Failing to delete it is reported
    // but does not fail the call, since the new database is complete.
    if (bMoved && !Sdk::Remove(moved) && bOutput)
        SDK_MESSAGE("Could not remove renamed old DB file %s", moved.ToString().c_str());
    return true;
}

// With source Items and target UserItems, "CREATE TABLE [Items] ([Id] INTEGER)" becomes "CREATE
// TABLE UserItems (Id INTEGER)". The brackets must go first, or the search for the unbracketed
// source name would not match.
std::string MakeUserTableStatement(const std::string& strCreate, const SDatabaseTableCopy& table)
{
    std::string strStatement = strCreate;
    Sdk::RemoveChar(&strStatement, '[');
    Sdk::RemoveChar(&strStatement, ']');
    Sdk::ReplaceAll(&strStatement, "CREATE TABLE " + table.m_strSource, "CREATE TABLE " + table.m_strTarget);
    return strStatement;
}

std::string MakeUserTableInsert(const SDatabaseTableCopy& table)
{
    // The filter is a bare SQL condition without the WHERE keyword. "Id > 3" gives "... FROM
    // MainDB.Items WHERE Id > 3;", and an empty filter selects all rows.
    const std::string strCondition = table.m_strFilter.empty() ? std::string() : "WHERE " + table.m_strFilter;
    return "INSERT INTO " + table.m_strTarget + " SELECT * FROM MainDB." + table.m_strSource + " " + strCondition + ";";
}

bool CDatabaseUser::CopyTable(CDatabase& main, const SDatabaseTableCopy& table)
{
    // SQLite cannot bind table names as parameters, so both are checked before they are joined
    // into the statements.
    if (!IsPlainName(table.m_strSource) || !IsPlainName(table.m_strTarget))
    {
        SDK_WARNING("Unexpected error in database initialization");
        return false;
    }
    // A target that is already there counts as done, which keeps a repeated build from inserting
    // its rows twice.
    if (HasMainTable(table.m_strTarget))
        return true;
    std::string strCreate;
    {
        // The definition is read through the main database's own connection, and the query is
        // released on both outcomes before this connection starts writing. Parameters count from
        // 1, result columns from 0.
        Sdk::CDatabaseQuery* pQuery = main.CreateQuery("SELECT sql FROM sqlite_master WHERE type='table' AND name=?;");
        const bool bRow = pQuery != nullptr && pQuery->BindText(1, table.m_strSource) && pQuery->Step();
        if (bRow)
        {
            SDK_ASSERT_TEXT(pQuery->GetNbColumns() == 1, "pQuery->GetNbColumns() == 1",
                            "Invalid expected result count");
            pQuery->GetColumnText(0, strCreate);
        }
        main.ReleaseQuery(pQuery);
        if (!bRow)
        {
            SDK_WARNING("Unexpected error in database initialization");
            return false;
        }
    }
    return Execute(*this, MakeUserTableStatement(strCreate, table)) && Execute(*this, MakeUserTableInsert(table));
}

// Needs a main database with a recorded path, and expects this one to be open. A null provider
// leaves the list empty, which still succeeds without copying anything.
bool CDatabaseUser::BuildFromMain(CDatabase* pMain, CDatabaseTableProvider* pProvider)
{
    if (pMain == nullptr)
        return false;
    std::vector<SDatabaseTableCopy> vTables;
    if (pProvider != nullptr)
        pProvider->FillTables(this, vTables);
    // The path is bound, never pasted: a quote in a folder name stays a quote.
    if (!ExecuteBound("ATTACH DATABASE ? AS MainDB;", {pMain->GetPath().ToString()}))
        return false;
    bool bOk = Execute(*this, "BEGIN TRANSACTION;");
    // Remembered apart from bOk so that a rollback is issued only for a transaction that really
    // began, including when the commit itself fails.
    const bool bBegun = bOk;
    for (std::size_t i = 0; bOk && i < vTables.size(); ++i)
        bOk = CopyTable(*pMain, vTables[i]);
    bOk = bOk && Execute(*this, "COMMIT TRANSACTION;");
    if (!bOk && bBegun)
        Execute(*this, "ROLLBACK TRANSACTION;");
    // DETACH fails inside an open transaction, so it follows the commit or rollback. It stands
    // left of bOk because the other order would skip it after a failure and leave MainDB attached.
    return Execute(*this, "DETACH DATABASE MainDB;") && bOk;
}
} // namespace Thalk
