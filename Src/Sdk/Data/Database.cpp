#include "Sdk/Data/Database.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Sdk
{
namespace
{
const char* const TABLES_LEAK_TEXT =
    "Tables created by this manager have not been destroyed (at least by this manager)";
const char* const QUERIES_LEAK_TEXT =
    "Queries created by this manager have not been destroyed (at least by this manager)";

struct CErrorKindRow
{
    int iResultCode;
    int32_t iKind;
};

// Result codes above SQLITE_MISUSE that are missing here are generic errors.
const CErrorKindRow ERROR_KINDS[] = {
    {SQLITE_OK, DATABASE_ERROR_NONE},
    {SQLITE_ERROR, DATABASE_ERROR_GENERIC},
    {SQLITE_READONLY, DATABASE_ERROR_GENERIC},
    {SQLITE_CORRUPT, DATABASE_ERROR_GENERIC},
    {SQLITE_FULL, DATABASE_ERROR_GENERIC},
    {SQLITE_CANTOPEN, DATABASE_ERROR_GENERIC},
    {SQLITE_SCHEMA, DATABASE_ERROR_GENERIC},
    {SQLITE_INTERNAL, DATABASE_ERROR_INTERNAL},
    {SQLITE_NOTFOUND, DATABASE_ERROR_INTERNAL},
    {SQLITE_EMPTY, DATABASE_ERROR_INTERNAL},
    {SQLITE_PERM, DATABASE_ERROR_ACCESS},
    {SQLITE_ABORT, DATABASE_ERROR_ACCESS},
    {SQLITE_BUSY, DATABASE_ERROR_ACCESS},
    {SQLITE_LOCKED, DATABASE_ERROR_ACCESS},
    {SQLITE_INTERRUPT, DATABASE_ERROR_ACCESS},
    {SQLITE_IOERR, DATABASE_ERROR_ACCESS},
    {SQLITE_PROTOCOL, DATABASE_ERROR_ACCESS},
    {SQLITE_NOMEM, DATABASE_ERROR_MEMORY},
    {SQLITE_TOOBIG, DATABASE_ERROR_TOO_BIG},
    {SQLITE_CONSTRAINT, DATABASE_ERROR_CONSTRAINT},
    {SQLITE_MISMATCH, DATABASE_ERROR_CONSTRAINT},
    {SQLITE_MISUSE, DATABASE_ERROR_MISUSE},
};

int32_t ErrorKindOf(int iResultCode)
{
    const int iPrimary = iResultCode & 0xFF;
    for (const CErrorKindRow& row : ERROR_KINDS)
    {
        if (row.iResultCode == iPrimary)
        {
            return row.iKind;
        }
    }
    return DATABASE_ERROR_GENERIC;
}

struct CPragmaSetting
{
    const char* pszName;
    int32_t CDatabaseSettings::*pValue;
};

const CPragmaSetting PRAGMA_SETTINGS[] = {
    {"auto_vacuum", &CDatabaseSettings::m_iAutoVacuum}, {"default_cache_size", &CDatabaseSettings::m_iDefaultCacheSize},
    {"cache_size", &CDatabaseSettings::m_iCacheSize},   {"page_size", &CDatabaseSettings::m_iPageSize},
    {"temp_store", &CDatabaseSettings::m_iTempStore},   {"synchronous", &CDatabaseSettings::m_iSynchronous},
};

struct CSqliteFree
{
    void operator()(char* p) const { sqlite3_free(p); }
};
using CSqliteText = std::unique_ptr<char, CSqliteFree>;

// The statement's own finalize is the only release; it answers the last step's error.
struct CStatementFinalize
{
    void operator()(sqlite3_stmt* p) const { sqlite3_finalize(p); }
};
using CStatement = std::unique_ptr<sqlite3_stmt, CStatementFinalize>;

// Prepares the first statement of a text; an empty text gives no statement.
int PrepareFirst(sqlite3* pConnection, const std::string& strSQL, sqlite3_stmt** ppStatement)
{
    *ppStatement = nullptr;
    if (strSQL.size() > static_cast<size_t>(INT32_MAX))
    {
        return SQLITE_TOOBIG;
    }
    return sqlite3_prepare_v2(pConnection, strSQL.c_str(), static_cast<int>(strSQL.size()), ppStatement, nullptr);
}

std::string QuoteIdentifier(const std::string& strName)
{
    const CSqliteText quoted(sqlite3_mprintf("\"%w\"", strName.c_str()));
    return quoted ? std::string(quoted.get()) : std::string();
}

} // namespace

// SQLite calls the progress handler every this many instructions.
constexpr int PROGRESS_PERIOD = 1000;
// The bytes of a statement's text its stop line names it by.
constexpr size_t RUNNING_TEXT_BYTES = 300;

// ---------------------------------------------------------------------------
// CDatabase

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    if (m_pConnection)
    {
        SDK_WARNING("Database wasn't released");
        CDatabase::Release();
    }
    SDK_ASSERT(m_iNbCreatedTables == 0, TABLES_LEAK_TEXT);
    SDK_ASSERT(m_iNbCreatedQueries == 0, QUERIES_LEAK_TEXT);
}

bool CDatabase::Init()
{
    m_pExportLog = nullptr;
    return true;
}

void CDatabase::Release()
{
    bool bClosed = true;
    if (m_pConnection)
    {
        SDK_WARNING("Database wasn't closed");
        bClosed = Close();
    }
    if (bClosed)
    {
        m_pExportLog = nullptr;
    }
}

bool CDatabase::Open(const std::string& strFileName, const CDatabaseSettings* pSettings)
{
    if (m_pConnection)
    {
        // A second open would leak the first connection and its statements.
        if (!Close())
        {
            return false;
        }
    }
    if (sqlite3_open(strFileName.c_str(), &m_pConnection) != SQLITE_OK)
    {
        ReportError("Cannot open database (" + strFileName + ")");
        Close();
        return false;
    }
    if (!m_pConnection)
    {
        ReportError("Could not open database (" + strFileName + ")");
        return false;
    }
    m_strFileName = strFileName;
    if (pSettings)
    {
        for (const CPragmaSetting& pragma : PRAGMA_SETTINGS)
        {
            const int32_t iValue = pSettings->*pragma.pValue;
            if (iValue != -1)
            {
                ExecutePragma(Format("%s = %d", pragma.pszName, iValue));
            }
        }
    }
    sqlite3_busy_handler(m_pConnection, &CDatabase::OnBusy, this);
    sqlite3_progress_handler(m_pConnection, PROGRESS_PERIOD, &CDatabase::OnProgress, this);
    StartClock("");
    return true;
}

bool CDatabase::ExecutePragma(const std::string& strPragma)
{
    char* pszMessage = nullptr;
    const std::string strSQL = "PRAGMA " + strPragma + ";";
    StartClock(strSQL.c_str());
    const int iResult = sqlite3_exec(m_pConnection, strSQL.c_str(), nullptr, nullptr, &pszMessage);
    const CSqliteText message(pszMessage);
    if (iResult != SQLITE_OK)
    {
        SDK_WARNING("Error while executing sqlite pragma : %s (%s)", strPragma.c_str(),
                    message ? message.get() : "<unknown error>");
        return false;
    }
    return true;
}

int CDatabase::OnBusy(void* /*pContext*/, int /*iCount*/)
{
    // No retry and no wait: the statement fails at once with SQLITE_BUSY.
    SDK_WARNING("SQLite is busy");
    return 0;
}

int CDatabase::OnProgress(void* pContext)
{
    auto* pDatabase = static_cast<CDatabase*>(pContext);
    if (++pDatabase->m_uiTicks <= MAX_STATEMENT_KILO_STEPS)
        return 0;
    if (!pDatabase->m_bStopped)
    {
        pDatabase->m_bStopped = true;
        // The text names the statement; a long one by its start.
        SDK_WARNING("SQL : the statement ran past %u thousand steps and is stopped (%s)",
                    static_cast<unsigned>(MAX_STATEMENT_KILO_STEPS), pDatabase->m_strRunning.c_str());
    }
    return 1;
}

void CDatabase::StartClock(const char* pszSQL, uint32_t uiTicks)
{
    // A script's statement comes with the blanks after the one before.
    while (pszSQL != nullptr && (*pszSQL == ' ' || *pszSQL == '\n' || *pszSQL == '\r' || *pszSQL == '\t'))
        ++pszSQL;
    // Its start names it: a script's rest is not copied for each statement.
    m_strRunning.assign(pszSQL != nullptr ? pszSQL : "", pszSQL != nullptr ? strnlen(pszSQL, RUNNING_TEXT_BYTES) : 0);
    m_uiTicks = uiTicks;
    m_bStopped = false;
}

bool CDatabase::Close()
{
    if (m_iNbCreatedTables >= 1)
    {
        SDK_WARNING("%s", TABLES_LEAK_TEXT);
        return false;
    }
    if (m_iNbCreatedQueries >= 1)
    {
        SDK_WARNING("%s", QUERIES_LEAK_TEXT);
        return false;
    }
    if (m_pConnection)
    {
        if (sqlite3_close(m_pConnection) == SQLITE_BUSY)
        {
            SDK_WARNING("Could not close DB connection (open transactions ?)");
            // The handle is forgotten; SQLite frees it once its statements go.
            sqlite3_close_v2(m_pConnection);
        }
        m_pConnection = nullptr;
    }
    m_strFileName.clear();
    return true;
}

void CDatabase::ReportError(const std::string& strContext)
{
    const int iResultCode = sqlite3_errcode(m_pConnection);
    const std::string strText = strContext + " " + sqlite3_errmsg(m_pConnection);
    if (iResultCode == SQLITE_OK)
    {
        m_lastError.m_iKind = DATABASE_ERROR_NONE;
        m_lastError.m_strText = strText;
        return;
    }
    SetError(ErrorKindOf(iResultCode), strText);
}

void CDatabase::SetError(int32_t iKind, const std::string& strText)
{
    m_lastError.m_iKind = iKind;
    m_lastError.m_strText = strText;
    if (iKind != DATABASE_ERROR_NONE)
    {
        SDK_WARNING("DB Error : %s", strText.c_str());
    }
}

bool CDatabase::ExecuteBound(const std::string& strSQL, const std::vector<std::string>& vstrValues, int32_t* piChanges)
{
    if (!m_pConnection)
    {
        return false;
    }
    sqlite3_stmt* pRaw = nullptr;
    if (PrepareFirst(m_pConnection, strSQL, &pRaw) != SQLITE_OK || pRaw == nullptr)
    {
        ReportError("Could not prepare statement (" + strSQL + ")");
        sqlite3_finalize(pRaw);
        return false;
    }
    CStatement statement(pRaw);
    if (static_cast<size_t>(sqlite3_bind_parameter_count(pRaw)) != vstrValues.size())
    {
        SetError(DATABASE_ERROR_MISUSE, "Wrong number of values for (" + strSQL + ")");
        return false;
    }
    for (size_t i = 0; i < vstrValues.size(); ++i)
    {
        const std::string& strValue = vstrValues[i];
        if (strValue.size() > static_cast<size_t>(INT32_MAX) ||
            sqlite3_bind_text(pRaw, static_cast<int>(i + 1), strValue.data(), static_cast<int>(strValue.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
        {
            ReportError("Could not bind a value of (" + strSQL + ")");
            return false;
        }
    }
    StartClock(strSQL.c_str());
    const int iResult = sqlite3_step(pRaw);
    if (iResult != SQLITE_DONE && iResult != SQLITE_ROW)
    {
        ReportError("Could not execute (" + strSQL + ")");
        return false;
    }
    if (piChanges)
    {
        *piChanges = sqlite3_changes(m_pConnection);
    }
    return true;
}

bool CDatabase::ExecuteScript(const std::string& strSQL)
{
    if (!m_pConnection)
    {
        return false;
    }
    // Statement by statement, so that each has a budget of its own.
    const char* pszNext = strSQL.c_str();
    const char* const pszEnd = pszNext + strSQL.size();
    while (pszNext < pszEnd)
    {
        sqlite3_stmt* pRaw = nullptr;
        const char* pszTail = nullptr;
        const int iLength = static_cast<int>(std::min<size_t>(static_cast<size_t>(pszEnd - pszNext), INT32_MAX));
        StartClock(pszNext);
        if (sqlite3_prepare_v2(m_pConnection, pszNext, iLength, &pRaw, &pszTail) != SQLITE_OK)
        {
            sqlite3_finalize(pRaw);
            ReportError(std::string("Could not run the script (") + sqlite3_errmsg(m_pConnection) + ")");
            return false;
        }
        CStatement statement(pRaw);
        if (pszTail == nullptr || pszTail <= pszNext)
        {
            break;
        }
        pszNext = pszTail;
        if (!statement)
        {
            continue;
        }
        StartClock(sqlite3_sql(pRaw));
        int iResult = SQLITE_ROW;
        while (iResult == SQLITE_ROW)
        {
            iResult = sqlite3_step(pRaw);
        }
        if (iResult != SQLITE_DONE && !m_bStopped)
        {
            ReportError(std::string("Could not run the script (") + sqlite3_errmsg(m_pConnection) + ")");
            return false;
        }
    }
    return true;
}

bool CDatabase::ExecuteDML(const std::string& strSQL, int32_t* piChanges)
{
    if (!m_pConnection)
    {
        return false;
    }
    if (piChanges)
    {
        *piChanges = 0;
    }
    sqlite3_stmt* pRaw = nullptr;
    if (PrepareFirst(m_pConnection, strSQL, &pRaw) != SQLITE_OK)
    {
        ReportError("Could not prepare DML (" + strSQL + ")");
        sqlite3_finalize(pRaw);
        return false;
    }
    CStatement statement(pRaw);
    if (statement)
    {
        StartClock(strSQL.c_str());
        const int iResult = sqlite3_step(statement.get());
        if (iResult == SQLITE_ROW)
        {
            SDK_WARNING("Seems like a query would be more appropriate");
            return false;
        }
        if (iResult != SQLITE_DONE)
        {
            ReportError("Could not execute DML (" + strSQL + ")");
            return false;
        }
    }
    if (piChanges)
    {
        *piChanges = sqlite3_changes(m_pConnection);
    }
    if (sqlite3_finalize(statement.release()) != SQLITE_OK)
    {
        ReportError("Could not finalize DML (" + strSQL + ")");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Tables

CDatabaseTable* CDatabase::CreateTable(const std::string& strSQL)
{
    if (!m_pConnection)
    {
        return nullptr;
    }
    CDatabaseTable* pTable = new CDatabaseTable();
    if (!pTable->Retrieve(this, strSQL))
    {
        ReportError("Could not create table (" + strSQL + ")");
        delete pTable;
        return nullptr;
    }
    ++m_iNbCreatedTables;
    return pTable;
}

CDatabaseTable* CDatabase::CreateTableFromName(const std::string& strName)
{
    if (!m_pConnection)
    {
        return nullptr;
    }
    const std::optional<std::string> quoted = QuoteTableName(strName);
    if (!quoted)
    {
        SetError(DATABASE_ERROR_GENERIC, "Could not create table (" + strName + ") no such table or view");
        return nullptr;
    }
    return CreateTable("SELECT * FROM " + *quoted + ";");
}

CDatabaseTable* CDatabase::ListTables()
{
    return CreateTable("SELECT name FROM sqlite_master WHERE type IN ('table','view') ORDER BY name");
}

void CDatabase::DestroyTable(CDatabaseTable*& pTable)
{
    if (!pTable)
    {
        return;
    }
    delete pTable;
    pTable = nullptr;
    --m_iNbCreatedTables;
}

uint32_t CDatabase::GetTableCount()
{
    if (!m_pConnection)
    {
        return 0;
    }
    CDatabaseTable* pList = ListTables();
    if (!pList)
    {
        return 0;
    }
    const uint32_t uiCount = pList->GetNbRows();
    DestroyTable(pList);
    return uiCount;
}

std::string CDatabase::GetTableName(uint32_t uiIndex)
{
    if (!m_pConnection)
    {
        return std::string();
    }
    CDatabaseTableScope list(this, ListTables());
    if (!list.IsValid())
    {
        SDK_WARNING("Could not create table");
        return std::string();
    }
    return list->GetNbRows() > 0 ? list->GetValue(uiIndex, 0) : std::string();
}

CDatabase::ELookup CDatabase::LookUpTable(const std::string& strSchema, const std::string& strName)
{
    const std::string strSQL = "SELECT 1 FROM " + QuoteIdentifier(strSchema) +
                               ".sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE";
    sqlite3_stmt* pRaw = nullptr;
    if (PrepareFirst(m_pConnection, strSQL, &pRaw) != SQLITE_OK)
    {
        sqlite3_finalize(pRaw);
        return LOOKUP_FAILED;
    }
    const CStatement statement(pRaw);
    sqlite3_bind_text(statement.get(), 1, strName.c_str(), static_cast<int>(strName.size()), SQLITE_TRANSIENT);
    StartClock(strSQL.c_str());
    switch (sqlite3_step(statement.get()))
    {
    case SQLITE_ROW:
        return LOOKUP_FOUND;
    case SQLITE_DONE:
        return LOOKUP_MISSING;
    default:
        return LOOKUP_FAILED;
    }
}

std::vector<std::string> CDatabase::ListSchemas()
{
    std::vector<std::string> schemas;
    sqlite3_stmt* pRaw = nullptr;
    if (PrepareFirst(m_pConnection, "PRAGMA database_list", &pRaw) != SQLITE_OK)
    {
        sqlite3_finalize(pRaw);
        return schemas;
    }
    const CStatement list(pRaw);
    StartClock("PRAGMA database_list");
    while (sqlite3_step(list.get()) == SQLITE_ROW)
    {
        if (const unsigned char* pszSchema = sqlite3_column_text(list.get(), 1))
        {
            schemas.emplace_back(reinterpret_cast<const char*>(pszSchema));
        }
    }
    return schemas;
}

std::optional<std::string> CDatabase::QuoteTableName(const std::string& strName)
{
    if (!m_pConnection || strName.empty())
    {
        return std::nullopt;
    }
    struct CCandidate
    {
        std::string strSchema;
        std::string strTable;
        std::string strQuoted;
    };
    const std::vector<std::string> schemas = ListSchemas();
    std::vector<CCandidate> candidates;
    // "schema.table" names a table of one database of the connection...
    for (const std::string& strSchema : schemas)
    {
        const std::string strPrefix = strSchema + ".";
        if (strName.size() > strPrefix.size() && StartsWith(ToLowerCopy(strName), ToLowerCopy(strPrefix)))
        {
            const std::string strTable = strName.substr(strPrefix.size());
            candidates.push_back({strSchema, strTable, QuoteIdentifier(strSchema) + "." + QuoteIdentifier(strTable)});
        }
    }
    // ...otherwise the whole text is the name, found by SQLite in any of them.
    for (const std::string& strSchema : schemas)
    {
        candidates.push_back({strSchema, strName, QuoteIdentifier(strName)});
    }
    for (const CCandidate& candidate : candidates)
    {
        switch (LookUpTable(candidate.strSchema, candidate.strTable))
        {
        case LOOKUP_FOUND:
            return candidate.strQuoted;
        case LOOKUP_FAILED:
            ReportError("Could not look up table (" + strName + ")");
            return std::nullopt;
        case LOOKUP_MISSING:
            break;
        }
    }
    return std::nullopt;
}

bool CDatabase::HasTable(const std::string& strName)
{
    const std::optional<std::string> quoted = QuoteTableName(strName);
    if (!quoted)
    {
        return false;
    }
    // Not counted among the created queries: it never leaves this function.
    CDatabaseQuery query;
    const bool bResult = query.Prepare(this, "SELECT * FROM " + *quoted, nullptr);
    query.Finalize();
    return bResult;
}

bool CDatabase::HasMainTable(const std::string& strName)
{
    return HasTable("main." + strName);
}

// ---------------------------------------------------------------------------
// Queries

CDatabaseQuery* CDatabase::CreateQuery(const std::string& strSQL, int32_t* piChanges)
{
    if (!m_pConnection)
    {
        return nullptr;
    }
    CDatabaseQuery* pQuery = new CDatabaseQuery();
    if (!pQuery->Prepare(this, strSQL, piChanges))
    {
        ReportError("Could not create query (" + strSQL + ")");
        delete pQuery;
        return nullptr;
    }
    ++m_iNbCreatedQueries;
    return pQuery;
}

void CDatabase::ReleaseQuery(CDatabaseQuery*& pQuery)
{
    if (!pQuery)
    {
        return;
    }
    pQuery->Finalize();
    delete pQuery;
    pQuery = nullptr;
    --m_iNbCreatedQueries;
}

bool CDatabase::Export(int32_t iKind, const CPath& folder)
{
    switch (iKind)
    {
    case DATABASE_EXPORT_HTML:
        return ExportHTML(folder);
    case DATABASE_EXPORT_EXCEL:
        return ExportExcel(folder);
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// CDatabaseTable

CDatabaseTable::~CDatabaseTable()
{
    Free();
}

void CDatabaseTable::Free()
{
    if (m_ppCells)
    {
        sqlite3_free_table(m_ppCells);
    }
    m_ppCells = nullptr;
    m_uiNbColumns = 0;
    m_uiNbRows = 0;
}

bool CDatabaseTable::Retrieve(CDatabase* pDatabase, const std::string& strSQL)
{
    Free();
    if (!pDatabase || !pDatabase->m_pConnection)
    {
        return false;
    }
    int iRows = 0;
    int iColumns = 0;
    char* pszMessage = nullptr;
    pDatabase->StartClock(strSQL.c_str());
    const int iResult =
        sqlite3_get_table(pDatabase->m_pConnection, strSQL.c_str(), &m_ppCells, &iRows, &iColumns, &pszMessage);
    sqlite3_free(pszMessage);
    if (iResult != SQLITE_OK)
    {
        Free();
        pDatabase->ReportError("Could not retreive table (" + strSQL + ")");
        return false;
    }
    m_uiNbRows = static_cast<uint32_t>(iRows);
    m_uiNbColumns = static_cast<uint32_t>(iColumns);
    return true;
}

std::string CDatabaseTable::GetValue(uint32_t uiRow, uint32_t uiColumn) const
{
    if (uiColumn >= m_uiNbColumns)
    {
        SDK_WARNING("Invalid column index");
        return std::string();
    }
    if (uiRow >= m_uiNbRows)
    {
        SDK_WARNING("Invalid row index");
        return std::string();
    }
    const char* pszCell = m_ppCells[(static_cast<size_t>(uiRow) + 1) * m_uiNbColumns + uiColumn];
    return pszCell ? std::string(pszCell) : std::string();
}

std::string CDatabaseTable::GetColumnName(uint32_t uiColumn) const
{
    if (uiColumn >= m_uiNbColumns)
    {
        SDK_WARNING("Invalid column index");
        return std::string();
    }
    const char* pszName = m_ppCells[uiColumn];
    return pszName ? std::string(pszName) : std::string();
}

// ---------------------------------------------------------------------------
// CDatabaseQuery

CDatabaseQuery::~CDatabaseQuery()
{
    Finalize();
}

bool CDatabaseQuery::Prepare(CDatabase* pDatabase, const std::string& strSQL, int32_t* piChanges)
{
    Finalize();
    if (!pDatabase || !pDatabase->m_pConnection)
    {
        return false;
    }
    if (PrepareFirst(pDatabase->m_pConnection, strSQL, &m_pStatement) != SQLITE_OK)
    {
        sqlite3_finalize(m_pStatement);
        m_pStatement = nullptr;
        return false;
    }
    m_uiNbColumns = m_pStatement ? static_cast<uint32_t>(sqlite3_column_count(m_pStatement)) : 0;
    m_pDatabase = pDatabase;
    m_uiTicks = 0;
    if (m_uiNbColumns == 0)
    {
        return false;
    }
    m_piChanges = piChanges;
    return true;
}

bool CDatabaseQuery::BindText(int32_t iIndex, const std::string& strValue)
{
    return m_pStatement != nullptr && strValue.size() <= static_cast<size_t>(INT32_MAX) &&
           sqlite3_bind_text(m_pStatement, iIndex, strValue.data(), static_cast<int>(strValue.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool CDatabaseQuery::BindInt(int32_t iIndex, int32_t iValue)
{
    return m_pStatement != nullptr && sqlite3_bind_int(m_pStatement, iIndex, iValue) == SQLITE_OK;
}

bool CDatabaseQuery::Step()
{
    if (!m_pDatabase || !m_pStatement)
    {
        return false;
    }
    m_pDatabase->StartClock(sqlite3_sql(m_pStatement), m_uiTicks);
    const int iResult = sqlite3_step(m_pStatement);
    m_uiTicks = m_pDatabase->m_uiTicks;
    if (iResult == SQLITE_ROW)
    {
        if (m_piChanges)
        {
            *m_piChanges = sqlite3_changes(m_pDatabase->m_pConnection);
        }
        return true;
    }
    if (iResult != SQLITE_DONE)
    {
        m_pDatabase->ReportError("Could not step query");
        // Finalizing repeats the step's error, which is reported already.
        sqlite3_finalize(m_pStatement);
        m_pStatement = nullptr;
    }
    Finalize();
    return false;
}

void CDatabaseQuery::Finalize()
{
    if (m_pStatement)
    {
        const int iResult = sqlite3_finalize(m_pStatement);
        m_pStatement = nullptr;
        if (iResult != SQLITE_OK && m_pDatabase)
        {
            m_pDatabase->ReportError("Could not finalize query");
        }
    }
    m_pDatabase = nullptr;
    m_uiNbColumns = 0;
    m_piChanges = nullptr;
}

CDatabaseQuery::EColumnType CDatabaseQuery::GetColumnType(uint32_t uiColumn) const
{
    if (!m_pDatabase || !m_pStatement || uiColumn >= m_uiNbColumns)
    {
        return COLUMN_NULL;
    }
    switch (sqlite3_column_type(m_pStatement, static_cast<int>(uiColumn)))
    {
    case SQLITE_INTEGER:
        return COLUMN_INTEGER;
    case SQLITE_FLOAT:
        return COLUMN_FLOAT;
    case SQLITE_TEXT:
        return COLUMN_TEXT;
    case SQLITE_BLOB:
        return COLUMN_BLOB;
    default:
        return COLUMN_NULL;
    }
}

bool CDatabaseQuery::GetColumnInt(uint32_t uiColumn, int32_t& iValue) const
{
    if (GetColumnType(uiColumn) == COLUMN_NULL)
    {
        iValue = 0;
        return false;
    }
    iValue = sqlite3_column_int(m_pStatement, static_cast<int>(uiColumn));
    return true;
}

bool CDatabaseQuery::GetColumnText(uint32_t uiColumn, std::string& strValue) const
{
    if (GetColumnType(uiColumn) == COLUMN_NULL)
    {
        strValue.clear();
        return false;
    }
    const int iColumn = static_cast<int>(uiColumn);
    const unsigned char* pszText = sqlite3_column_text(m_pStatement, iColumn);
    const int iBytes = sqlite3_column_bytes(m_pStatement, iColumn);
    strValue.assign(pszText ? reinterpret_cast<const char*>(pszText) : "", pszText ? static_cast<size_t>(iBytes) : 0);
    return true;
}

std::string CDatabaseQuery::GetColumnName(uint32_t uiColumn) const
{
    if (!m_pDatabase || !m_pStatement || uiColumn >= m_uiNbColumns)
    {
        return std::string();
    }
    const char* pszName = sqlite3_column_name(m_pStatement, static_cast<int>(uiColumn));
    return pszName ? std::string(pszName) : std::string();
}

} // namespace Sdk
