/*
 * Runs Sdk::CDatabase against real SQLite files in a temporary folder and checks both its return
 * values and the messages it emits. Most cases use a fixture that opens one database before the
 * body and expects to close it afterwards, so a body has to give back its tables and queries, and
 * one that closes the database opens it again. Messages of every database in a case land in the
 * same capture, which is why many cases clear it before a comparison. The final death test does
 * without the fixture, because it destroys a database whose objects are still alive.
 */
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/Database.h"

#include "Sdk/File/Path.h"
#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace
{
// The release test compares this text whole, so it has to match the database's message to the
// letter. The death test spells it again as a regular expression, with escaped parentheses.
const char* const TABLES_LEAK = "Tables created by this manager have not been destroyed (at least by this manager)";
const char* const QUERIES_LEAK = "Queries created by this manager have not been destroyed (at least by this manager)";

// GoogleTest builds a new fixture object for each case, so no case sees another's file or
// messages. The database is declared last and therefore destroyed first, while the capture and the
// folder still exist.
class DatabaseTest : public testing::Test
{
protected:
    // A failed ASSERT here skips the test body, so the cases can rely on an open database.
    // TearDown still runs in that case.
    void SetUp() override
    {
        ASSERT_TRUE(m_database.Init());
        ASSERT_TRUE(m_database.Open(Path()));
    }
    // Close refuses while a table or query is alive, so this expectation also catches any case
    // that forgets to give one back. Release comes second because releasing an open database emits
    // a warning.
    void TearDown() override
    {
        EXPECT_TRUE(m_database.Close());
        m_database.Release();
    }

    // Gives the same path on every call within a case, which lets a body reopen the file or reach
    // it through a second connection.
    std::string Path() const { return (m_temp / "test.db").string(); }

    // Runs a statement that must succeed.
    void Exec(const std::string& strSQL)
    {
        // The ASSERT leaves only this helper: after a failed statement the test body goes on with
        // its next line. ExecuteDML runs a single statement, so anything after the first semicolon
        // is dropped.
        ASSERT_TRUE(m_database.ExecuteDML(strSQL)) << strSQL << " : " << m_database.GetLastError().m_strText;
    }

    // The single value of a one-row, one-column query.
    std::string Scalar(const std::string& strSQL, Sdk::CDatabase* pDatabase = nullptr)
    {
        // A null pDatabase selects the fixture's database. The scope gives the query back on
        // return, so a later Close is not refused because of it. An invalid query, a result
        // without rows and a NULL value all come back as an empty string and cannot be told apart
        // here.
        Sdk::CDatabaseQueryScope query(pDatabase ? pDatabase : &m_database, strSQL);
        std::string strValue;
        if (query.IsValid() && query->Step())
        {
            query->GetColumnText(0, strValue);
        }
        return strValue;
    }

    ::Test::CTempDir m_temp;
    ::Test::COutputCapture m_output;
    Sdk::CDatabase m_database;
};

TEST_F(DatabaseTest, OpenRunsOnlyThePragmasThatAreSet)
{
    Sdk::CDatabase unset;
    Sdk::CDatabaseSettings noPragma;
    ASSERT_TRUE(unset.Open((m_temp / "unset.db").string(), &noPragma));
    EXPECT_EQ(Scalar("PRAGMA synchronous", &unset), "2");
    EXPECT_TRUE(m_output.Messages().empty());
    EXPECT_TRUE(unset.Close());

    Sdk::CDatabase tuned;
    Sdk::CDatabaseSettings settings;
    // The page size takes effect only while a database has no pages, hence a fresh file. The other
    // three are read back through the connection that set them, since SQLite keeps them per
    // connection.
    settings.m_iSynchronous = 0;
    settings.m_iCacheSize = 2000;
    settings.m_iPageSize = 8192;
    settings.m_iTempStore = 2;
    ASSERT_TRUE(tuned.Open((m_temp / "tuned.db").string(), &settings));
    const std::pair<const char*, const char*> expected[] = {{"PRAGMA synchronous", "0"},
                                                            {"PRAGMA cache_size", "2000"},
                                                            {"PRAGMA page_size", "8192"},
                                                            {"PRAGMA temp_store", "2"}};
    for (const auto& [pszPragma, pszValue] : expected)
    {
        EXPECT_EQ(Scalar(pszPragma, &tuned), pszValue) << pszPragma;
    }
    EXPECT_TRUE(tuned.Close());
}

TEST_F(DatabaseTest, OpenInAMissingFolderFailsWithAGenericError)
{
    Sdk::CDatabase database;
    // SQLite creates a missing file but not missing folders, so this open has to fail.
    const std::string strPath = (m_temp / "missing" / "folder" / "x.db").string();
    EXPECT_FALSE(database.Open(strPath));
    EXPECT_FALSE(database.IsOpen());
    EXPECT_TRUE(database.GetFileName().empty());
    EXPECT_EQ(database.GetLastError().m_iKind, Sdk::DATABASE_ERROR_GENERIC);
    // Searching backwards from position 0 can match only at position 0, so a result of 0 means
    // "starts with". The rest of the text is left open. Later cases use the same form.
    EXPECT_EQ(database.GetLastError().m_strText.rfind("Cannot open database (" + strPath + ") ", 0), 0u);
    EXPECT_TRUE(m_output.Contains("DB Error : Cannot open database (" + strPath + ")"));
}

TEST_F(DatabaseTest, OpenKeepsTheNameUntilClose)
{
    EXPECT_TRUE(m_database.IsOpen());
    EXPECT_EQ(m_database.GetFileName(), Path());
    // Closing clears the name and makes later statements fail by return value. The database is
    // opened again at the end because TearDown expects to close it.
    EXPECT_TRUE(m_database.Close());
    EXPECT_TRUE(m_database.GetFileName().empty());
    EXPECT_FALSE(m_database.ExecuteDML("CREATE TABLE t(a)"));
    EXPECT_TRUE(m_database.Open(Path()));
}

TEST_F(DatabaseTest, EmptyNameOpensAPrivateTemporaryDatabase)
{
    Sdk::CDatabase temporary;
    // For an empty name SQLite creates a temporary database private to the connection and deletes
    // it on close. Being open therefore cannot be judged by whether a name was given.
    ASSERT_TRUE(temporary.Open(""));
    EXPECT_TRUE(temporary.IsOpen());
    EXPECT_TRUE(temporary.ExecuteDML("CREATE TABLE t(a)"));
    EXPECT_EQ(temporary.GetTableCount(), 1u);
    EXPECT_TRUE(temporary.Close());
}

// Opening again first closes the connection held, and refuses while its
// tables or queries live.
TEST_F(DatabaseTest, OpenAgainReplacesTheConnection)
{
    Exec("CREATE TABLE First(a)");
    // The live table blocks the implicit close, so the second Open fails and leaves the first
    // connection and its name in place. Once the table is destroyed, the same call succeeds
    // without an explicit Close. "First" is then missing because the new file is empty.
    Sdk::CDatabaseTable* pTable = m_database.ListTables();
    EXPECT_FALSE(m_database.Open((m_temp / "second.db").string()));
    EXPECT_EQ(m_database.GetFileName(), Path());
    m_database.DestroyTable(pTable);
    ASSERT_TRUE(m_database.Open((m_temp / "second.db").string()));
    EXPECT_FALSE(m_database.HasTable("First"));
    EXPECT_EQ(m_database.GetFileName(), (m_temp / "second.db").string());
}

TEST_F(DatabaseTest, ExecuteDMLReportsChangedRows)
{
    Exec("CREATE TABLE Hero(ID INTEGER PRIMARY KEY, Name TEXT)");
    // No change count can be -1, so a later value proves that the parameter was written. The
    // inserted rows get the IDs 1, 2 and 3, so "ID > 1" updates two of them.
    int32_t iChanges = -1;
    EXPECT_TRUE(m_database.ExecuteDML("INSERT INTO Hero(Name) VALUES ('a'),('b'),('c')", &iChanges));
    EXPECT_EQ(iChanges, 3);
    EXPECT_TRUE(m_database.ExecuteDML("UPDATE Hero SET Name = 'x' WHERE ID > 1", &iChanges));
    EXPECT_EQ(iChanges, 2);
    // No statement at all: the count of the previous data-changing statement.
    iChanges = -1;
    EXPECT_TRUE(m_database.ExecuteDML("", &iChanges));
    EXPECT_EQ(iChanges, 2);
}

TEST_F(DatabaseTest, ExecuteDMLRunsOnlyTheFirstStatement)
{
    // The second statement is ignored without an error: the call succeeds and only "t" exists.
    // Several statements in one string need ExecuteScript.
    Exec("CREATE TABLE t(a); CREATE TABLE u(a)");
    EXPECT_TRUE(m_database.HasTable("t"));
    EXPECT_FALSE(m_database.HasTable("u"));
}

TEST_F(DatabaseTest, ExecuteDMLOnASelectAsksForAQueryAndLeavesNothingOpen)
{
    Exec("CREATE TABLE t(a)");
    Exec("INSERT INTO t VALUES (1)");
    // SQLite refuses to close a connection that still has an unfinished statement. The successful
    // Close below thus shows that the refused SELECT was finalized and not just abandoned.
    EXPECT_FALSE(m_database.ExecuteDML("SELECT * FROM t"));
    EXPECT_EQ(m_output.Count("Seems like a query would be more appropriate"), 1u);
    EXPECT_TRUE(m_database.Close());
    EXPECT_FALSE(m_output.Contains("Could not close DB connection"));
    ASSERT_TRUE(m_database.Open(Path()));
}

TEST_F(DatabaseTest, ExecuteDMLErrorsCarryTheirKind)
{
    Exec("CREATE TABLE t(a UNIQUE)");
    Exec("INSERT INTO t VALUES (1)");
    // Covers both stages at which a statement can fail. Bad syntax and a missing table are found
    // while preparing; the duplicate 1 in the UNIQUE column shows only while executing and is the
    // one with the constraint kind.
    struct CCase
    {
        const char* pszSQL;
        const char* pszContext;
        int32_t iKind;
    } const cases[] = {
        {"CREATE TABLEX oops", "Could not prepare DML (CREATE TABLEX oops)", Sdk::DATABASE_ERROR_GENERIC},
        {"INSERT INTO t VALUES (1)", "Could not execute DML (INSERT INTO t VALUES (1))",
         Sdk::DATABASE_ERROR_CONSTRAINT},
        {"INSERT INTO nowhere VALUES (1)", "Could not prepare DML (INSERT INTO nowhere VALUES (1))",
         Sdk::DATABASE_ERROR_GENERIC},
    };
    for (const CCase& c : cases)
    {
        // Each case starts with an empty capture, because the check of the level below reads
        // message 0 and would otherwise see the first case's message again.
        m_output.Clear();
        EXPECT_FALSE(m_database.ExecuteDML(c.pszSQL)) << c.pszSQL;
        EXPECT_EQ(m_database.GetLastError().m_iKind, c.iKind) << c.pszSQL;
        EXPECT_EQ(m_database.GetLastError().m_strText.rfind(c.pszContext, 0), 0u)
            << m_database.GetLastError().m_strText;
        EXPECT_TRUE(m_output.Contains(std::string("DB Error : ") + c.pszContext)) << c.pszSQL;
        EXPECT_EQ(m_output.Messages().at(0).iLevel, Sdk::OUTPUT_WARNING);
    }
}

TEST_F(DatabaseTest, TableHoldsValuesBehindTheHeaderRow)
{
    Exec("CREATE TABLE t(ID INTEGER, Name TEXT)");
    Exec("INSERT INTO t VALUES (1, 'one'), (2, NULL)");
    // The scope gives the table back to the database at the end of the body, before TearDown tries
    // to close.
    Sdk::CDatabaseTableScope table(&m_database, m_database.CreateTable("SELECT ID, Name FROM t ORDER BY ID"));
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table->GetNbColumns(), 2u);
    // The header is not counted: row 0 is the first data row and the names are reached through
    // GetColumnName.
    EXPECT_EQ(table->GetNbRows(), 2u);
    EXPECT_EQ(table->GetColumnName(0), "ID");
    EXPECT_EQ(table->GetColumnName(1), "Name");
    EXPECT_EQ(table->GetValue(0, 0), "1");
    EXPECT_EQ(table->GetValue(0, 1), "one");
    EXPECT_EQ(table->GetValue(1, 0), "2");
    // A NULL reads as an empty string without a message. An index out of range gives the same
    // string but reports itself, so the value alone does not tell the two apart.
    EXPECT_EQ(table->GetValue(1, 1), "");
    EXPECT_TRUE(m_output.Messages().empty());

    // With two rows and two columns, index 2 is the first one out of range. The expected list
    // follows the order of these three calls.
    EXPECT_EQ(table->GetValue(2, 0), "");
    EXPECT_EQ(table->GetValue(0, 2), "");
    EXPECT_EQ(table->GetColumnName(2), "");
    EXPECT_EQ(m_output.Texts(),
              (std::vector<std::string>{"Invalid row index", "Invalid column index", "Invalid column index"}));
}

TEST_F(DatabaseTest, EmptyResultHasNoColumns)
{
    Exec("CREATE TABLE t(a, b)");
    // The table declares two columns, yet a result without rows knows neither their number nor
    // their names. Code that needs the layout of an empty table cannot get it this way.
    Sdk::CDatabaseTableScope table(&m_database, m_database.CreateTableFromName("t"));
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table->GetNbRows(), 0u);
    EXPECT_EQ(table->GetNbColumns(), 0u);
    // Row 0 and column 0 are both out of range here, but only the column is reported: it is
    // checked first, and one message is given per call.
    EXPECT_EQ(table->GetValue(0, 0), "");
    EXPECT_EQ(table->GetColumnName(0), "");
    EXPECT_EQ(m_output.Texts(), (std::vector<std::string>{"Invalid column index", "Invalid column index"}));
}

TEST_F(DatabaseTest, CreateTableFailureIsReportedTwice)
{
    // A single failed select leaves two messages, each with the SQL text. The null result means
    // there is nothing to destroy.
    EXPECT_EQ(m_database.CreateTable("SELECT * FROM nowhere"), nullptr);
    EXPECT_TRUE(m_output.Contains("DB Error : Could not retreive table (SELECT * FROM nowhere)"));
    EXPECT_TRUE(m_output.Contains("DB Error : Could not create table (SELECT * FROM nowhere)"));
}

TEST_F(DatabaseTest, TablesAndViewsAreListedByName)
{
    EXPECT_EQ(m_database.GetTableCount(), 0u);
    EXPECT_EQ(m_database.GetTableName(0), "");
    Exec("CREATE TABLE Zeta(a)");
    Exec("CREATE TABLE Alpha(a)");
    Exec("CREATE VIEW Middle AS SELECT a FROM Alpha");
    // The index adds a schema entry that must not be counted: the three names are two tables and
    // one view. They come back sorted, not in order of creation.
    Exec("CREATE INDEX AlphaIndex ON Alpha(a)");
    EXPECT_EQ(m_database.GetTableCount(), 3u);
    EXPECT_EQ(m_database.GetTableName(0), "Alpha");
    EXPECT_EQ(m_database.GetTableName(1), "Middle");
    EXPECT_EQ(m_database.GetTableName(2), "Zeta");
    // Drops whatever the call on the empty schema above may have reported, so that the exact
    // comparison sees only index 3, the first one past the end.
    m_output.Clear();
    EXPECT_EQ(m_database.GetTableName(3), "");
    EXPECT_EQ(m_output.Texts(), std::vector<std::string>{"Invalid row index"});
}

TEST_F(DatabaseTest, ClosedDatabaseAnswersEmptyWithoutSQLite)
{
    // A database that was never opened gives the same empty answers as an empty one, and sets
    // neither an error kind nor a message. A caller that needs the difference has to ask IsOpen.
    Sdk::CDatabase closed;
    EXPECT_EQ(closed.GetTableCount(), 0u);
    EXPECT_EQ(closed.GetTableName(0), "");
    EXPECT_FALSE(closed.HasTable("t"));
    EXPECT_EQ(closed.CreateTable("SELECT 1"), nullptr);
    EXPECT_EQ(closed.CreateQuery("SELECT 1"), nullptr);
    EXPECT_FALSE(closed.ExecuteDML("SELECT 1"));
    EXPECT_TRUE(m_output.Messages().empty());
    EXPECT_EQ(closed.GetLastError().m_iKind, Sdk::DATABASE_ERROR_NONE);
}

TEST_F(DatabaseTest, CloseRefusesWhileTablesOrQueriesLive)
{
    Exec("CREATE TABLE t(a)");
    // ListTables hands out a table that counts as live until DestroyTable, just like one from
    // CreateTable.
    Sdk::CDatabaseTable* pTable = m_database.ListTables();
    ASSERT_NE(pTable, nullptr);
    // A refused Close changes nothing: the connection stays open and usable, and can be closed
    // once the objects are given back.
    EXPECT_FALSE(m_database.Close());
    EXPECT_TRUE(m_database.IsOpen());
    EXPECT_EQ(m_output.Count(TABLES_LEAK), 1u);
    m_database.DestroyTable(pTable);
    // DestroyTable sets the caller's pointer to null, so the second call receives null and has no
    // effect. ReleaseQuery clears its pointer in the same way.
    EXPECT_EQ(pTable, nullptr);
    m_database.DestroyTable(pTable);

    Sdk::CDatabaseQuery* pQuery = m_database.CreateQuery("SELECT a FROM t");
    ASSERT_NE(pQuery, nullptr);
    EXPECT_FALSE(m_database.Close());
    EXPECT_EQ(m_output.Count(QUERIES_LEAK), 1u);
    m_database.ReleaseQuery(pQuery);
    EXPECT_EQ(pQuery, nullptr);
    EXPECT_TRUE(m_database.Close());
    ASSERT_TRUE(m_database.Open(Path()));
}

TEST_F(DatabaseTest, ReleaseWarnsAndClosesWhatIsOpen)
{
    {
        // The inner block ends the database's life before the last check, so the destructor's
        // messages can be compared too.
        Sdk::CDatabase database;
        ASSERT_TRUE(database.Open((m_temp / "other.db").string()));
        Sdk::CDatabaseTable* pTable = database.ListTables();
        // Release on an open database warns, then tries to close it. The live table makes that
        // close fail, so the leak text comes second and the database is still open afterwards.
        database.Release();
        EXPECT_TRUE(database.IsOpen());
        EXPECT_EQ(m_output.Texts(), (std::vector<std::string>{"Database wasn't closed", TABLES_LEAK}));
        // With the table given back, the destructor can close the connection. That is why its two
        // messages do not include the leak text.
        database.DestroyTable(pTable);
        m_output.Clear();
    }
    // The destructor releases a database its owner forgot.
    EXPECT_EQ(m_output.Texts(), (std::vector<std::string>{"Database wasn't released", "Database wasn't closed"}));
}

TEST_F(DatabaseTest, QueryStepsRowsAndEndsEmpty)
{
    // One column for each SQLite storage class, plus "n" without a declared type. The descending
    // order puts the row with 42 first.
    Exec("CREATE TABLE t(i INTEGER, f REAL, s TEXT, b BLOB, n)");
    Exec("INSERT INTO t VALUES (42, 1.5, 'text', x'0102', NULL), (7, 2.0, 'more', NULL, NULL)");
    Sdk::CDatabaseQueryScope query(&m_database, "SELECT i, f, s, b, n FROM t ORDER BY i DESC");
    ASSERT_TRUE(query.IsValid());
    EXPECT_EQ(query->GetNbColumns(), 5u);
    EXPECT_EQ(query->GetColumnName(2), "s");
    // Unlike a table, a query answers an index out of range without a message, as the empty
    // capture at the end confirms.
    EXPECT_EQ(query->GetColumnName(5), "");

    ASSERT_TRUE(query->Step());
    using Q = Sdk::CDatabaseQuery;
    // Six entries for five columns: the last one is for index 5, which is out of range and answers
    // like a NULL.
    const Q::EColumnType types[] = {Q::COLUMN_INTEGER, Q::COLUMN_FLOAT, Q::COLUMN_TEXT,
                                    Q::COLUMN_BLOB,    Q::COLUMN_NULL,  Q::COLUMN_NULL};
    for (uint32_t uiColumn = 0; uiColumn < 6; ++uiColumn)
    {
        EXPECT_EQ(query->GetColumnType(uiColumn), types[uiColumn]) << uiColumn;
    }
    // The starting values differ from anything expected below. They show that reading a NULL
    // returns false and still overwrites the variable, with 0 or an empty string.
    int32_t iValue = -1;
    std::string strValue = "x";
    EXPECT_TRUE(query->GetColumnInt(0, iValue));
    EXPECT_EQ(iValue, 42);
    EXPECT_TRUE(query->GetColumnText(1, strValue));
    // Column 1 holds a float, so the text is SQLite's conversion of 1.5.
    EXPECT_EQ(strValue, "1.5");
    EXPECT_FALSE(query->GetColumnInt(4, iValue));
    EXPECT_EQ(iValue, 0);
    EXPECT_FALSE(query->GetColumnText(4, strValue));
    EXPECT_EQ(strValue, "");

    ASSERT_TRUE(query->Step());
    EXPECT_TRUE(query->GetColumnText(2, strValue));
    EXPECT_EQ(strValue, "more");
    // Stepping past the end can be repeated and reports nothing. The query then has no columns any
    // more, so names and counts have to be read before the last Step.
    EXPECT_FALSE(query->Step());
    EXPECT_FALSE(query->Step());
    EXPECT_EQ(query->GetColumnType(0), Q::COLUMN_NULL);
    EXPECT_EQ(query->GetNbColumns(), 0u);
    EXPECT_TRUE(m_output.Messages().empty());
}

TEST_F(DatabaseTest, QueryWithoutResultColumnsIsRefusedSilently)
{
    Exec("CREATE TABLE t(a)");
    // The INSERT is refused before it runs, as the count of 0 below shows. The error text is set
    // while the kind stays NONE, so callers have to test the pointer and not the kind.
    EXPECT_EQ(m_database.CreateQuery("INSERT INTO t VALUES (1)"), nullptr);
    EXPECT_EQ(m_database.GetLastError().m_iKind, Sdk::DATABASE_ERROR_NONE);
    EXPECT_EQ(m_database.GetLastError().m_strText.rfind("Could not create query (INSERT INTO t VALUES (1))", 0), 0u);
    EXPECT_TRUE(m_output.Messages().empty());
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "0");
}

// The counter receives the connection's change count at each row.
TEST_F(DatabaseTest, QueryChangeCounterTakesTheConnectionCount)
{
    Exec("CREATE TABLE t(a)");
    Exec("INSERT INTO t VALUES (1), (2), (3)");
    // Creating the query leaves the counter alone; the first Step writes it. A SELECT does not
    // alter SQLite's change count, so the 3 comes from the INSERT above.
    int32_t iChanges = -1;
    Sdk::CDatabaseQueryScope query(&m_database, "SELECT a FROM t", &iChanges);
    ASSERT_TRUE(query.IsValid());
    EXPECT_EQ(iChanges, -1);
    EXPECT_TRUE(query->Step());
    EXPECT_EQ(iChanges, 3);
}

TEST_F(DatabaseTest, HasTableLooksInTheSchemaOnly)
{
    Exec("CREATE TABLE Hero(a)");
    Exec("CREATE VIEW HeroView AS SELECT a FROM Hero");
    // An attached second file separates the two lookups: HasTable finds "Remote" with or without
    // its "Other." prefix, while HasMainTable looks in the main database only. Names match
    // regardless of case, views count as tables, and a miss is not reported as an error.
    const std::string strOther = (m_temp / "other.db").string();
    Exec("ATTACH DATABASE '" + strOther + "' AS Other");
    Exec("CREATE TABLE Other.Remote(b)");

    EXPECT_TRUE(m_database.HasTable("Hero"));
    EXPECT_TRUE(m_database.HasTable("hero"));
    EXPECT_TRUE(m_database.HasTable("HeroView"));
    EXPECT_TRUE(m_database.HasMainTable("Hero"));
    EXPECT_TRUE(m_database.HasTable("Remote"));
    EXPECT_TRUE(m_database.HasTable("Other.Remote"));
    EXPECT_FALSE(m_database.HasMainTable("Remote"));
    EXPECT_FALSE(m_database.HasMainTable("Missing"));
    EXPECT_FALSE(m_database.HasTable(""));
    EXPECT_TRUE(m_output.Messages().empty());
    Exec("DETACH DATABASE Other");
}

// Table names come from callers and from database files: they are looked up
// in the schema, never pasted into SQL.
TEST_F(DatabaseTest, TableNamesCannotCarrySQL)
{
    Exec("CREATE TABLE Hero(a)");
    Exec("INSERT INTO Hero VALUES (1)");
    // Each string would mean something else than a table name if it were put into a SELECT as it
    // stands. Looked up as one whole name, none of them exists.
    const char* const names[] = {"Hero; DROP TABLE Hero", "Hero WHERE 0", "Hero --", "(SELECT 1)", "Hero\" ; --"};
    for (const char* pszName : names)
    {
        EXPECT_FALSE(m_database.HasTable(pszName)) << pszName;
        EXPECT_EQ(m_database.CreateTableFromName(pszName), nullptr) << pszName;
    }
    // The table and its single row are still there, so no part of the names was executed.
    EXPECT_TRUE(m_database.HasTable("Hero"));
    EXPECT_EQ(Scalar("SELECT count(*) FROM Hero"), "1");

    // Inside a quoted SQL identifier a doubled quote stands for one, so the table is called: Odd "
    // Name. CreateTableFromName takes that plain name, without any quoting by the caller.
    Exec("CREATE TABLE \"Odd \"\" Name\"(v)");
    Exec("INSERT INTO \"Odd \"\" Name\" VALUES ('kept')");
    Sdk::CDatabaseTableScope table(&m_database, m_database.CreateTableFromName("Odd \" Name"));
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table->GetValue(0, 0), "kept");
}

TEST_F(DatabaseTest, ScopesReleaseThroughTheirDatabase)
{
    Exec("CREATE TABLE t(a)");
    {
        Sdk::CDatabaseQueryScope query(&m_database, "SELECT a FROM t");
        Sdk::CDatabaseTableScope table(&m_database, m_database.ListTables());
        EXPECT_TRUE(query.IsValid());
        EXPECT_TRUE(table.IsValid());
        EXPECT_FALSE(m_database.Close());
        // A scope can give its object back early and is invalid from then on. The inner block then
        // ends without a second release, and the Close at the end of the case succeeds.
        query.Release();
        table.Release();
        EXPECT_FALSE(query.IsValid());
    }
    ::Test::CCaptureLog log;
    // Asking an empty scope IsValid is silent, while Get logs an assertion and still returns null.
    // Hence exactly two log texts, one per Get, which also contain the names of the scopes'
    // pointer members.
    Sdk::CDatabaseQueryScope none(nullptr, "SELECT 1");
    Sdk::CDatabaseTableScope noTable(&m_database, nullptr);
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(noTable.Get(), nullptr);
    EXPECT_EQ(log.m_output.Texts(),
              (std::vector<std::string>{
                  "ASSERT | expression: \"m_pQuery\". message: \"trying to access invalid pointer\"\n",
                  "ASSERT | expression: \"m_pTable\". message: \"trying to access invalid pointer\"\n"}));
    EXPECT_TRUE(m_database.Close());
    ASSERT_TRUE(m_database.Open(Path()));
}

TEST_F(DatabaseTest, ExportOfAnUnknownKindDoesNothing)
{
    // The unknown kind is refused before anything is created at the target path.
    EXPECT_FALSE(m_database.Export(2, Sdk::CPath((m_temp / "out").string())));
    EXPECT_FALSE(std::filesystem::exists(m_temp / "out"));
}

// A second connection holds the write lock: the statement fails at once.
TEST_F(DatabaseTest, LockedDatabaseFailsAtOnceWithoutRetrying)
{
    Exec("CREATE TABLE t(a)");
    // The plain SQLite API is used so that one transaction stays open across the calls below. With
    // SQLite's default rollback journal, BEGIN EXCLUSIVE shuts out readers as well as writers.
    sqlite3* pOther = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &pOther), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(pOther, "BEGIN EXCLUSIVE; INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(m_database.ExecuteDML("INSERT INTO t VALUES (2)"));
    EXPECT_EQ(m_database.GetLastError().m_iKind, Sdk::DATABASE_ERROR_ACCESS);
    ASSERT_GE(m_output.Messages().size(), 2u);
    EXPECT_EQ(m_output.Messages()[0].strText, "SQLite is busy");
    EXPECT_TRUE(m_output.Contains("DB Error : Could not execute DML (INSERT INTO t VALUES (2))"));

    m_output.Clear();
    // Creating the query still succeeds under the lock; the conflict shows at the first Step. Step
    // returns false both here and at the end of the rows, so only the last error tells a failure
    // from a finished result.
    Sdk::CDatabaseQueryScope query(&m_database, "SELECT a FROM t");
    ASSERT_TRUE(query.IsValid());
    EXPECT_FALSE(query->Step());
    EXPECT_TRUE(m_output.Contains("DB Error : Could not step query"));
    EXPECT_EQ(m_database.GetLastError().m_iKind, Sdk::DATABASE_ERROR_ACCESS);

    ASSERT_EQ(sqlite3_exec(pOther, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(pOther);
    query.Release();
    EXPECT_TRUE(m_database.ExecuteDML("INSERT INTO t VALUES (3)"));
    // The two rows are 1 from the other connection and 3 from the retry after its commit. The
    // refused 2 was not kept for later.
    EXPECT_EQ(Scalar("SELECT count(*) FROM t"), "2");
}

TEST_F(DatabaseTest, CorruptFileFailsEveryStatementWithAMessage)
{
    const auto corrupt = m_temp.WriteFile("corrupt.db", std::string(4096, 'x'));
    Sdk::CDatabase database;
    Sdk::CDatabaseSettings settings;
    settings.m_iAutoVacuum = 1;
    ASSERT_TRUE(database.Open(corrupt.string(), &settings));
    EXPECT_TRUE(m_output.Contains("Error while executing sqlite pragma : auto_vacuum = 1 (file is not a database)"));
    m_output.Clear();

    EXPECT_FALSE(database.ExecuteDML("CREATE TABLE t(a)"));
    EXPECT_EQ(database.GetLastError().m_iKind, Sdk::DATABASE_ERROR_GENERIC);
    EXPECT_TRUE(m_output.Contains("file is not a database"));
    // The count is 0 just as for an empty database, so it does not reveal the damage. The last
    // check makes sure that none of the failed statements wrote to the file.
    EXPECT_EQ(database.GetTableCount(), 0u);
    EXPECT_EQ(database.CreateQuery("SELECT 1 FROM t"), nullptr);
    EXPECT_TRUE(database.Close());
    EXPECT_EQ(::Test::CTempDir::ReadFile(corrupt), std::string(4096, 'x'));
}
} // namespace

namespace
{
// A database destroyed while its tables and queries live reports both leaks.
// The leaked objects cannot be given back any more, so this runs in a child
// process that ends without exit handlers.
// An endless recursive statement is stopped by its budget wherever it comes
// in, told with its text, and the connection serves the next one.
TEST_F(DatabaseTest, EndlessStatementsAreStoppedAndNamed)
{
    // The recursion has no end condition. With count(*) it never delivers a row, whereas selecting
    // x delivers rows without end.
    const std::string strEndless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ";
    const std::string strSelect = strEndless + "SELECT count(*) FROM c";
    Exec("CREATE TABLE t(a)");
    // Compares only the first 40 characters of the statement. The shared WITH clause is longer
    // than that, so strEndless matches every statement built on it. The budget named in the
    // message is 20,000 thousand, or 20 million, steps.
    const auto stopped = [&](const std::string& strSQL)
    {
        return m_output.Contains("SQL : the statement ran past 20000 thousand steps and is stopped (" +
                                 strSQL.substr(0, 40));
    };
    m_output.Clear();
    EXPECT_FALSE(m_database.ExecuteDML(strEndless + "INSERT INTO t SELECT x FROM c"));
    // A stopped statement has the same error kind as a locked database; the message is what tells
    // them apart.
    EXPECT_EQ(m_database.GetLastError().m_iKind, Sdk::DATABASE_ERROR_ACCESS);
    EXPECT_TRUE(stopped(strEndless));

    m_output.Clear();
    Sdk::CDatabaseTable* pTable = m_database.CreateTable(strSelect);
    EXPECT_EQ(pTable, nullptr);
    m_database.DestroyTable(pTable);
    EXPECT_TRUE(stopped(strSelect));

    // A query's budget runs over all its steps: endless rows end too.
    m_output.Clear();
    {
        Sdk::CDatabaseQueryScope query(&m_database, strEndless + "SELECT x FROM c");
        ASSERT_TRUE(query.IsValid());
        uint64_t uiRows = 0;
        while (query->Step())
            ++uiRows;
        // More than 1000 rows prove that the query really ran before it was stopped, and did not
        // fail on its first Step.
        EXPECT_GT(uiRows, 1000u);
    }
    EXPECT_TRUE(stopped(strEndless));

    // The script skips the stopped statement and runs the rest.
    m_output.Clear();
    // A stopped statement does not count as a failure of the script, so the result is true. The
    // list "1,2" also shows that the INSERT stopped at the start of this case left no rows behind.
    EXPECT_TRUE(m_database.ExecuteScript("INSERT INTO t VALUES (1);\n" + strSelect + ";\nINSERT INTO t VALUES (2);"));
    EXPECT_TRUE(stopped(strSelect));
    EXPECT_EQ(Scalar("SELECT group_concat(a) FROM t"), "1,2");
    // A statement of many steps under the budget runs whole.
    EXPECT_EQ(Scalar("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
                     "SELECT count(*) FROM c"),
              "100000");
}

// A script still ends at its first failing statement.
TEST_F(DatabaseTest, ScriptEndsAtTheFirstFailure)
{
    m_output.Clear();
    EXPECT_FALSE(m_database.ExecuteScript("CREATE TABLE t(a); INSERT INTO nowhere VALUES (1); CREATE TABLE u(b);"));
    // Statements before the failing one stay in effect, as nothing is rolled back, and those after
    // it are not reached. A script with only a comment has nothing to run and succeeds.
    EXPECT_TRUE(m_database.HasTable("t"));
    EXPECT_FALSE(m_database.HasTable("u"));
    EXPECT_TRUE(m_output.Contains("DB Error : Could not run the script (no such table: nowhere)"));
    EXPECT_TRUE(m_database.ExecuteScript("  -- a comment only\n"));
}

// GoogleTest runs suites whose name ends in DeathTest before the others.
TEST(DatabaseDeathTest, DestroyingWithLiveObjectsAssertsBothLeaks)
{
    ::Test::CTempDir temp;
    const std::string strPath = (temp / "leak.db").string();
    // The body runs in a child process and the pattern is matched against its stderr, so the
    // captured texts have to be printed there. The inner block destroys the database before they
    // are read. The output names only the tables, since the close is refused at the first leak,
    // while the destructor asserts both counters in the log.
    EXPECT_EXIT(
        {
            ::Test::COutputCapture output;
            ::Test::CCaptureLog log;
            {
                Sdk::CDatabase database;
                database.Open(strPath);
                database.ListTables();
                database.CreateQuery("SELECT 1");
            }
            for (const std::string& strText : output.Texts())
            {
                std::fprintf(stderr, "output: %s\n", strText.c_str());
            }
            for (const std::string& strText : log.m_output.Texts())
            {
                // Log texts bring their own line break, output texts do not, hence the different
                // formats.
                std::fprintf(stderr, "log: %s", strText.c_str());
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0),
        "output: Database wasn't released\n"
        "output: Database wasn't closed\n"
        "output: Tables created by this manager have not been destroyed \\(at least by this manager\\)\n"
        "log: ASSERT \\| expression: \"m_iNbCreatedTables == 0\". message: \"Tables created by this manager have not "
        "been destroyed \\(at least by this manager\\)\"\n"
        "log: ASSERT \\| expression: \"m_iNbCreatedQueries == 0\". message: \"Queries created by this manager have not "
        "been destroyed \\(at least by this manager\\)\"\n");
}
} // namespace
