// Loading a 1 MB xml settings document: into a data tree through the kit's
// reader, and side by side into a document with libxml2's reader.

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

namespace
{
// Sections of settings with attributes, nested groups, lists and entity
// references, as the game's configuration files hold them.
const std::string& SettingsDocument()
{
    // Built on the first call and kept, so both benchmarks parse the same bytes. Each fetches it
    // before its loop, which keeps the building out of the timing.
    static const std::string s_strDocument = []
    {
        const size_t uiTarget = 1024 * 1024;
        std::string strDoc = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Game>\n";
        // The size is checked only before a section is added, so the document ends past 1,048,576
        // bytes by at most one section and the closing tag.
        for (int iSection = 0; strDoc.size() < uiTarget; ++iSection)
        {
            const std::string strIndex = std::to_string(iSection);
            strDoc += "    <Section Name=\"Section" + strIndex + "\" Enabled=\"1\">\n";
            strDoc += "        <!-- settings of section " + strIndex + " -->\n";
            // Widths cycle from 640 to 1919; section 1280 is back at 640.
            strDoc += "        <Width>" + std::to_string(640 + iSection % 1280) + "</Width>\n";
            strDoc += "        <Scale>" + std::to_string(iSection % 7) + ".25</Scale>\n";
            strDoc += "        <Position>(" + strIndex + ",2.5,-3)</Position>\n";
            // Character references name code points whatever encoding the header declares, so
            // section 5's title reads "Café <5>" once parsed, with its angle brackets as text and
            // not as a tag.
            strDoc += "        <Title>Caf&#233; &#060;" + strIndex + "&#062;</Title>\n";
            strDoc += "        <Group>\n";
            for (int iKey = 0; iKey < 4; ++iKey)
                strDoc +=
                    "            <Key Id=\"" + std::to_string(iKey) + "\">value " + std::to_string(iKey) + "</Key>\n";
            strDoc += "        </Group>\n    </Section>\n";
        }
        return strDoc + "</Game>\n";
    }();
    return s_strDocument;
}

void BM_DataTreeLoadXml(benchmark::State& state)
{
    const std::string& strDoc = SettingsDocument();
    for (auto _ : state)
    {
        // The tree is freed at the end of each iteration, so the time covers destruction as well
        // as parsing, as it does with xmlFreeDoc below.
        std::unique_ptr<Sdk::CDataTree> pTree(
            Sdk::CDataTreeFile::GetInstance().LoadFromString(nullptr, strDoc, Sdk::FORMAT_XML, false, false));
        if (!pTree)
            state.SkipWithError("the settings document did not load");
        benchmark::DoNotOptimize(pTree.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(strDoc.size()));
}
BENCHMARK(BM_DataTreeLoadXml)->Unit(benchmark::kMillisecond);

void BM_LibXml2ReadMemory(benchmark::State& state)
{
    const std::string& strDoc = SettingsDocument();
    for (auto _ : state)
    {
        // The file name only labels the document, since the bytes come from memory.
        xmlDocPtr pDoc = xmlReadMemory(strDoc.data(), int(strDoc.size()), "settings.xml", nullptr, XML_PARSE_NONET);
        // SkipWithError does not leave the loop body, so the lines below still run with the null
        // pointer, which xmlFreeDoc accepts.
        if (pDoc == nullptr)
            state.SkipWithError("libxml2 refused the settings document");
        benchmark::DoNotOptimize(pDoc);
        xmlFreeDoc(pDoc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(strDoc.size()));
}
BENCHMARK(BM_LibXml2ReadMemory)->Unit(benchmark::kMillisecond);
} // namespace
