#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Sdk
{
// Receives the events of a document reader: a node begins, its text, it ends.
// Attributes arrive exactly like child elements.
class CParserListener
{
public:
    virtual ~CParserListener() = default;
    virtual void BeginNode(const std::string& strName, void* pContext);
    virtual void SetValue(const std::string& strText);
    virtual void EndNode();
};

// The 22 character references of data documents. Decoding works in place;
// encoding answers whether any character was replaced.
void DecodeEntities(std::string& strText);
bool EncodeEntities(std::string& strText);

// A reader of one document. The caller sets the entity flag and the default
// listener, keeps the bytes alive during Parse and destroys the reader after.
class CParser
{
public:
    virtual ~CParser() = default;

    virtual bool Parse(const char* pData, uint32_t uiSize, void* pContext) = 0;
    // Reports a malformed document: the assertion and a warning that says why
    // and where.
    virtual void OnMalformed(const char* szReason);

    void SetDecodeEntities(bool bDecode) { m_bDecodeEntities = bDecode; }
    void SetDefaultListener(CParserListener* pListener) { m_pDefaultListener = pListener; }
    void RegisterListener(const std::string& strName, CParserListener* pListener);

protected:
    // The registry's listener for the name, else the default one (may be null).
    CParserListener* FindListener(const std::string& strName) const;
    void Start(const char* pData, uint32_t uiSize);
    bool IsAt(const char* szText) const;
    // Index of the next occurrence at or after uiFrom, or m_uiSize.
    uint32_t FindFrom(const char* szText, uint32_t uiFrom) const;
    std::string Slice(uint32_t uiBegin, uint32_t uiEnd) const;

    uint32_t m_uiPosition = 0;
    const char* m_pData = nullptr;
    uint32_t m_uiSize = 0;
    bool m_bDecodeEntities = false;
    CParserListener* m_pDefaultListener = nullptr;
    std::map<std::string, CParserListener*> m_mapListeners;
};

// The kit's own XML scanner: elements, attributes in double quotes, comments,
// processing instructions and the entity table; no named entities, no CDATA,
// and closing-tag names are not checked. A document must close every element
// it opens; a truncated one is malformed.
class CParserXml : public CParser
{
public:
    // Elements nested deeper are malformed: no file of the game nests a
    // tenth as deep, and a tree of millions of levels costs its reader and
    // every walk over it without bound.
    static constexpr std::size_t MAX_DEPTH = 256;

    bool Parse(const char* pData, uint32_t uiSize, void* pContext) override;

private:
    struct SOpenElement
    {
        CParserListener* m_pListener;
        std::string m_strName;
    };

    bool ReadContent();
    bool ReadClosingTag(uint32_t uiTextStart);
    bool SkipMarkup(const char* szEnd, uint32_t uiSearchFrom, const char* szReason);
    bool ReadStartTag();
    void BeginElement(const std::string& strName);
    void EndElement();
    void ReportAttribute(const std::string& strName, std::string strValue);
    void DecodeIfAsked(std::string& strText) const;

    void* m_pContext = nullptr;
    bool m_bPendingText = false;
    std::vector<SOpenElement> m_vOpen;
};

// The flat cfg format: one key and its value per line, the key up to the first
// space or tab, the value up to the line end. Values are never decoded.
class CParserCfg : public CParser
{
public:
    bool Parse(const char* pData, uint32_t uiSize, void* pContext) override;

private:
    void SkipBlanks();
};
} // namespace Sdk
