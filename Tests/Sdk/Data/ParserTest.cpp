/*
 * Runs the XML and cfg readers over small documents and compares the events they send with an
 * expected text. A recording listener turns each begin, value and end into letters, so that one
 * string comparison covers both the order and the content of the events. A table holds the
 * documents for both readers, with the expected events and result, and separate tests cover
 * listeners by name, the nesting bound and the encoding of character references. Listeners and the
 * decoding switch are set before parsing, since events are delivered during the parse call.
 */
#include "Sdk/Data/Parser.h"

#include "Support/OutputCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

namespace
{
// Writes every event as text: B(name) V(text) E.
class CRecorder : public Sdk::CParserListener
{
public:
    void BeginNode(const std::string& strName, void* pContext) override
    {
        m_strEvents += "B(" + strName + ")";
        // Kept so that a test can check that the pointer given to Parse arrives here unchanged.
        m_pLastContext = pContext;
    }
    void SetValue(const std::string& strText) override { m_strEvents += "V(" + strText + ")"; }
    void EndNode() override { m_strEvents += "E"; }

    std::string m_strEvents;
    void* m_pLastContext = nullptr;
};

enum EReader
{
    XML,
    // The cfg reader wraps the whole document in a node named "cfg" and reports each key as a
    // child with its value. A key ends at a blank or tab, not at a line end, so "Key\nnext value"
    // has the key "Key\nnext". A value runs to the line feed: a carriage return right before it is
    // dropped, a lone one is kept.
    CFG,
};

// One document with what the reader must answer. For malformed input the events are those sent
// before the reader stopped.
struct SCase
{
    const char* m_szName;
    EReader m_eReader;
    std::string m_strDocument;
    bool m_bResult;
    const char* m_szEvents;
};

std::unique_ptr<Sdk::CParser> MakeReader(EReader eReader)
{
    if (eReader == CFG)
        return std::make_unique<Sdk::CParserCfg>();
    return std::make_unique<Sdk::CParserXml>();
}

// Attributes are reported as child nodes, so the first two rows give the same events. Text counts
// only when it stands directly before a closing tag; text before a child or a comment is dropped.
// A decoded reference can complete another one: in "&#038;#060;" the first part becomes "&", which
// makes "&#060;" and then "<". References outside the table, such as "&#999;", stay as they are.
const SCase CASES[] = {
    // Well-formed XML.
    {"attribute", XML, "<Output Type=\"File\"/>", true, "B(Output)B(Type)V(File)EE"},
    {"child element", XML, "<Output><Type>File</Type></Output>", true, "B(Output)B(Type)V(File)EE"},
    {"text before a child", XML, "<A>text<B/></A>", true, "B(A)B(B)EE"},
    {"text after a child", XML, "<A><B/>text</A>", true, "B(A)B(B)EE"},
    {"text around a comment", XML, "<A>one<!-- c -->two</A>", true, "B(A)V(two)E"},
    {"declaration and comment", XML, "<?xml version=\"1.0\"?>\n<!-- top -->\n<A>1</A>", true, "B(A)V(1)E"},
    {"two top-level elements", XML, "<A><x>1</x></A><B><y>2</y></B>", true, "B(A)B(x)V(1)EEB(B)B(y)V(2)EE"},
    {"table references", XML, "<A>&#060;b&#062;</A>", true, "B(A)V(<b>)E"},
    {"named reference stays", XML, "<A>&amp;</A>", true, "B(A)V(&amp;)E"},
    {"unknown number stays", XML, "<A>&#999;&#06</A>", true, "B(A)V(&#999;&#06)E"},
    {"ampersand reference feeds a later pair", XML, "<A>&#038;#060;</A>", true, "B(A)V(<)E"},
    {"ampersand reference feeds itself", XML, "<A>&#038;#038;#060;</A>", true, "B(A)V(<)E"},
    {"references in attributes", XML, "<A t=\"&#034;q&#034;\"/>", true, "B(A)B(t)V(\"q\")EE"},
    {"carriage return ends no name", XML, "<A\r\n B=\"1\"></A>", true, "B(A\r)B(B)V(1)EV()E"},
    {"space before self-close", XML, "<A />", true, "B(A)E"},
    {"value with space and >", XML, "<A t=\"x > y\"/>", true, "B(A)B(t)V(x > y)EE"},
    {"closing name is not checked", XML, "<A>1</B>", true, "B(A)V(1)E"},
    {"text after the last markup", XML, "<A/>trailing", true, "B(A)E"},
    {"no markup at all", XML, "just text", true, ""},
    {"empty element keeps empty text", XML, "<A></A>", true, "B(A)V()E"},
    // Malformed XML: the reader stops and answers false.
    {"stray closing tag", XML, "<A/></B>", false, "B(A)E"},
    {"closing tag only", XML, "</A>", false, ""},
    {"closing tag without >", XML, "<A><B>1</B></A", false, "B(A)B(B)V(1)EE"},
    {"comment without end", XML, "<A><!-- open", false, "B(A)"},
    {"instruction without end", XML, "<?xml version", false, ""},
    {"unclosed outer element", XML, "<A><B>1</B>", false, "B(A)B(B)V(1)E"},
    {"cut inside an attribute", XML, "<A t=\"val", false, "B(A)"},
    {"cut inside a name", XML, "<A><Bo", false, "B(A)"},
    {"lone <", XML, "<", false, ""},
    // cfg.
    {"cfg blanks around key", CFG, "  Width   800\n", true, "B(cfg)B(Width)V(800)EE"},
    {"cfg trailing spaces kept", CFG, "Title My Game  \r\n", true, "B(cfg)B(Title)V(My Game  )EE"},
    {"cfg lines in order", CFG, "Width 800\r\nTitle My Game\n", true, "B(cfg)B(Width)V(800)EB(Title)V(My Game)EE"},
    {"cfg hash is no comment", CFG, "#note here\n", true, "B(cfg)B(#note)V(here)EE"},
    {"cfg empty document", CFG, "", true, "B(cfg)E"},
    {"cfg key runs across the line end", CFG, "Key\nnext value\n", true, "B(cfg)B(Key\nnext)V(value)EE"},
    {"cfg slash stays in the key", CFG, "a/b 1", true, "B(cfg)B(a/b)V(1)EE"},
    {"cfg empty value", CFG, "Key \n", true, "B(cfg)B(Key)V()EE"},
    {"cfg empty value keeps the next line", CFG, "Key \r\nNext v\r\nLast\t\n", true,
     "B(cfg)B(Key)V()EB(Next)V(v)EB(Last)V()EE"},
    {"cfg lone CR stays in value", CFG, "K a\rb\n", true, "B(cfg)B(K)V(a\rb)EE"},
    {"cfg values are not decoded", CFG, "K &#060;\n", true, "B(cfg)B(K)V(&#060;)EE"},
    {"cfg cut after a key", CFG, "Width 800\nFlag", false, "B(cfg)B(Width)V(800)EE"},
};
} // namespace

class ParserCases : public testing::TestWithParam<SCase>
{
};

TEST_P(ParserCases, ReportsTheEventsAndTheResult)
{
    const SCase& c = GetParam();
    CRecorder recorder;
    std::unique_ptr<Sdk::CParser> pReader = MakeReader(c.m_eReader);
    // Decoding is off unless asked for. The cfg reader gets the same call, but its values stay
    // undecoded.
    pReader->SetDecodeEntities(true);
    pReader->SetDefaultListener(&recorder);
    // Only the address matters: it must come back through BeginNode.
    int iContext = 0;
    EXPECT_EQ(c.m_bResult, pReader->Parse(c.m_strDocument.data(), uint32_t(c.m_strDocument.size()), &iContext));
    EXPECT_EQ(c.m_szEvents, recorder.m_strEvents);
    // With no events BeginNode was never called and the recorded context is still null.
    if (!recorder.m_strEvents.empty())
    {
        EXPECT_EQ(&iContext, recorder.m_pLastContext);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ParserCases, testing::ValuesIn(CASES),
                         [](const auto& info)
                         {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes an underscore. Names in the table must
                             // therefore still differ after that: "a b" and "a-b" would clash.
                             std::string strName;
                             for (const char* p = info.param.m_szName; *p; ++p)
                                 strName += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return strName;
                         });

TEST(ParserXml, RawTextKeepsReferences)
{
    CRecorder recorder;
    Sdk::CParserXml reader;
    reader.SetDefaultListener(&recorder);
    // The reference stands both in an attribute and in the element's text, as both must be left
    // alone without decoding.
    const std::string strDoc = "<A t=\"&#060;\">&#060;b&#062;</A>";
    EXPECT_TRUE(reader.Parse(strDoc.data(), uint32_t(strDoc.size()), nullptr));
    EXPECT_EQ("B(A)B(t)V(&#060;)EV(&#060;b&#062;)E", recorder.m_strEvents);
}

TEST(ParserXml, EmptyDataIsRefusedWithoutEvents)
{
    CRecorder recorder;
    Sdk::CParserXml reader;
    reader.SetDefaultListener(&recorder);
    // Null data is refused whatever size is given, and so is a size of zero. The cfg reader, in
    // contrast, accepts an empty document.
    EXPECT_FALSE(reader.Parse(nullptr, 10, nullptr));
    EXPECT_FALSE(reader.Parse("<A/>", 0, nullptr));
    EXPECT_EQ("", recorder.m_strEvents);
}

TEST(ParserXml, RegisteredListenersTakeTheirNames)
{
    CRecorder fallback;
    CRecorder special;
    Sdk::CParserXml reader;
    reader.SetDefaultListener(&fallback);
    // The named listener takes the whole node: its begin, value and end. The default listener gets
    // the others, so it sees Game open, then Speed, as if Sound were not there.
    reader.RegisterListener("Sound", &special);
    const std::string strDoc = "<Game><Sound>1</Sound><Speed>2</Speed></Game>";
    EXPECT_TRUE(reader.Parse(strDoc.data(), uint32_t(strDoc.size()), nullptr));
    EXPECT_EQ("B(Sound)V(1)E", special.m_strEvents);
    EXPECT_EQ("B(Game)B(Speed)V(2)EE", fallback.m_strEvents);
}

// Nesting to the bound reads (with no stack of its own); one level more is
// malformed and told, before any element past the bound is begun.
TEST(ParserXml, NestingDeeperThanTheBoundIsRefused)
{
    // Builds a text inside the given number of nested elements: a depth of 2 gives
    // "<a><a>x</a></a>".
    const auto nested = [](std::size_t uiDepth)
    {
        std::string strDoc;
        for (std::size_t i = 0; i < uiDepth; ++i)
            strDoc += "<a>";
        strDoc += "x";
        for (std::size_t i = 0; i < uiDepth; ++i)
            strDoc += "</a>";
        return strDoc;
    };
    ::Test::COutputCapture output;
    CRecorder recorder;
    Sdk::CParserXml reader;
    reader.SetDefaultListener(&recorder);
    const std::string strDeepest = nested(Sdk::CParserXml::MAX_DEPTH);
    EXPECT_TRUE(reader.Parse(strDeepest.data(), uint32_t(strDeepest.size()), nullptr));
    // Each level adds "B(a)" and "E", five characters, and the text adds "V(x)", four. At a depth
    // of 256 that makes 1284.
    EXPECT_EQ(Sdk::CParserXml::MAX_DEPTH * 5 + 4, recorder.m_strEvents.size());
    EXPECT_FALSE(output.Contains("Malformed"));

    recorder.m_strEvents.clear();
    // Deep enough to exhaust the call stack of a reader that recursed once per element.
    const std::string strDeeper = nested(2000000);
    EXPECT_FALSE(reader.Parse(strDeeper.data(), uint32_t(strDeeper.size()), nullptr));
    // 256 levels of four characters make 1024, which leaves no room for an "E": elements already
    // begun get no end event when the parse is refused.
    EXPECT_EQ(Sdk::CParserXml::MAX_DEPTH * 4, recorder.m_strEvents.size()); // "B(a)" each
    // Each "<a>" takes three bytes, so the first element past the bound starts at byte 256 * 3 =
    // 768.
    EXPECT_TRUE(output.Contains("Malformed Data document: elements nested deeper than 256 (byte 768 of"));
}

TEST(ParserCfg, WithoutAListenerForCfgNothingIsReported)
{
    CRecorder recorder;
    Sdk::CParserCfg reader;
    // Registered for a key inside the document but not for the enclosing "cfg" node. Without a
    // listener for that node its children are skipped as well, and the parse still succeeds.
    reader.RegisterListener("Width", &recorder);
    const std::string strDoc = "Width 800\n";
    EXPECT_TRUE(reader.Parse(strDoc.data(), uint32_t(strDoc.size()), nullptr));
    EXPECT_EQ("", recorder.m_strEvents);
}

TEST(Entities, EncodeAndDecodeAreInverse)
{
    std::string strText = "a<b \xE9 \"q\" \\ & c";
    const std::string strOriginal = strText;
    EXPECT_TRUE(Sdk::EncodeEntities(strText));
    // Each table character becomes a reference with its decimal code in three digits: 0xE9 is 233,
    // and the backslash, 92, is padded to 092.
    EXPECT_EQ("a&#060;b &#233; &#034;q&#034; &#092; &#038; c", strText);
    Sdk::DecodeEntities(strText);
    EXPECT_EQ(strOriginal, strText);

    std::string strPlain = "nothing to do";
    // The result tells whether anything was replaced; here nothing was, and the text is untouched.
    EXPECT_FALSE(Sdk::EncodeEntities(strPlain));
    EXPECT_EQ("nothing to do", strPlain);
}

TEST(Entities, EveryTableCharacterRoundTrips)
{
    std::string strAll = "\"&'<>\\";
    // Adds the 16 codes from 0xE0 to 0xEF to the six punctuation characters, 22 in all.
    for (int c = 0xE0; c <= 0xEF; ++c)
        strAll += char(c);
    std::string strText = strAll;
    ASSERT_TRUE(Sdk::EncodeEntities(strText));
    EXPECT_EQ(std::string::npos, strText.find('<'));
    // Each reference is six characters long, as in "&#060;", so 22 of them take 132. A character
    // left unencoded would make the text shorter.
    EXPECT_EQ(22u * 6u, strText.size());
    Sdk::DecodeEntities(strText);
    EXPECT_EQ(strAll, strText);
}
