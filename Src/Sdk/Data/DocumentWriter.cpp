/*
 * Turns nested Begin, Value and End calls into cfg, xml or csv text. WriteDataTreeText creates the
 * writer for a format, sets its options, opens the root element and lets WriteDataTreeNode make
 * those calls for each node below it. The writers append to one text but at different moments: xml
 * as the calls arrive, cfg at the End of a leaf, csv when a whole table closes. Begin and End must
 * pair up, since each writer tracks its nesting from them. The caller receives the text only if
 * the writer still reports itself good at the end.
 */
#include "Sdk/Data/DocumentWriter.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/Parser.h"

#include <algorithm>
#include <utility>

namespace Sdk
{
namespace
{
const char XML_INDENT[] = "    ";
const char LINE_FEED[] = "\n";
const char CFG_LINE_END[] = "\r\n";
// At four blanks a level, no line is indented by more than 128.
constexpr size_t MAX_INDENT_LEVELS = 32;
} // namespace

// ---- cfg --------------------------------------------------------------------

void CCfgWriter::Begin(const std::string& strName)
{
    m_vstrOpenNames.push_back(strName);
    m_iLastCall = CALL_BEGIN;
}

void CCfgWriter::Value(const std::string& strText)
{
    // Held back until End: only a value directly followed by its End is a leaf.
    m_strPendingValue = strText;
    m_iLastCall = CALL_VALUE;
}

void CCfgWriter::End()
{
    // The size test skips the root, which has no key of its own. After a child has closed, the
    // last call is an End, so a parent's own value is not written.
    if (m_iLastCall == CALL_VALUE && m_vstrOpenNames.size() > 1)
    {
        std::string strKey;
        // Starts at 1 because the root name is left out of the key: root, "a", "b" with value "1"
        // gives the line "a/b 1".
        for (size_t i = 1; i < m_vstrOpenNames.size(); ++i)
        {
            if (i > 1)
                strKey += '/';
            strKey += m_vstrOpenNames[i];
        }
        // A refused line is left out and the remaining ones are still gathered, so each bad key
        // gets its own warning.
        if (CanHoldLine(strKey, m_strPendingValue))
        {
            m_strText += strKey;
            m_strText += ' ';
            m_strText += m_strPendingValue;
            m_strText += CFG_LINE_END;
        }
    }
    if (!m_vstrOpenNames.empty())
        m_vstrOpenNames.pop_back();
    m_strPendingValue.clear();
    m_iLastCall = CALL_END;
}

// The reader takes the key up to the first blank and the value after the
// blanks that follow it, up to the line end; cfg has no escapes, so a line
// that would read back otherwise is refused.
bool CCfgWriter::CanHoldLine(const std::string& strKey, const std::string& strValue)
{
    const char* szProblem = nullptr;
    // Names are joined with slashes, so an empty one shows as a leading, trailing or double slash:
    // "a", "" and "b" give "a//b".
    if (strKey.empty() || strKey.find_first_of(" \t\r\n") != std::string::npos ||
        strKey.find("//") != std::string::npos || strKey.front() == '/' || strKey.back() == '/')
        szProblem = "a key with blanks, line breaks or an empty name";
    else if (!strValue.empty() && (strValue.front() == ' ' || strValue.front() == '\t'))
        szProblem = "a value that starts with a blank";
    else if (strValue.find('\n') != std::string::npos)
        szProblem = "a value with a line break";
    if (!szProblem)
        return true;
    SDK_WARNING("A cfg document cannot hold %s (key \"%s\")", szProblem, strKey.c_str());
    m_bGood = false;
    return false;
}

// ---- xml --------------------------------------------------------------------

void CXmlWriter::LineFeed()
{
    if (m_bCompact)
        return;
    m_strText += LINE_FEED;
    // Counts only feeds really written, so in compact mode it stays at zero.
    ++m_iLineCount;
}

void CXmlWriter::Indent(size_t uiLevels)
{
    if (m_bCompact)
        return;
    // Deeper levels share the deepest indentation, so a document nested
    // thousands deep renders in time and text linear in its size.
    uiLevels = std::min(uiLevels, MAX_INDENT_LEVELS);
    for (size_t i = 0; i < uiLevels; ++i)
        m_strText += XML_INDENT;
}

void CXmlWriter::Begin(const std::string& strName)
{
    // The parent's start tag was left open in case it turned out empty; a first child proves it is
    // not, so the tag is closed now.
    if (!m_vOpen.empty() && m_vOpen.back().m_bStartTagOpen)
    {
        m_strText += '>';
        LineFeed();
        m_vOpen.back().m_bHasContent = true;
        m_vOpen.back().m_bStartTagOpen = false;
    }
    // Measured before the push, so the root gets no indentation and its children one level.
    Indent(m_vOpen.size());
    m_strText += '<';
    m_strText += strName;
    m_vOpen.push_back({strName, false, true});
    // Taken after the parent's line feed, so that feed does not count as content of the new
    // element.
    m_iLineAtLastBegin = m_iLineCount;
}

void CXmlWriter::Value(const std::string& strText)
{
    // Empty text leaves the start tag open, which lets End write the short "/>" form.
    if (strText.empty() || m_vOpen.empty())
        return;
    std::string strValue = strText;
    if (m_bEscapeValues)
        EncodeEntities(strValue);
    SElement& element = m_vOpen.back();
    if (element.m_bStartTagOpen)
        m_strText += '>';
    m_strText += strValue;
    element.m_bHasContent = true;
    element.m_bStartTagOpen = false;
}

void CXmlWriter::End()
{
    if (m_vOpen.empty())
        return;
    const SElement& element = m_vOpen.back();
    if (element.m_bHasContent)
    {
        // A feed since the last Begin means a child has closed, so the end tag stands on its own
        // line and needs indentation. A leaf with text has none, and its end tag follows the text
        // directly. The element is still on the stack, hence the minus one.
        if (m_iLineCount > m_iLineAtLastBegin && m_vOpen.size() > 1)
            Indent(m_vOpen.size() - 1);
        m_strText += "</";
        m_strText += element.m_strName;
        m_strText += '>';
    }
    else
    {
        m_strText += "/>";
    }
    LineFeed();
    m_vOpen.pop_back();
    if (!m_vOpen.empty())
        m_vOpen.back().m_bStartTagOpen = false;
}

// ---- csv --------------------------------------------------------------------

void CCSVDocument::Begin(const std::string& strName)
{
    // The depth before the increment tells what is being opened: 0 for the root, 2 for a table, 4
    // for a field.
    switch (m_iDepth)
    {
    case 0: // the root element
    case 1: // the database element
        break;
    case 2: // a table element
        ++m_iNbTables;
        m_vTables.emplace_back();
        SDK_ASSERT(m_iNbTables == 1, "Attention ! CVS non importable dans MySQLFront car contiendra 2 tables");
        m_iNbRows = 0;
        break;
    case 3: // a row
        ++m_iNbRows;
        m_vTables.back().emplace_back();
        SDK_ASSERT(strName == "row", "Format csv non valide, attente de <row>");
        break;
    case 4: // a field
        m_strField = strName;
        // The entry is made at once so that a field without a value still has its column.
        m_vTables.back().back().emplace(strName, std::string());
        break;
    default:
        SDK_ASSERT(0, "Format csv non valide");
        break;
    }
    ++m_iDepth;
}

void CCSVDocument::Value(const std::string& strText)
{
    // Depth is 5 only inside a field; text given to a table or a row is ignored.
    if (m_iDepth == 5)
        m_vTables.back().back()[m_strField] = strText;
}

void CCSVDocument::End()
{
    // Decremented first, so End sees the same number its matching Begin did; 2 therefore means a
    // table is complete and can be written.
    --m_iDepth;
    switch (m_iDepth)
    {
    case 2:
        WriteTable(m_vTables.back());
        break;
    case 0:
    case 1:
    case 3:
    case 4:
        break;
    default:
        SDK_ASSERT(0, "Format csv non valide");
        break;
    }
}

bool CCSVDocument::IsQuoted(const std::string& strField)
{
    // On a name shorter than two characters the comparison covers what is there, so "s" or an
    // empty name is simply not a match.
    return strField == "CONSTANT" || strField.compare(0, 2, "sz") == 0;
}

void CCSVDocument::WriteTable(const CTable& table)
{
    if (!table.empty())
    {
        // The title line and the number of separators both come from the first row, so the rows of
        // a table need the same fields. With 3 fields a separator follows positions 0 and 1.
        const size_t uiNbFields = table.front().size();
        auto writeLine = [&](const CRow& row, bool bHeader)
        {
            size_t uiPosition = 0;
            for (const auto& field : row)
            {
                const bool bQuote = bHeader || IsQuoted(field.first);
                const std::string& strText = bHeader ? field.first : field.second;
                m_strText += bQuote ? '"' + strText + '"' : strText;
                if (uiPosition + 1 < uiNbFields)
                    m_strText += m_strSeparator;
                ++uiPosition;
            }
            m_strText += LINE_FEED;
        };
        writeLine(table.front(), true);
        for (const CRow& row : table)
            writeLine(row, false);
    }
    // Ends each table with a blank line; an empty table yields only this.
    m_strText += LINE_FEED;
}

// ---- Factory and tree rendering ---------------------------------------------

std::unique_ptr<CDocumentWriter> CreateDocumentWriter(int iFormat)
{
    switch (iFormat)
    {
    case FORMAT_CFG:
        return std::make_unique<CCfgWriter>();
    case FORMAT_CSV:
        return std::make_unique<CCSVDocument>();
    default:
        // Any other format number gives xml.
        return std::make_unique<CXmlWriter>();
    }
}

// Depth-first with an explicit stack: a document nested deeper than the
// thread's stack still renders.
void WriteDataTreeNode(const CDataTree& node, CDocumentWriter& writer)
{
    writer.Value(node.GetString());
    // Each entry pairs a node with the index of its next child to visit.
    std::vector<std::pair<const CDataTree*, int>> vStack = {{&node, 0}};
    while (!vStack.empty())
    {
        auto& top = vStack.back();
        // The index advances before the push below, which may move the vector's storage and leave
        // the reference dangling.
        const CDataTree* pChild = top.first->GetChildAt(top.second++);
        if (pChild == nullptr)
        {
            vStack.pop_back();
            // The starting node gets no End here, because its Begin was made by the caller.
            if (!vStack.empty())
                writer.End();
            continue;
        }
        writer.Begin(pChild->m_strName);
        writer.Value(pChild->GetString());
        vStack.emplace_back(pChild, 0);
    }
}

bool WriteDataTreeText(const CDataTree* pTree, const std::string& strPrefix, const std::string& strRootName,
                       std::string* pOut, int iFormat, bool bCompact)
{
    if (pTree == nullptr || pOut == nullptr)
        return false;
    std::unique_ptr<CDocumentWriter> pWriter = CreateDocumentWriter(iFormat);
    if (!pWriter)
        return false;
    // Both options must be set before the first Begin, which already consults the compact flag.
    pWriter->m_bCompact = bCompact;
    pWriter->m_bEscapeValues = true;
    pWriter->Begin(strRootName);
    WriteDataTreeNode(*pTree, *pWriter);
    pWriter->End();
    // The output is assigned only after this test, so on failure the caller's string keeps its old
    // content.
    if (!pWriter->IsGood())
        return false;
    *pOut = strPrefix + pWriter->GetText();
    return true;
}

bool WriteDataTreeText(const CDataTree* pTree, const std::string& strRootName, std::string* pOut, int iFormat,
                       bool bCompact)
{
    return WriteDataTreeText(pTree, std::string(), strRootName, pOut, iFormat, bCompact);
}
} // namespace Sdk
