#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;

// Turns the events Begin (name), Value (text) and End into document text.
// Every Begin is matched by one End; Value may come any number of times.
class CDocumentWriter
{
public:
    virtual ~CDocumentWriter() = default;

    virtual void Begin(const std::string& strName) = 0;
    virtual void Value(const std::string& strText) = 0;
    virtual void End() = 0;
    virtual const std::string& GetText() const = 0;

    // False once the writer met what its format cannot hold; its text is
    // then not the document it was given.
    bool IsGood() const { return m_bGood; }

    bool m_bCompact = false;      // xml: everything on one line
    bool m_bEscapeValues = false; // xml: values through the entity table

protected:
    bool m_bGood = true;
};

// cfg: one line "path value" per leaf, the path made of the names below the
// document's outermost element joined with "/". The outermost element is the
// document itself, as the cfg reader has it, and a node with children writes
// no line of its own.
class CCfgWriter : public CDocumentWriter
{
public:
    void Begin(const std::string& strName) override;
    void Value(const std::string& strText) override;
    void End() override;
    const std::string& GetText() const override { return m_strText; }

private:
    bool CanHoldLine(const std::string& strKey, const std::string& strValue);

    enum ELastCall
    {
        CALL_NONE = 1,
        CALL_BEGIN = 3,
        CALL_VALUE = 4,
        CALL_END = 5,
    };

    std::string m_strText;
    std::vector<std::string> m_vstrOpenNames;
    int m_iLastCall = CALL_NONE;
    std::string m_strPendingValue;
};

// xml: pretty (one element per line, four spaces per level) unless compact.
class CXmlWriter : public CDocumentWriter
{
public:
    void Begin(const std::string& strName) override;
    void Value(const std::string& strText) override;
    void End() override;
    const std::string& GetText() const override { return m_strText; }

private:
    struct SElement
    {
        std::string m_strName;
        bool m_bHasContent = false;
        bool m_bStartTagOpen = true;
    };

    void LineFeed();
    void Indent(size_t uiLevels);

    std::vector<SElement> m_vOpen;
    std::string m_strText;
    int m_iLineAtLastBegin = -1;
    int m_iLineCount = 0;
};

// csv: a database dump (database, table, "row" elements, one element per
// field) written as one table per table element, fields in name order.
class CCSVDocument : public CDocumentWriter
{
public:
    void Begin(const std::string& strName) override;
    void Value(const std::string& strText) override;
    void End() override;
    const std::string& GetText() const override { return m_strText; }

private:
    using CRow = std::map<std::string, std::string>;
    using CTable = std::vector<CRow>;

    void WriteTable(const CTable& table);
    static bool IsQuoted(const std::string& strField);

    std::string m_strText;
    std::string m_strField;
    int m_iNbRows = 0;
    int m_iNbTables = 0;
    std::string m_strSeparator = ";";
    std::vector<CTable> m_vTables;
    int m_iDepth = 0;
};

// By format code: 1 cfg, 2 csv, any other xml.
std::unique_ptr<CDocumentWriter> CreateDocumentWriter(int iFormat);

// Walks a node into a writer: its value, then each child between Begin and End.
void WriteDataTreeNode(const CDataTree& node, CDocumentWriter& writer);

// Renders a tree under the outermost element strRootName; false for a missing
// tree or text, or a format without writer.
bool WriteDataTreeText(const CDataTree* pTree, const std::string& strPrefix, const std::string& strRootName,
                       std::string* pOut, int iFormat, bool bCompact);
bool WriteDataTreeText(const CDataTree* pTree, const std::string& strRootName, std::string* pOut, int iFormat,
                       bool bCompact);
} // namespace Sdk
