#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace Test
{
// The committed table of every game-center schema field, one row a line,
// columns separated by tabs: file, message (full name), number, label, type,
// name, default. Each message and each enum is declared by a row of its own
// (label "message" or "enum", the other columns after the name empty), and
// each enum value has a row: the enum's full name in the message column, the
// label "value" and the type "enum". In the default, a tab, a line break and
// a backslash are written \t, \n and \\.
struct CSchemaFieldRow
{
    std::string strFile;
    std::string strMessage;
    std::string strNumber;
    std::string strLabel;
    std::string strType;
    std::string strName;
    std::string strDefault;

    bool DeclaresMessage() const { return strLabel == "message"; }
    bool DeclaresEnum() const { return strLabel == "enum"; }
    bool operator<(const CSchemaFieldRow& other) const { return Line() < other.Line(); }
    bool operator==(const CSchemaFieldRow& other) const { return Line() == other.Line(); }

    std::string Line() const
    {
        return strFile + '\t' + strMessage + '\t' + strNumber + '\t' + strLabel + '\t' + strType + '\t' + strName +
               '\t' + Escape(strDefault);
    }

    static std::string Escape(const std::string& strText)
    {
        std::string strEscaped;
        for (char c : strText)
        {
            strEscaped += c == '\t' ? "\\t" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
        }
        return strEscaped;
    }

    static std::string Unescape(const std::string& strText)
    {
        std::string strPlain;
        for (std::size_t i = 0; i < strText.size(); ++i)
        {
            if (strText[i] == '\\' && i + 1 < strText.size())
            {
                const char c = strText[++i];
                strPlain += c == 't' ? '\t' : c == 'n' ? '\n' : c;
            }
            else
            {
                strPlain += strText[i];
            }
        }
        return strPlain;
    }
};

inline const char* SCHEMA_FIELD_TABLE_HEADER = "file\tmessage\tnumber\tlabel\ttype\tname\tdefault";

// The rows of the table; a line that does not have seven columns is kept as
// a row with only its file set to the line, so that a comparison shows it.
inline std::vector<CSchemaFieldRow> ReadSchemaFieldTable(const std::string& strPath, bool* pbHeaderFound = nullptr)
{
    std::vector<CSchemaFieldRow> vRows;
    std::ifstream file(strPath);
    std::string strLine;
    const bool bHeader = static_cast<bool>(std::getline(file, strLine)) && strLine == SCHEMA_FIELD_TABLE_HEADER;
    if (pbHeaderFound)
    {
        *pbHeaderFound = bHeader;
    }
    while (std::getline(file, strLine))
    {
        std::vector<std::string> vColumns(1);
        for (char c : strLine)
        {
            if (c == '\t')
            {
                vColumns.emplace_back();
            }
            else
            {
                vColumns.back() += c;
            }
        }
        if (vColumns.size() != 7)
        {
            vRows.push_back({"malformed line: " + strLine, "", "", "", "", "", ""});
            continue;
        }
        vRows.push_back({vColumns[0], vColumns[1], vColumns[2], vColumns[3], vColumns[4], vColumns[5],
                         CSchemaFieldRow::Unescape(vColumns[6])});
    }
    return vRows;
}
} // namespace Test
