// Dumps of a whole database for people to read: one HTML page per table with a
// shared stylesheet, or one XML Spreadsheet 2003 workbook.
#include "Sdk/Data/Database.h"

#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/File/FileMemory.h"
#include "Sdk/File/FileOperations.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace Sdk
{
namespace
{
// The page head in ExportTableHTML spells this name out in its link element, so the two must
// change together.
const char* const STYLESHEET_NAME = "db.css";
const char* const WORKBOOK_NAME = "db.xls";
const char* const NULL_CELL = "<td>Null</td>";

// The row_title, row_dark and row_light selectors match the class names ExportTableHTML gives its
// rows; a class renamed on one side only loses its colours.
const char* const STYLESHEET_LINES[] = {
    "body",
    "{",
    "    font-family:        \"Courier New\",Courier;",
    "    background-color:   #FFFFFF;",
    "}",
    "",
    "td",
    "{",
    "    padding-left:       10px;",
    "    padding-right:      10px;",
    "}",
    "",
    "tr.row_title",
    "{",
    "    font-size:          8pt;",
    "    color:              #000000;",
    "    background-color:   #FFCD03;",
    "}",
    "",
    "tr.row_light",
    "{",
    "    font-size:          8pt;",
    "    color:              #000000;",
    "    background-color:   #FFFFFF;",
    "}",
    "",
    "tr.row_dark",
    "{",
    "    font-size:          8pt;",
    "    color:              #000000;",
    "    background-color:   #E6E4DD;",
    "}",
};

// The last four literals have no commas between them, so they join into one Workbook start tag
// written as a single line. That element stays open until ExportExcel closes it after the last
// sheet.
const char* const WORKBOOK_HEADER_LINES[] = {
    "<?xml version=\"1.0\"?>",
    "<?mso-application progid=\"Excel.Sheet\"?>",
    "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
    "xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:x=\"urn:schemas-microsoft-com:office:excel\" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\""
    " xmlns:html=\"http://www.w3.org/TR/REC-html40\">",
};

// WriteExcelSheet refers to these styles by ID: SI, SF and SS for columns, ST for the title row,
// S1 and S2 for alternating data rows. An ID used there must be defined here.
const char* const WORKBOOK_STYLE_LINES[] = {
    "<Styles>",
    "<Style ss:ID=\"Default\" ss:Name=\"Normal\">",
    " <Alignment ss:Vertical=\"Bottom\"/>",
    " <Borders/>",
    " <Font/>",
    " <Interior/>",
    " <NumberFormat/>",
    " <Protection/>",
    "</Style>",
    "<Style ss:ID=\"SS\">",
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\"/>",
    " <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>",
    "</Style>",
    "<Style ss:ID=\"SF\">",
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\"/>",
    " <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>",
    " <NumberFormat ss:Format=\"Fixed\"/>",
    "</Style>",
    "<Style ss:ID=\"SI\">",
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\"/>",
    " <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>",
    " <NumberFormat ss:Format=\"0\"/>",
    "</Style>",
    "<Style ss:ID=\"ST\">",
    " <Font ss:FontName=\"Courier New\" x:Family=\"Modern\" ss:Size=\"8\" ss:Color=\"#FFFFFF\"/>",
    " <Interior ss:Color=\"#993300\" ss:Pattern=\"Solid\"/>",
    "</Style>",
    "<Style ss:ID=\"S1\">",
    "</Style>",
    "<Style ss:ID=\"S2\">",
    " <Interior ss:Color=\"#C0C0C0\" ss:Pattern=\"Solid\"/>",
    "</Style>",
    "</Styles>",
};

// Workbook type and style of a column, chosen by its value in the first row.
struct CExcelColumnKind
{
    // SQLite type that selects this entry.
    CDatabaseQuery::EColumnType eType;
    // Written as the ss:Type of each data cell in the column.
    const char* pszType;
    // Must be an ss:ID defined in WORKBOOK_STYLE_LINES.
    const char* pszStyle;
};

// Only numeric types are listed; text, blob and NULL all fall back to EXCEL_TEXT_COLUMN.
const CExcelColumnKind EXCEL_COLUMN_KINDS[] = {
    {CDatabaseQuery::COLUMN_INTEGER, "Number", "SI"},
    {CDatabaseQuery::COLUMN_FLOAT, "Number", "SF"},
};
const CExcelColumnKind EXCEL_TEXT_COLUMN = {CDatabaseQuery::COLUMN_TEXT, "String", "SS"};

// Returns a reference to a constant with static lifetime, so WriteExcelSheet can keep its address.
// A column whose first row holds NULL becomes a String column, even when later rows hold numbers.
const CExcelColumnKind& ExcelColumnKind(CDatabaseQuery::EColumnType eType)
{
    for (const CExcelColumnKind& kind : EXCEL_COLUMN_KINDS)
    {
        if (kind.eType == eType)
        {
            return kind;
        }
    }
    return EXCEL_TEXT_COLUMN;
}

// A name of 11 bytes gives 66 and is raised to the minimum of 70; one of 12 bytes gives 72 and is
// kept.
const float EXCEL_WIDTH_PER_CHARACTER = 6.0f;
const float EXCEL_MIN_WIDTH = 70.0f;

// Table contents are data, never markup: every character that could end a
// text or an attribute value becomes a character reference.
std::string EscapeMarkup(const std::string& strText)
{
    // The result is built in a second string in one pass, so the ampersand that starts a reference
    // is never escaped again. The reserved size is a lower bound, since each replacement is longer
    // than its character.
    std::string strEscaped;
    strEscaped.reserve(strText.size());
    for (const char c : strText)
    {
        switch (c)
        {
        case '&':
            strEscaped += "&amp;";
            break;
        case '<':
            strEscaped += "&lt;";
            break;
        case '>':
            strEscaped += "&gt;";
            break;
        case '"':
            strEscaped += "&quot;";
            break;
        // A numeric reference, because HTML 4 has no named one for the apostrophe, while the
        // number is valid in both HTML and XML.
        case '\'':
            strEscaped += "&#39;";
            break;
        default:
            strEscaped += c;
            break;
        }
    }
    return strEscaped;
}

std::string Quoted(const std::string& strValue)
{
    // Nothing is escaped here: callers pass fixed words, formatted numbers or text that has
    // already been through EscapeMarkup.
    return "\"" + strValue + "\"";
}

// A table name becomes a file name: it must stay a name inside the export folder.
bool IsExportFileName(const std::string& strName)
{
    // The explicit length of 3 keeps the NUL character in the searched set; without it the set
    // would end after the backslash. "a.b" passes, while "../a" is refused for its slash.
    return !strName.empty() && strName != "." && strName != ".." &&
           strName.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The array length is deduced from the argument, so a list can grow without a count to update; a
// plain pointer does not compile here.
template <size_t N> void WriteLines(CFileBase& file, const char* const (&lines)[N])
{
    for (const char* pszLine : lines)
    {
        file.WriteLine(pszLine);
    }
}

// Text files of the exports: gathered in memory, then written whole over the
// file that was there, which stays as it was when the writing fails.
class CExportFile
{
public:
    static constexpr std::uint32_t INITIAL_SIZE = 4096;

    // If the allocation fails the memory file starts with a null buffer, which is why Finish tests
    // the buffer before saving.
    CExportFile() : m_file(static_cast<std::uint8_t*>(std::malloc(INITIAL_SIZE)), INITIAL_SIZE) {}

    void Open(const CPath& path) { m_path = path; }
    void WriteLine(const std::string& strLine) { m_file.WriteLine(strLine); }
    // The Sdk:: qualifier is needed: inside the class the plain name finds this member and hides
    // the free function.
    template <size_t N> void WriteLines(const char* const (&lines)[N]) { Sdk::WriteLines(m_file, lines); }
    CFileBase& GetFile() { return m_file; }
    // Whether the whole file reached the disk.
    bool Finish()
    {
        // Tell gives the number of bytes to save, which holds only while nothing seeks backwards
        // in m_file.
        return m_file.GetBuffer() && SaveWholeFile(m_path, m_file.GetBuffer(), static_cast<size_t>(m_file.Tell()));
    }

private:
    CPath m_path;
    CFileMemory m_file; // only appended to: its position is its length
};

void WriteLogLine(CLog* pLog, const std::string& strLine)
{
    if (pLog)
    {
        pLog->WriteLine(strLine);
    }
}

std::string HtmlRow(const std::string& strClass, const std::vector<std::string>& cells)
{
    std::string strLine = "<tr class=" + Quoted(strClass) + ">";
    for (const std::string& strCell : cells)
    {
        // GetValue reads an SQL NULL as empty text, so NULL and an empty string both show as the
        // Null cell. That cell is markup and must not pass through EscapeMarkup.
        strLine += strCell.empty() ? std::string(NULL_CELL) : "<td>" + EscapeMarkup(strCell) + "</td>";
    }
    return strLine + "</tr>";
}

std::string ExcelCell(const char* pszType, const std::string& strValue)
{
    return "<Cell><Data ss:Type=" + Quoted(pszType) + ">" + EscapeMarkup(strValue) + "</Data></Cell>";
}
} // namespace

// Each table's result is dropped, so one that cannot be exported does not stop the others, and the
// return value is true regardless.
bool CDatabase::ExportHTML(const CPath& folder)
{
    const CLogBlock block(m_pExportLog, "Exporting database into HTML");
    const uint32_t uiCount = GetTableCount();
    for (uint32_t uiIndex = 0; uiIndex < uiCount; ++uiIndex)
    {
        ExportTableHTML(folder, GetTableName(uiIndex));
    }
    return true;
}

bool CDatabase::ExportTableHTML(const CPath& folder, const std::string& strName)
{
    // The whole table is read before anything touches the disk. The scope gives it back to the
    // database on every return path.
    CDatabaseTableScope table(this, CreateTableFromName(strName));
    if (!table.IsValid())
    {
        return false;
    }
    // Tested before the folder is made, so a refused name leaves nothing behind on disk.
    if (!IsExportFileName(strName))
    {
        SDK_WARNING("Table name cannot name an export file : %s", strName.c_str());
        return false;
    }
    if (!EnsureDirectories(folder))
    {
        return false;
    }
    const CPath stylesheet = folder / CPath(STYLESHEET_NAME);
    // One stylesheet serves all pages of the folder. It is written only when missing or empty, so
    // one that was edited by hand survives later exports.
    if (!Exists(stylesheet) || FileSize(stylesheet) == 0)
    {
        CExportFile file;
        file.Open(stylesheet);
        WriteLogLine(m_pExportLog, "Creating HTML export stylesheet");
        file.WriteLines(STYLESHEET_LINES);
        // The result is not checked: the page is still written when the stylesheet could not be.
        file.Finish();
    }

    CExportFile page;
    page.Open(folder / CPath(strName + ".html"));
    WriteLogLine(m_pExportLog, "Exporting into HTML table " + strName);
    page.WriteLine("<html>");
    page.WriteLine("<head>");
    page.WriteLine("<title>" + EscapeMarkup(strName) + "</title>");
    page.WriteLine("<link rel=\"stylesheet\" href=\"db.css\" title=\"db\" type=\"text/css\" />");
    page.WriteLine("</head>");
    page.WriteLine("<body>");
    page.WriteLine("<table>");

    const uint32_t uiNbColumns = table->GetNbColumns();
    std::string strTitle = "<tr class=\"row_title\">";
    for (uint32_t uiColumn = 0; uiColumn < uiNbColumns; ++uiColumn)
    {
        strTitle += "<td>" + EscapeMarkup(table->GetColumnName(uiColumn)) + "</td>";
    }
    page.WriteLine(strTitle + "</tr>");

    // One vector serves all rows; the inner loop overwrites every slot, so no text carries over
    // from the row before.
    std::vector<std::string> cells(uiNbColumns);
    for (uint32_t uiRow = 0; uiRow < table->GetNbRows(); ++uiRow)
    {
        for (uint32_t uiColumn = 0; uiColumn < uiNbColumns; ++uiColumn)
        {
            cells[uiColumn] = table->GetValue(uiRow, uiColumn);
        }
        // Row 0 is dark, row 1 light, and so on, which sets the first data row apart from a white
        // one below it.
        page.WriteLine(HtmlRow(uiRow % 2 == 0 ? "row_dark" : "row_light", cells));
    }

    page.WriteLine("</table>");
    page.WriteLine("</body>");
    page.WriteLine("</html>");
    return page.Finish();
}

// The parts follow the order the workbook format expects: header, styles, one worksheet per table,
// closing tag. Everything stays in memory until Finish, so an early failure leaves an existing
// workbook as it was.
bool CDatabase::ExportExcel(const CPath& folder)
{
    const CLogBlock block(m_pExportLog, "Exporting database into Excel");
    if (!EnsureDirectories(folder))
    {
        return false;
    }
    CExportFile workbook;
    workbook.Open(folder / CPath(WORKBOOK_NAME));
    workbook.WriteLines(WORKBOOK_HEADER_LINES);
    WriteExcelStyles(workbook.GetFile());
    const uint32_t uiCount = GetTableCount();
    for (uint32_t uiIndex = 0; uiIndex < uiCount; ++uiIndex)
    {
        WriteExcelSheet(workbook.GetFile(), GetTableName(uiIndex));
    }
    workbook.WriteLine("</Workbook>");
    return workbook.Finish();
}

void CDatabase::WriteExcelStyles(CFileBase& file)
{
    WriteLines(file, WORKBOOK_STYLE_LINES);
}

void CDatabase::WriteExcelSheet(CFileBase& file, const std::string& strName)
{
    // A table name cannot be bound to a placeholder, so it enters the statement in the quoted form
    // of a name found in the schema. Both early returns come before the first write to the file,
    // so a table that cannot be read adds no partial worksheet.
    const std::optional<std::string> quoted = QuoteTableName(strName);
    if (!quoted)
    {
        return;
    }
    CDatabaseQueryScope query(this, "SELECT * FROM " + *quoted);
    if (!query.IsValid())
    {
        return;
    }

    // The counts, column styles and widths must stand ahead of the rows in the sheet but are known
    // only after stepping through the query, so finished rows wait here.
    uint32_t uiNbColumns = 0;
    uint32_t uiNbRows = 0;
    std::vector<std::string> rows;
    std::vector<const CExcelColumnKind*> kinds;
    std::vector<std::string> widths;
    while (query->Step())
    {
        // Column types belong to the current row, so they are read once the first step has
        // succeeded. A zero column count marks that first pass.
        if (uiNbColumns == 0)
        {
            uiNbColumns = query->GetNbColumns();
            std::string strTitle = "<Row ss:StyleID=\"ST\">";
            for (uint32_t uiColumn = 0; uiColumn < uiNbColumns; ++uiColumn)
            {
                const std::string strColumnName = query->GetColumnName(uiColumn);
                kinds.push_back(&ExcelColumnKind(query->GetColumnType(uiColumn)));
                // The width follows the length of the column name only, counted in bytes; the
                // values play no part.
                const float fWidth = static_cast<float>(strColumnName.size()) * EXCEL_WIDTH_PER_CHARACTER;
                widths.push_back(ToString(fWidth > EXCEL_MIN_WIDTH ? fWidth : EXCEL_MIN_WIDTH));
                strTitle += ExcelCell("String", strColumnName);
            }
            rows.push_back(strTitle + "</Row>");
        }
        std::string strRow = "<Row ss:StyleID=" + Quoted(uiNbRows % 2 == 0 ? "S1" : "S2") + ">";
        for (uint32_t uiColumn = 0; uiColumn < uiNbColumns; ++uiColumn)
        {
            // Declared inside the loop so that each cell starts from empty text.
            std::string strValue;
            query->GetColumnText(uiColumn, strValue);
            // The cell type comes from the first row's kind, not from this row's own value.
            strRow += ExcelCell(kinds[uiColumn]->pszType, strValue);
        }
        rows.push_back(strRow + "</Row>");
        ++uiNbRows;
    }

    file.WriteLine("<Worksheet ss:Name=" + Quoted(EscapeMarkup(strName)) + ">");
    file.WriteLine("<Table");
    file.WriteLine(" ss:ExpandedColumnCount=" + Quoted(ToString(static_cast<int>(uiNbColumns))));
    // The title row is counted too: 3 data rows give 4.
    file.WriteLine(" ss:ExpandedRowCount=" + Quoted(ToString(static_cast<int>(uiNbRows + 1))));
    file.WriteLine(" x:FullColumns=\"1\"");
    file.WriteLine(" x:FullRows=\"1\"");
    file.WriteLine(" ss:StyleID=\"SS\"");
    file.WriteLine(">");
    for (uint32_t uiColumn = 0; uiColumn < uiNbColumns; ++uiColumn)
    {
        file.WriteLine("<Column");
        // Spreadsheet columns are numbered from 1, the query's from 0.
        file.WriteLine(" ss:Index=" + Quoted(ToString(static_cast<int>(uiColumn + 1))));
        file.WriteLine(" ss:StyleID=" + Quoted(kinds[uiColumn]->pszStyle));
        file.WriteLine(" ss:AutoFitWidth=\"0\"");
        file.WriteLine(" ss:Width=" + Quoted(widths[uiColumn]));
        file.WriteLine("/>");
    }
    for (const std::string& strRow : rows)
    {
        file.WriteLine(strRow);
    }
    file.WriteLine("</Table>");
    file.WriteLine("</Worksheet>");
}
} // namespace Sdk
