#pragma once

#include "Sdk/Data/Database.h"
#include "Sdk/File/Path.h"

#include <string>
#include <vector>

namespace Sdk
{
class CLog;
} // namespace Sdk

namespace Thalk
{
class CDatabaseUser;

// A game database: the kit's connection with its file path, opened with the
// game's settings.
class CDatabase : public Sdk::CDatabase
{
public:
    static const Sdk::CDatabaseSettings& GetOpenSettings();

    virtual void CloseDatabase();
    virtual bool OpenWithLog(const Sdk::CPath& path, Sdk::CLog* pLog);
    virtual bool InitWithLog(Sdk::CLog* pLog);
    bool OpenFile(const Sdk::CPath& path);
    bool OpenDatabase(const std::string& strPath);

    const Sdk::CPath& GetPath() const { return m_path; }
    Sdk::CLog* GetLog() const { return m_pLog; }

protected:
    Sdk::CPath m_path;
    Sdk::CLog* m_pLog = nullptr;
};

class CDatabaseMain : public CDatabase
{
};

// A database opened from a copy of another file; an existing copy is opened
// as it is.
class CDatabaseCopy : public CDatabase
{
public:
    virtual bool CopyFrom(const CDatabase* pSource, const Sdk::CPath& destination, Sdk::CLog* pLog);
    virtual bool CopyAndOpen(const Sdk::CPath& source, const Sdk::CPath& destination, Sdk::CLog* pLog);
};

// One table a user database copies from the main one.
struct SDatabaseTableCopy
{
    std::string m_strSource;
    std::string m_strFilter;
    std::string m_strTarget;
};

class CDatabaseTableProvider
{
public:
    virtual ~CDatabaseTableProvider() = default;
    virtual void FillTables(CDatabaseUser* pDatabase, std::vector<SDatabaseTableCopy>& vTables) = 0;
};

// A per-user database whose tables are built from the main database.
class CDatabaseUser : public CDatabase
{
public:
    virtual bool OpenExisting(CDatabase* pMain, const Sdk::CPath& path, CDatabaseTableProvider* pProvider,
                              Sdk::CLog* pLog, bool bCheckTimestamp);
    virtual bool CreateNew(CDatabase* pMain, const Sdk::CPath& path, CDatabaseTableProvider* pProvider,
                           Sdk::CLog* pLog);
    // In one transaction: a failure rolls back and detaches the main
    // database again.
    bool BuildFromMain(CDatabase* pMain, CDatabaseTableProvider* pProvider);

private:
    bool CopyTable(CDatabase& main, const SDatabaseTableCopy& table);
};

// True when the user file is empty or not newer than the main file.
bool IsDatabaseObsolete(const Sdk::CPath& userPath, const Sdk::CPath& mainPath);
// What the user database build runs for one table, after the brackets of the
// source statement are gone.
std::string MakeUserTableStatement(const std::string& strCreate, const SDatabaseTableCopy& table);
std::string MakeUserTableInsert(const SDatabaseTableCopy& table);
} // namespace Thalk
