/*
 * Checks how a database is written out as HTML pages, one per table or view, and as a single Excel
 * XML workbook. The fixture opens a fresh database in a temporary folder; a test fills it through
 * Exec, exports to Folder() and reads the result back with Read. Expected files are put together
 * from the constants and small builders below and mostly compared byte for byte, so a change of
 * format has to be made there too. Later tests cover refused names, folders that cannot be made,
 * the progress log and writes that fail halfway.
 */
#include "Sdk/Common/LogCapture.h"
#include "Sdk/Data/Database.h"
#include "Sdk/File/Path.h"

#include "Support/OutputCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The deriving classes are the ones that give a database its export log.
class CLoggedDatabase : public Sdk::CDatabase
{
public:
    using Sdk::CDatabase::SetExportLog;
};

// Compared with db.css as a whole, so the column spacing and the final line break count as well.
const char* const STYLESHEET = "body\n"
                               "{\n"
                               "    font-family:        \"Courier New\",Courier;\n"
                               "    background-color:   #FFFFFF;\n"
                               "}\n"
                               "\n"
                               "td\n"
                               "{\n"
                               "    padding-left:       10px;\n"
                               "    padding-right:      10px;\n"
                               "}\n"
                               "\n"
                               "tr.row_title\n"
                               "{\n"
                               "    font-size:          8pt;\n"
                               "    color:              #000000;\n"
                               "    background-color:   #FFCD03;\n"
                               "}\n"
                               "\n"
                               "tr.row_light\n"
                               "{\n"
                               "    font-size:          8pt;\n"
                               "    color:              #000000;\n"
                               "    background-color:   #FFFFFF;\n"
                               "}\n"
                               "\n"
                               "tr.row_dark\n"
                               "{\n"
                               "    font-size:          8pt;\n"
                               "    color:              #000000;\n"
                               "    background-color:   #E6E4DD;\n"
                               "}\n";

// Everything ahead of the first sheet. Columns and rows refer to these styles by ID: SI, SF and SS
// for integer, real and other columns, ST for the title row, S1 and S2 for alternating data rows.
const char* const WORKBOOK_START =
    "<?xml version=\"1.0\"?>\n"
    "<?mso-application progid=\"Excel.Sheet\"?>\n"
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\""
    " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
    "<Styles>\n"
    "<Style ss:ID=\"Default\" ss:Name=\"Normal\">\n"
    " <Alignment ss:Vertical=\"Bottom\"/>\n"
    " <Borders/>\n"
    " <Font/>\n"
    " <Interior/>\n"
    " <NumberFormat/>\n"
    " <Protection/>\n"
    "</Style>\n"
    "<Style ss:ID=\"SS\">\n"
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\"/>\n"
    " <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>\n"
    "</Style>\n"
    "<Style ss:ID=\"SF\">\n"
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\"/>\n"
    " <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>\n"
    " <NumberFormat ss:Format=\"Fixed\"/>\n"
    "</Style>\n"
    "<Style ss:ID=\"SI\">\n"
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\"/>\n"
    " <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>\n"
    " <NumberFormat ss:Format=\"0\"/>\n"
    "</Style>\n"
    "<Style ss:ID=\"ST\">\n"
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\" ss:Color=\"#FFFFFF\"/>\n"
    " <Interior ss:Color=\"#993300\" ss:Pattern=\"Solid\"/>\n"
    "</Style>\n"
    "<Style ss:ID=\"S1\">\n"
    "</Style>\n"
    "<Style ss:ID=\"S2\">\n"
    " <Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/>\n"
    "</Style>\n"
    "</Styles>\n";

// The title is inserted as it is, so a name with markup characters would have to be passed already
// escaped.
std::string PageStart(const std::string& strTitle)
{
    return "<html>\n<head>\n<title>" + strTitle +
           "</title>\n<link rel=\"stylesheet\" href=\"db.css\" title=\"db\" type=\"text/css\" />\n</head>\n<body>\n"
           "<table>\n";
}
const char* const PAGE_END = "</table>\n</body>\n</html>\n";

// iRows includes the title row: three data rows give 4. An empty table gives 1 row and 0 columns,
// as its result brings no column names.
std::string TableStart(const std::string& strName, int iColumns, int iRows)
{
    return "<Worksheet ss:Name=\"" + strName + "\">\n<Table\n ss:ExpandedColumnCount=\"" + std::to_string(iColumns) +
           "\"\n ss:ExpandedRowCount=\"" + std::to_string(iRows) +
           "\"\n x:FullColumns=\"1\"\n x:FullRows=\"1\"\n ss:StyleID=\"SS\"\n>\n";
}

// iIndex counts from 1.
std::string Column(int iIndex, const char* pszStyle, float fWidth)
{
    return "<Column\n ss:Index=\"" + std::to_string(iIndex) + "\"\n ss:StyleID=\"" + pszStyle +
           "\"\n ss:AutoFitWidth=\"0\"\n ss:Width=\"" + Sdk::ToString(fWidth) + "\"\n/>\n";
}
const char* const TABLE_END = "</Table>\n</Worksheet>\n";

class DatabaseExportTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running on a database that is not open.
    void SetUp() override { ASSERT_TRUE(m_database.Open((m_temp / "export.db").string())); }
    void TearDown() override { EXPECT_TRUE(m_database.Close()); }

    // ASSERT_TRUE leaves just this helper: the failure is recorded, but the calling test goes on.
    void Exec(const std::string& strSQL) { ASSERT_TRUE(m_database.ExecuteDML(strSQL)) << strSQL; }
    Sdk::CPath Folder() const { return Sdk::CPath(m_folder.string()); }
    std::string Read(const std::string& strName) const { return ::Test::CTempDir::ReadFile(m_folder / strName); }

    ::Test::CTempDir m_temp;
    // Built from m_temp and so has to be declared after it. Neither "dump" nor "db" exists at
    // first, so an export must create both levels.
    fs::path m_folder = m_temp / "dump" / "db";
    ::Test::COutputCapture m_output;
    CLoggedDatabase m_database;
};

TEST_F(DatabaseExportTest, HtmlPagesHoldEveryTableWithAlternatingRows)
{
    Exec("CREATE TABLE Hero(ID INTEGER, Name TEXT, Power REAL)");
    Exec("INSERT INTO Hero VALUES (1, 'Ana', 1.5), (2, NULL, 2), (3, '', NULL)");
    Exec("CREATE TABLE Empty(a, b)");
    Exec("CREATE VIEW Strong AS SELECT Name FROM Hero WHERE Power > 1.8");

    EXPECT_TRUE(m_database.Export(Sdk::DATABASE_EXPORT_HTML, Folder()));

    EXPECT_EQ(Read("db.css"), STYLESHEET);
    // Data rows start with row_dark and alternate. NULL and the empty string both show as "Null",
    // and the integer 2 comes out as "2.0" because the Power column is REAL.
    EXPECT_EQ(Read("Hero.html"), PageStart("Hero") +
                                     "<tr class=\"row_title\"><td>ID</td><td>Name</td><td>Power</td></tr>\n"
                                     "<tr class=\"row_dark\"><td>1</td><td>Ana</td><td>1.5</td></tr>\n"
                                     "<tr class=\"row_light\"><td>2</td><td>Null</td><td>2.0</td></tr>\n"
                                     "<tr class=\"row_dark\"><td>3</td><td>Null</td><td>Null</td></tr>\n" +
                                     PAGE_END);
    // An empty result has no column names at all.
    EXPECT_EQ(Read("Empty.html"), PageStart("Empty") + "<tr class=\"row_title\"></tr>\n" + PAGE_END);
    // A view gets a page like a table. Only the row with Power 2 passes the condition, since NULL
    // > 1.8 is not true, and its Name is NULL.
    EXPECT_EQ(Read("Strong.html"), PageStart("Strong") +
                                       "<tr class=\"row_title\"><td>Name</td></tr>\n"
                                       "<tr class=\"row_dark\"><td>Null</td></tr>\n" +
                                       PAGE_END);
    // The stylesheet and the pages of Hero, Empty and Strong; a leftover working file would raise
    // the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 4);
}

TEST_F(DatabaseExportTest, StylesheetIsWrittenOnlyWhenMissingOrEmpty)
{
    Exec("CREATE TABLE t(a)");
    fs::create_directories(m_folder);
    // A stylesheet with content survives an export, so local changes to it are kept, while the
    // page beside it is replaced.
    m_temp.WriteFile("dump/db/db.css", "kept");
    m_temp.WriteFile("dump/db/t.html", "replaced");
    EXPECT_TRUE(m_database.ExportHTML(Folder()));
    EXPECT_EQ(Read("db.css"), "kept");
    EXPECT_NE(Read("t.html"), "replaced");

    m_temp.WriteFile("dump/db/db.css", "");
    // Exporting a single table supplies the stylesheet too, and a file of length zero counts as
    // missing.
    EXPECT_TRUE(m_database.ExportTableHTML(Folder(), "t"));
    EXPECT_EQ(Read("db.css"), STYLESHEET);
}

TEST_F(DatabaseExportTest, ContentIsEscapedInPagesAndWorkbook)
{
    Exec("CREATE TABLE \"a<b>&c\"(\"x<y\")");
    // The doubled quotes are SQL for one quote each, so the stored text ends in 'q' with its
    // quotes.
    Exec("INSERT INTO \"a<b>&c\" VALUES ('<script>alert(\"1\")</script> & ''q''')");
    EXPECT_TRUE(m_database.ExportHTML(Folder()));
    EXPECT_TRUE(m_database.ExportExcel(Folder()));

    // The file name keeps the raw characters; only the text inside the page is escaped.
    const std::string strPage = Read("a<b>&c.html");
    EXPECT_NE(strPage.find("<title>a&lt;b&gt;&amp;c</title>"), std::string::npos);
    EXPECT_NE(strPage.find("<td>x&lt;y</td>"), std::string::npos);
    EXPECT_NE(strPage.find("<td>&lt;script&gt;alert(&quot;1&quot;)&lt;/script&gt; &amp; &#39;q&#39;</td>"),
              std::string::npos);
    EXPECT_EQ(strPage.find("<script>"), std::string::npos);

    const std::string strBook = Read("db.xls");
    EXPECT_NE(strBook.find("<Worksheet ss:Name=\"a&lt;b&gt;&amp;c\">"), std::string::npos);
    EXPECT_NE(strBook.find("&lt;script&gt;alert(&quot;1&quot;)&lt;/script&gt; &amp; &#39;q&#39;"), std::string::npos);
    EXPECT_EQ(strBook.find("<script>"), std::string::npos);
}

// A table name is a file name of the export: it cannot lead out of the folder.
TEST_F(DatabaseExportTest, TableNamesCannotLeaveTheFolder)
{
    Exec("CREATE TABLE \"../../escaped\"(a)");
    Exec("CREATE TABLE \"..\"(a)");
    Exec("CREATE TABLE Fine(a)");
    // The two refused names do not fail the export, and the table after them is still written.
    EXPECT_TRUE(m_database.ExportHTML(Folder()));
    EXPECT_TRUE(fs::exists(m_folder / "Fine.html"));
    // From dump/db two steps up lead to the temporary folder itself, where "../../escaped" plus
    // ".html" would land.
    EXPECT_FALSE(fs::exists(m_temp / "escaped.html"));
    // The name ".." followed by ".html".
    EXPECT_FALSE(fs::exists(m_folder / "...html"));
    EXPECT_EQ(m_output.Count("Table name cannot name an export file : ../../escaped"), 1u);
    EXPECT_EQ(m_output.Count("Table name cannot name an export file : .."), 1u);
}

TEST_F(DatabaseExportTest, WorkbookHasOneSheetPerTableTypedByTheFirstRow)
{
    // The second name has 20 letters, to get a column wider than the 70 used for short names; 120
    // is expected.
    Exec("CREATE TABLE Alpha(ID INTEGER, ABCDEFGHIJKLMNOPQRST TEXT, Ratio REAL)");
    Exec("INSERT INTO Alpha VALUES (1, 'x', 0.5), (2, NULL, 1.25), (3, 'z', 2)");
    Exec("CREATE TABLE Empty(a)");
    Exec("CREATE TABLE Mixed(v)");
    // The first row decides the type of a column. It is NULL here, so the column becomes text and
    // the 5 below it is written as a String.
    Exec("INSERT INTO Mixed VALUES (NULL), (5)");

    EXPECT_TRUE(m_database.Export(Sdk::DATABASE_EXPORT_EXCEL, Folder()));
    // NULL is an empty String cell here, not the word "Null" as in the pages. Empty has no Row at
    // all, though its row count says 1.
    const std::string strExpected =
        std::string(WORKBOOK_START) + TableStart("Alpha", 3, 4) + Column(1, "SI", 70.0f) + Column(2, "SS", 120.0f) +
        Column(3, "SF", 70.0f) +
        "<Row ss:StyleID=\"ST\"><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
        "<Cell><Data ss:Type=\"String\">ABCDEFGHIJKLMNOPQRST</Data></Cell>"
        "<Cell><Data ss:Type=\"String\">Ratio</Data></Cell></Row>\n"
        "<Row ss:StyleID=\"S1\"><Cell><Data ss:Type=\"Number\">1</Data></Cell>"
        "<Cell><Data ss:Type=\"String\">x</Data></Cell><Cell><Data ss:Type=\"Number\">0.5</Data></Cell></Row>\n"
        "<Row ss:StyleID=\"S2\"><Cell><Data ss:Type=\"Number\">2</Data></Cell>"
        "<Cell><Data ss:Type=\"String\"></Data></Cell><Cell><Data ss:Type=\"Number\">1.25</Data></Cell></Row>\n"
        "<Row ss:StyleID=\"S1\"><Cell><Data ss:Type=\"Number\">3</Data></Cell>"
        "<Cell><Data ss:Type=\"String\">z</Data></Cell><Cell><Data ss:Type=\"Number\">2.0</Data></Cell></Row>\n" +
        TABLE_END + TableStart("Empty", 0, 1) + TABLE_END + TableStart("Mixed", 1, 3) + Column(1, "SS", 70.0f) +
        "<Row ss:StyleID=\"ST\"><Cell><Data ss:Type=\"String\">v</Data></Cell></Row>\n"
        "<Row ss:StyleID=\"S1\"><Cell><Data ss:Type=\"String\"></Data></Cell></Row>\n"
        "<Row ss:StyleID=\"S2\"><Cell><Data ss:Type=\"String\">5</Data></Cell></Row>\n" +
        TABLE_END + "</Workbook>\n";
    EXPECT_EQ(Read("db.xls"), strExpected);
}

TEST_F(DatabaseExportTest, ClosedDatabaseExportsNothingButAnEmptyWorkbook)
{
    // Never opened, so there are no tables to list: the page export succeeds without even making
    // the folder, while the workbook is still written with its styles and no sheet. Asking for one
    // named table fails.
    CLoggedDatabase closed;
    EXPECT_TRUE(closed.ExportHTML(Folder()));
    EXPECT_FALSE(fs::exists(m_folder));
    EXPECT_TRUE(closed.ExportExcel(Folder()));
    EXPECT_EQ(Read("db.xls"), std::string(WORKBOOK_START) + "</Workbook>\n");
    EXPECT_FALSE(closed.ExportTableHTML(Folder(), "t"));
}

TEST_F(DatabaseExportTest, FolderThatCannotBeMadeFailsTheExport)
{
    Exec("CREATE TABLE t(a)");
    m_temp.WriteFile("blocked", "a file where the folder should be");
    // A folder cannot be made below a regular file, whatever rights the test runs with.
    const Sdk::CPath blocked((m_temp / "blocked" / "db").string());
    // The export of all pages does not pass on the failure of a single table; the two calls after
    // it do report theirs.
    EXPECT_TRUE(m_database.ExportHTML(blocked));
    EXPECT_FALSE(m_database.ExportTableHTML(blocked, "t"));
    EXPECT_FALSE(m_database.ExportExcel(blocked));
    EXPECT_FALSE(m_database.ExportTableHTML(Folder(), "missing"));
    EXPECT_TRUE(m_output.Contains("Could not create table (missing)"));
}

TEST_F(DatabaseExportTest, ProgressGoesToTheExportLog)
{
    ::Test::CCaptureLog log;
    m_database.SetExportLog(&log.m_log);
    Exec("CREATE TABLE Hero(a)");
    EXPECT_TRUE(m_database.ExportHTML(Folder()));
    EXPECT_TRUE(m_database.ExportHTML(Folder()));
    EXPECT_TRUE(m_database.ExportExcel(Folder()));
    std::vector<std::string> texts;
    for (const std::string& strText : log.m_output.Texts())
    {
        // Bare line breaks between the messages are left out, so that only the messages and their
        // order are compared.
        if (strText != "\n")
        {
            texts.push_back(strText);
        }
    }
    // The second page export has no stylesheet line because db.css is there by then, and the
    // workbook export does not name its tables.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Begin Exporting database into HTML\n", "Creating HTML export stylesheet\n",
                                        "Exporting into HTML table Hero\n", "End Exporting database into HTML\n",
                                        "Begin Exporting database into HTML\n", "Exporting into HTML table Hero\n",
                                        "End Exporting database into HTML\n", "Begin Exporting database into Excel\n",
                                        "End Exporting database into Excel\n"}));
    // Init takes the export log away again. The total below is the nine messages plus twelve bare
    // line breaks from the exports before it, so this last export must add nothing.
    m_database.Init();
    EXPECT_TRUE(m_database.ExportHTML(Folder()));
    EXPECT_EQ(log.m_output.Texts().size(), 9u + 12u);
}

// An export that cannot reach the disk answers false and leaves the page it
// would have replaced as it was: a device that is always full, and a file-size
// limit in a child process standing for a disk that fills up.
TEST_F(DatabaseExportTest, AFailedExportKeepsTheOldPage)
{
    Exec("CREATE TABLE Hero(a)");
    Exec("INSERT INTO Hero VALUES ('first')");
    ASSERT_TRUE(m_database.ExportTableHTML(Folder(), "Hero"));
    const std::string strOld = Read("Hero.html");

    // Adds 2000 rows of more than 34 characters, over 68000 bytes, so the new page cannot fit into
    // the limit of 4096 set below, while the old one-row page does.
    Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
         "INSERT INTO Hero SELECT 'a longer row of the table, number ' || i FROM n");
    // The size limit holds for a whole process, so it is set in a child and leaves the other tests
    // alone.
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        // Passing the limit would otherwise kill the child with this signal; when it is ignored,
        // the write returns an error that the export can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The code is turned round: 0 means the export answered false, as wanted. _exit skips
        // destructors and exit handlers, so the child does not remove the temporary folder the
        // parent still uses.
        _exit(m_database.ExportTableHTML(Folder(), "Hero") ? 1 : 0);
    }
    // If fork or waitpid fails this stays -1, which does not count as a normal exit, and the check
    // fails.
    int iStatus = -1;
    waitpid(iChild, &iStatus, 0);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << iStatus;
    // Equal bytes rule out both a cut-off page and one partly written over.
    EXPECT_EQ(Read("Hero.html"), strOld);

    // The link needs a free name, so the page has to go first.
    fs::remove(m_folder / "Hero.html");
    // Each write to this device fails as if the disk were full, which tests the error path without
    // any limit.
    fs::create_symlink("/dev/full", m_folder / "Hero.html");
    EXPECT_FALSE(m_database.ExportTableHTML(Folder(), "Hero"));
    EXPECT_TRUE(m_output.Contains("Hero.html"));
}
} // namespace
