#pragma once

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/ClassDesc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Sdk
{
class CFileBase;
class CLog;
class CPath;
class CDatabase;

// Pragmas applied by CDatabase::Open; -1 leaves a pragma at SQLite's default.
struct CDatabaseSettings
{
    int32_t m_iAutoVacuum = -1;
    int32_t m_iDefaultCacheSize = -1;
    int32_t m_iCacheSize = -1;
    int32_t m_iPageSize = -1;
    int32_t m_iTempStore = -1;
    int32_t m_iSynchronous = -1;
};

// Kinds of the last-error record; several SQLite result codes share a kind.
enum EDatabaseError : int32_t
{
    DATABASE_ERROR_NONE = 0,
    DATABASE_ERROR_GENERIC = 1,
    DATABASE_ERROR_INTERNAL = 2,
    DATABASE_ERROR_ACCESS = 3,
    DATABASE_ERROR_MEMORY = 4,
    DATABASE_ERROR_TOO_BIG = 5,
    DATABASE_ERROR_CONSTRAINT = 6,
    DATABASE_ERROR_MISUSE = 7,
};

struct CDatabaseError
{
    int32_t m_iKind = DATABASE_ERROR_NONE;
    std::string m_strText;
};

// Kinds of export run by CDatabase::Export.
enum EDatabaseExport : int32_t
{
    DATABASE_EXPORT_HTML = 0,
    DATABASE_EXPORT_EXCEL = 1,
};

// A whole result read at once. Made and destroyed only by its database.
class CDatabaseTable final
{
    SDK_CLASS_DESC_ROOT(CDatabaseTable)

public:
    CDatabaseTable(const CDatabaseTable&) = delete;
    CDatabaseTable& operator=(const CDatabaseTable&) = delete;

    bool Retrieve(CDatabase* pDatabase, const std::string& strSQL);
    // Row 0 is the first data row; an SQL NULL reads as empty text.
    std::string GetValue(uint32_t uiRow, uint32_t uiColumn) const;
    std::string GetColumnName(uint32_t uiColumn) const;
    uint32_t GetNbColumns() const { return m_uiNbColumns; }
    uint32_t GetNbRows() const { return m_uiNbRows; }

private:
    friend class CDatabase;
    CDatabaseTable() = default;
    ~CDatabaseTable();
    void Free();

    uint32_t m_uiNbColumns = 0;
    uint32_t m_uiNbRows = 0;
    // (rows + 1) x columns texts, the column names first; null for an SQL NULL.
    char** m_ppCells = nullptr;
};

// A prepared statement stepped row by row. Made and released only by its database.
class CDatabaseQuery final
{
    SDK_CLASS_DESC_ROOT(CDatabaseQuery)

public:
    enum EColumnType : int32_t
    {
        COLUMN_INTEGER = 0,
        COLUMN_FLOAT = 1,
        COLUMN_TEXT = 2,
        COLUMN_NULL = 3,
        COLUMN_BLOB = 4,
    };

    CDatabaseQuery(const CDatabaseQuery&) = delete;
    CDatabaseQuery& operator=(const CDatabaseQuery&) = delete;

    bool Prepare(CDatabase* pDatabase, const std::string& strSQL, int32_t* piChanges);
    // True while a row is available; the query is empty after the first false.
    bool Step();
    void Finalize();
    // Binds a value to the iIndex-th "?" (from 1) before the first Step.
    bool BindText(int32_t iIndex, const std::string& strValue);
    bool BindInt(int32_t iIndex, int32_t iValue);

    EColumnType GetColumnType(uint32_t uiColumn) const;
    bool GetColumnInt(uint32_t uiColumn, int32_t& iValue) const;
    bool GetColumnText(uint32_t uiColumn, std::string& strValue) const;
    std::string GetColumnName(uint32_t uiColumn) const;
    uint32_t GetNbColumns() const { return m_uiNbColumns; }

private:
    friend class CDatabase;
    CDatabaseQuery() = default;
    ~CDatabaseQuery();

    CDatabase* m_pDatabase = nullptr;
    sqlite3_stmt* m_pStatement = nullptr;
    uint32_t m_uiNbColumns = 0;
    int32_t* m_piChanges = nullptr;
    // The query's share of the statement budget, over all its steps.
    uint32_t m_uiTicks = 0;
};

// One SQLite connection. Tables and queries it hands out must come back
// through DestroyTable / ReleaseQuery (or the scopes below) before Close.
class CDatabase
{
    SDK_CLASS_DESC_ROOT(CDatabase)

public:
    CDatabase();
    virtual ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    virtual bool Init();
    virtual void Release();

    bool Open(const std::string& strFileName, const CDatabaseSettings* pSettings = nullptr);
    bool Close();
    bool IsOpen() const { return m_pConnection != nullptr; }
    const std::string& GetFileName() const { return m_strFileName; }

    bool ExecuteDML(const std::string& strSQL, int32_t* piChanges = nullptr);
    // One statement whose "?" placeholders take the texts in order, bound
    // as values: a path or a name can never change what the statement does.
    bool ExecuteBound(const std::string& strSQL, const std::vector<std::string>& vstrValues,
                      int32_t* piChanges = nullptr);
    // Every statement of a script of the program's own, in order; false at
    // the first that fails. A statement stopped by its budget is told and
    // skipped.
    bool ExecuteScript(const std::string& strSQL);

    // Every statement runs at most this many thousand SQLite instructions
    // (a query over all its steps): an endless recursive query in the data
    // is stopped with a line naming it, as interrupted.
    static constexpr uint32_t MAX_STATEMENT_KILO_STEPS = 20000;

    CDatabaseTable* CreateTable(const std::string& strSQL);
    CDatabaseTable* CreateTableFromName(const std::string& strName);
    CDatabaseTable* ListTables();
    void DestroyTable(CDatabaseTable*& pTable);

    uint32_t GetTableCount();
    std::string GetTableName(uint32_t uiIndex);
    bool HasTable(const std::string& strName);
    bool HasMainTable(const std::string& strName);

    CDatabaseQuery* CreateQuery(const std::string& strSQL, int32_t* piChanges = nullptr);
    void ReleaseQuery(CDatabaseQuery*& pQuery);

    bool Export(int32_t iKind, const CPath& folder);
    bool ExportHTML(const CPath& folder);
    bool ExportTableHTML(const CPath& folder, const std::string& strName);
    bool ExportExcel(const CPath& folder);

    void ReportError(const std::string& strContext);
    void SetError(int32_t iKind, const std::string& strText);
    const CDatabaseError& GetLastError() const { return m_lastError; }

protected:
    void SetExportLog(CLog* pLog) { m_pExportLog = pLog; }
    CLog* GetExportLog() const { return m_pExportLog; }

private:
    friend class CDatabaseTable;
    friend class CDatabaseQuery;

    bool ExecutePragma(const std::string& strPragma);
    static int OnBusy(void* pContext, int iCount);
    static int OnProgress(void* pContext);
    // The statement whose budget the next SQLite calls count against.
    void StartClock(const char* pszSQL, uint32_t uiTicks = 0);
    // The SQL form of a table or view name found in the schema (looked up with
    // the name bound), or nothing when the connection has no such table.
    std::optional<std::string> QuoteTableName(const std::string& strName);
    enum ELookup
    {
        LOOKUP_FOUND,
        LOOKUP_MISSING,
        LOOKUP_FAILED,
    };
    ELookup LookUpTable(const std::string& strSchema, const std::string& strName);
    std::vector<std::string> ListSchemas();
    void WriteExcelStyles(CFileBase& file);
    void WriteExcelSheet(CFileBase& file, const std::string& strName);

    std::string m_strFileName;
    CLog* m_pExportLog = nullptr;
    sqlite3* m_pConnection = nullptr;
    CDatabaseError m_lastError;
    int32_t m_iNbCreatedTables = 0;
    int32_t m_iNbCreatedQueries = 0;
    uint32_t m_uiTicks = 0;
    bool m_bStopped = false;
    std::string m_strRunning;
};

// Holds one object made by a database and gives it back through that
// database when the scope ends (or at an early Release).
template <class T> class CDatabaseObjectScope
{
public:
    ~CDatabaseObjectScope() { Release(); }
    CDatabaseObjectScope(const CDatabaseObjectScope&) = delete;
    CDatabaseObjectScope& operator=(const CDatabaseObjectScope&) = delete;

    void Release()
    {
        if (m_pDatabase && m_pObject)
        {
            GiveBack(*m_pDatabase, m_pObject);
        }
        m_pDatabase = nullptr;
        m_pObject = nullptr;
    }
    bool IsValid() const { return m_pObject != nullptr; }
    T* Get() const
    {
        SDK_ASSERT_TEXT(m_pObject, EXPRESSION, "trying to access invalid pointer");
        return m_pObject;
    }
    T* operator->() const { return Get(); }

protected:
    CDatabaseObjectScope(CDatabase* pDatabase, T* pObject) : m_pDatabase(pDatabase), m_pObject(pObject) {}

private:
    static void GiveBack(CDatabase& database, CDatabaseQuery*& pQuery) { database.ReleaseQuery(pQuery); }
    static void GiveBack(CDatabase& database, CDatabaseTable*& pTable) { database.DestroyTable(pTable); }
    static constexpr const char* EXPRESSION = std::is_same_v<T, CDatabaseQuery> ? "m_pQuery" : "m_pTable";

    CDatabase* m_pDatabase = nullptr;
    T* m_pObject = nullptr;
};

class CDatabaseQueryScope : public CDatabaseObjectScope<CDatabaseQuery>
{
public:
    CDatabaseQueryScope(CDatabase* pDatabase, const std::string& strSQL, int32_t* piChanges = nullptr)
        : CDatabaseObjectScope(pDatabase, pDatabase ? pDatabase->CreateQuery(strSQL, piChanges) : nullptr)
    {
    }
};

class CDatabaseTableScope : public CDatabaseObjectScope<CDatabaseTable>
{
public:
    CDatabaseTableScope(CDatabase* pDatabase, CDatabaseTable* pTable) : CDatabaseObjectScope(pDatabase, pTable) {}
};
} // namespace Sdk
