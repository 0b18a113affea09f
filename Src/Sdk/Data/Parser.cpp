/*
 * Reads XML and flat cfg documents in one forward pass and hands their content to listeners as
 * begin, value and end events, without building a tree. Both readers share a cursor, m_uiPosition,
 * over bytes they do not own: Start sets it, IsAt and FindFrom look ahead without moving it, and
 * Slice copies text out. In the XML reader, ReadContent picks a handler for each piece of markup,
 * while m_vOpen and m_bPendingText carry the state from one handler to the next. The entity
 * functions work on plain strings, and only the XML reader uses them, to decode when its flag is
 * set.
 */
#include "Sdk/Data/Parser.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Output.h"

#include <cstring>

namespace Sdk
{
namespace
{
struct SEntity
{
    char m_cCharacter;
    const char* m_szReference;
};

// The order matters for decoding: an earlier pair may produce a later pair's
// reference, which is then decoded too.
const SEntity ENTITIES[] = {
    {'"', "&#034;"},        {'&', "&#038;"},        {'\'', "&#039;"},       {'<', "&#060;"},
    {'>', "&#062;"},        {'\\', "&#092;"},       {char(0xE0), "&#224;"}, {char(0xE1), "&#225;"},
    {char(0xE2), "&#226;"}, {char(0xE3), "&#227;"}, {char(0xE4), "&#228;"}, {char(0xE5), "&#229;"},
    {char(0xE6), "&#230;"}, {char(0xE7), "&#231;"}, {char(0xE8), "&#232;"}, {char(0xE9), "&#233;"},
    {char(0xEA), "&#234;"}, {char(0xEB), "&#235;"}, {char(0xEC), "&#236;"}, {char(0xED), "&#237;"},
    {char(0xEE), "&#238;"}, {char(0xEF), "&#239;"},
};

// Null means that the character stands for itself and needs no reference.
const char* FindReference(char c)
{
    for (const SEntity& entity : ENTITIES)
    {
        if (entity.m_cCharacter == c)
            return entity.m_szReference;
    }
    return nullptr;
}

// One pair over the whole text, left to right. Searching again from the
// replaced character means that a reference for & followed by the rest of the
// same reference ("#038;") collapses again, so that run is folded here.
void DecodeOne(std::string& strText, const SEntity& entity)
{
    const std::string strRef = entity.m_szReference;
    size_t uiFound = strText.find(strRef);
    if (uiFound == std::string::npos)
        return;
    // Only the & pair feeds itself, since its character also begins a reference. With the tail
    // "#038;", the text "&#038;#038;#060;" gives "&", the inner loop drops the second "#038;", and
    // the "&#060;" that results is left for the < pair.
    const std::string strTail = strRef.substr(1);
    const bool bSelfFeeding = entity.m_cCharacter == strRef[0];
    std::string strOut;
    // Six bytes shrink to one, so the output never outgrows this reserve. Building a second string
    // also avoids shifting the rest of the text at every hit.
    strOut.reserve(strText.size());
    size_t uiFrom = 0;
    while (uiFound != std::string::npos)
    {
        strOut.append(strText, uiFrom, uiFound - uiFrom);
        strOut += entity.m_cCharacter;
        uiFrom = uiFound + strRef.size();
        while (bSelfFeeding && strText.compare(uiFrom, strTail.size(), strTail) == 0)
            uiFrom += strTail.size();
        uiFound = strText.find(strRef, uiFrom);
    }
    strOut.append(strText, uiFrom, std::string::npos);
    strText.swap(strOut);
}

bool IsTagSeparator(char c)
{
    return c == ' ' || c == '\n' || c == '\t';
}
} // namespace

// The events do nothing by default, so a listener overrides just those it needs.
void CParserListener::BeginNode(const std::string&, void*) {}

void CParserListener::SetValue(const std::string&) {}

void CParserListener::EndNode() {}

void DecodeEntities(std::string& strText)
{
    if (strText.find('&') == std::string::npos)
        return;
    // The table order shows in the result: "&#038;#060;" ends as "<", because the < pair runs
    // after the & pair, but "&#038;#034;" stops at "&#034;", because the quote pair has already
    // run.
    for (const SEntity& entity : ENTITIES)
        DecodeOne(strText, entity);
}

bool EncodeEntities(std::string& strText)
{
    std::string strOut;
    bool bReplaced = false;
    // Each source character is visited once and the output is never scanned again, so the & of a
    // reference just written stays as it is: "a&b" becomes "a&#038;b".
    for (char c : strText)
    {
        if (const char* szRef = FindReference(c))
        {
            strOut += szRef;
            bReplaced = true;
        }
        else
        {
            strOut += c;
        }
    }
    if (bReplaced)
        strText.swap(strOut);
    return bReplaced;
}

// ---- Parser base ------------------------------------------------------------

void CParser::OnMalformed(const char* szReason)
{
    // This only reports. Stopping the parse is up to the caller, which has to return false itself.
    SDK_ASSERT(0, "Malformed Data document");
    SDK_WARNING("Malformed Data document: %s (byte %u of %u)", EscapeControlBytes(szReason).c_str(), m_uiPosition,
                m_uiSize);
}

// A second registration under the same name replaces the first. The pointer is stored without
// taking ownership, so the listener must outlive the parse.
void CParser::RegisterListener(const std::string& strName, CParserListener* pListener)
{
    m_mapListeners[strName] = pListener;
}

CParserListener* CParser::FindListener(const std::string& strName) const
{
    const auto it = m_mapListeners.find(strName);
    // A null registered under a name is returned as it is and hides the default listener.
    return it != m_mapListeners.end() ? it->second : m_pDefaultListener;
}

void CParser::Start(const char* pData, uint32_t uiSize)
{
    m_uiPosition = 0;
    m_pData = pData;
    // Null data counts as empty, so that every scan bounded by m_uiSize ends before it touches the
    // pointer.
    m_uiSize = pData ? uiSize : 0;
}

// Needs m_uiPosition <= m_uiSize, as the unsigned subtraction would wrap otherwise. Text cut by
// the end of the document is no match, so callers need no bounds check of their own.
bool CParser::IsAt(const char* szText) const
{
    const size_t uiLength = std::strlen(szText);
    return m_uiSize - m_uiPosition >= uiLength && std::memcmp(m_pData + m_uiPosition, szText, uiLength) == 0;
}

uint32_t CParser::FindFrom(const char* szText, uint32_t uiFrom) const
{
    const size_t uiLength = std::strlen(szText);
    // memchr jumps to the next candidate for the first character, and only there is the whole text
    // compared. Looking for "-->" in "a--->" tries index 1, fails, and succeeds at index 2.
    for (uint32_t i = uiFrom; i < m_uiSize && m_uiSize - i >= uiLength; ++i)
    {
        const void* pHit = std::memchr(m_pData + i, szText[0], m_uiSize - i);
        if (pHit == nullptr)
            break;
        i = uint32_t(static_cast<const char*>(pHit) - m_pData);
        if (m_uiSize - i >= uiLength && std::memcmp(m_pData + i, szText, uiLength) == 0)
            return i;
    }
    return m_uiSize;
}

// An empty or reversed range gives an empty string. The end is not checked against m_uiSize, so
// callers pass positions they have already scanned.
std::string CParser::Slice(uint32_t uiBegin, uint32_t uiEnd) const
{
    return uiEnd > uiBegin ? std::string(m_pData + uiBegin, uiEnd - uiBegin) : std::string();
}

// ---- XML reader -------------------------------------------------------------

bool CParserXml::Parse(const char* pData, uint32_t uiSize, void* pContext)
{
    Start(pData, uiSize);
    m_pContext = pContext;
    m_bPendingText = false;
    // A failed parse returns with its open elements still listed, so a reader used again has to
    // drop them first.
    m_vOpen.clear();
    if (pData == nullptr || uiSize == 0)
        return false;
    return ReadContent();
}

// One loop serves every depth: the open elements are on m_vOpen, so deep
// nesting costs no stack.
bool CParserXml::ReadContent()
{
    while (m_uiPosition < m_uiSize)
    {
        // Text is measured from the end of the previous markup, so a comment splits it: for
        // "<a>x<!-- c -->y</a>" the listener gets "y" alone.
        const uint32_t uiTextStart = m_uiPosition;
        m_uiPosition = FindFrom("<", m_uiPosition);
        if (m_uiPosition >= m_uiSize)
            break; // text after the last markup is ignored

        // Every kind of markup begins with "<", so the longer marks are tested first and a start
        // tag is what remains.
        bool bGood = true;
        if (IsAt("</"))
            bGood = ReadClosingTag(uiTextStart);
        else if (IsAt("<!--"))
            bGood = SkipMarkup("-->", m_uiPosition, "comment without its end");
        else if (IsAt("<?"))
            bGood = SkipMarkup("?>", m_uiPosition + 2, "processing instruction without its end");
        else
            bGood = ReadStartTag();
        if (!bGood)
            return false;
    }
    if (!m_vOpen.empty())
    {
        OnMalformed(("element \"" + m_vOpen.back().m_strName + "\" is not closed").c_str());
        return false;
    }
    return true;
}

// The caller chooses where the search starts. A processing instruction starts it past its "<?", so
// that the "?" of "<?>" cannot serve as its end too; a comment starts at its "<".
bool CParserXml::SkipMarkup(const char* szEnd, uint32_t uiSearchFrom, const char* szReason)
{
    const uint32_t uiEnd = FindFrom(szEnd, uiSearchFrom);
    if (uiEnd >= m_uiSize)
    {
        OnMalformed(szReason);
        return false;
    }
    m_uiPosition = uiEnd + uint32_t(std::strlen(szEnd));
    return true;
}

bool CParserXml::ReadClosingTag(uint32_t uiTextStart)
{
    if (m_vOpen.empty())
    {
        OnMalformed("closing tag without an open element");
        return false;
    }
    // Still set only if no element has closed since the last one began, so text goes to leaves
    // alone. In "<a>x<b>y</b>z</a>", b receives "y" and a receives no value. An empty leaf
    // "<a></a>" does get an empty one.
    if (m_bPendingText)
    {
        std::string strText = Slice(uiTextStart, m_uiPosition);
        DecodeIfAsked(strText);
        m_vOpen.back().m_pListener->SetValue(strText);
    }
    m_bPendingText = false;
    // The element ends before the rest of its tag is checked, so its listener has had EndNode even
    // when the ">" turns out to be missing.
    EndElement();
    const uint32_t uiEnd = FindFrom(">", m_uiPosition);
    if (uiEnd >= m_uiSize)
    {
        OnMalformed("closing tag without \">\"");
        return false;
    }
    m_uiPosition = uiEnd + 1;
    return true;
}

bool CParserXml::ReadStartTag()
{
    // Tested before the element begins, so 256 may be open at once and the next start tag fails,
    // even a self-closing one.
    if (m_vOpen.size() >= MAX_DEPTH)
    {
        OnMalformed(("elements nested deeper than " + std::to_string(MAX_DEPTH)).c_str());
        return false;
    }
    ++m_uiPosition;
    const uint32_t uiNameStart = m_uiPosition;
    uint32_t uiItemStart = m_uiPosition;
    bool bNamePending = true;
    bool bInValue = false;
    std::string strAttributeName;

    while (m_uiPosition < m_uiSize)
    {
        const char c = m_pData[m_uiPosition];
        const bool bSelfClosing = IsAt("/>");
        // Inside quotes, blanks, ">" and "/>" are plain text. In <a b="x y>z"/> the first blank
        // ends the name "a", the value is read whole as "x y>z", and only then does "/>" close the
        // element.
        if (!bInValue && (bSelfClosing || c == '>' || IsTagSeparator(c)))
        {
            // The name is complete only at its first delimiter, and the element must begin here,
            // ahead of its attributes, because they are reported as its children.
            if (bNamePending)
            {
                bNamePending = false;
                BeginElement(Slice(uiNameStart, m_uiPosition));
            }
            if (IsTagSeparator(c))
            {
                uiItemStart = ++m_uiPosition;
                continue;
            }
            if (c == '>')
            {
                ++m_uiPosition;
                return true;
            }
            m_uiPosition += 2;
            // A self-closing element gets no SetValue. Clearing the flag also keeps the parent
            // from taking later text as its own: in "<a><b/>t</a>" the "t" is dropped.
            m_bPendingText = false;
            EndElement();
            return true;
        }
        if (IsAt("=\""))
        {
            strAttributeName = Slice(uiItemStart, m_uiPosition);
            m_uiPosition += 2;
            uiItemStart = m_uiPosition;
            bInValue = true;
            continue;
        }
        if (c == '"')
        {
            ReportAttribute(strAttributeName, Slice(uiItemStart, m_uiPosition));
            ++m_uiPosition;
            bInValue = false;
            continue;
        }
        ++m_uiPosition;
    }
    OnMalformed("start tag cut by the end of the document");
    return false;
}

void CParserXml::BeginElement(const std::string& strName)
{
    CParserListener* pListener = FindListener(strName);
    if (pListener == nullptr)
    {
        OnMalformed(("no listener for \"" + strName + "\"").c_str());
        return;
    }
    pListener->BeginNode(strName, m_pContext);
    // The listener is kept with the element, so EndNode reaches the one that saw BeginNode even if
    // the registry changes in between. The name serves the message about an unclosed element.
    m_vOpen.push_back({pListener, strName});
    m_bPendingText = true;
}

void CParserXml::EndElement()
{
    if (m_vOpen.empty())
    {
        OnMalformed("end of an element that was never begun");
        return;
    }
    m_vOpen.back().m_pListener->EndNode();
    m_vOpen.pop_back();
}

// Leaves m_bPendingText alone, so an element with attributes still gets its text: <a b="1">t</a>
// reports begin a, begin b, value "1", end b, value "t", end a.
void CParserXml::ReportAttribute(const std::string& strName, std::string strValue)
{
    if (m_vOpen.empty())
    {
        OnMalformed("attribute outside an element");
        return;
    }
    DecodeIfAsked(strValue);
    CParserListener* pListener = FindListener(strName);
    if (pListener == nullptr)
    {
        OnMalformed(("no listener for \"" + strName + "\"").c_str());
        return;
    }
    pListener->BeginNode(strName, m_pContext);
    pListener->SetValue(strValue);
    pListener->EndNode();
}

void CParserXml::DecodeIfAsked(std::string& strText) const
{
    if (m_bDecodeEntities)
        DecodeEntities(strText);
}

// ---- cfg reader -------------------------------------------------------------

bool CParserCfg::Parse(const char* pData, uint32_t uiSize, void* pContext)
{
    Start(pData, uiSize);
    // The whole document is a node named "cfg" around its keys. With neither a listener of that
    // name nor a default one, nothing is read and the parse counts as good.
    CParserListener* pDocument = FindListener("cfg");
    if (pDocument == nullptr)
        return true;
    pDocument->BeginNode("cfg", pContext);

    bool bGood = true;
    SkipBlanks();
    while (m_uiPosition < m_uiSize)
    {
        const uint32_t uiKeyStart = m_uiPosition;
        uint32_t uiKeyEnd = uiKeyStart;
        while (uiKeyEnd < m_uiSize && m_pData[uiKeyEnd] != ' ' && m_pData[uiKeyEnd] != '\t')
            ++uiKeyEnd;
        if (uiKeyEnd >= m_uiSize)
        {
            // A last key without its value: the document was cut.
            m_uiPosition = uiKeyStart;
            OnMalformed("key without a value at the end of the document");
            bGood = false;
            break;
        }
        const std::string strKey = Slice(uiKeyStart, uiKeyEnd);
        m_uiPosition = uiKeyEnd;
        // Only the blanks of the key's own line: an empty value ends there.
        while (m_uiPosition < m_uiSize && (m_pData[m_uiPosition] == ' ' || m_pData[m_uiPosition] == '\t'))
            ++m_uiPosition;

        // For "key  1\r\n" the value starts at 5, the line feed is at 7 and the "\r" before it is
        // cut, which leaves "1". Without a line feed the value runs to the end of the document.
        const uint32_t uiValueStart = m_uiPosition;
        const uint32_t uiLineFeed = FindFrom("\n", uiValueStart);
        uint32_t uiValueEnd = uiLineFeed;
        if (uiLineFeed < m_uiSize && uiLineFeed > uiValueStart && m_pData[uiLineFeed - 1] == '\r')
            --uiValueEnd;
        m_uiPosition = uiLineFeed < m_uiSize ? uiLineFeed + 1 : m_uiSize;

        // A key nobody listens for is skipped silently, whereas the XML reader reports such a
        // name.
        if (CParserListener* pListener = FindListener(strKey))
        {
            pListener->BeginNode(strKey, pContext);
            pListener->SetValue(Slice(uiValueStart, uiValueEnd));
            pListener->EndNode();
        }
        // Trailing blanks and empty lines must be consumed here, or they would be taken for a last
        // key that was cut.
        SkipBlanks();
    }
    // Reached after a cut key too, so the document's BeginNode always has its EndNode.
    pDocument->EndNode();
    return bGood;
}

// Line ends count as blanks here, which skips empty lines and indentation. A "\r" is skipped only
// together with its "\n".
void CParserCfg::SkipBlanks()
{
    while (m_uiPosition < m_uiSize)
    {
        if (IsAt(" ") || IsAt("\t") || IsAt("\n"))
            ++m_uiPosition;
        else if (IsAt("\r\n"))
            m_uiPosition += 2;
        else
            break;
    }
}
} // namespace Sdk
