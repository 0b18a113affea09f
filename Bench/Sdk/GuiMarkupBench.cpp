// 500 chat lines measured and drawn, with the game's markup (a coloured
// sender with a user link, as the chat writes them) and the same lines
// without it, through the same measuring and drawing on CEGUI's null
// renderer (CEGUI's own work: glyph look-ups and geometry, no device).
#include "Sdk/GUI/GuiText.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
// Swallows every log call, so that writing a log does not enter the timing.
class CSilentLogger : public CEGUI::Logger
{
public:
    void logEvent(const CEGUI::String&, CEGUI::LoggingLevel) override {}
    void setLogFilename(const CEGUI::String&, bool) override {}
};

constexpr int kLines = 500;

std::vector<std::string> Lines(bool bMarkup)
{
    std::vector<std::string> vLines;
    for (int i = 0; i < kLines; ++i)
    {
        const std::string strName = "Player" + std::to_string(i);
        const std::string strText = " : meet me at the north gate with " + std::to_string(i % 7) + " potions";
        vLines.push_back(bMarkup ? "#color#FFD700FF[12:34] #user_id#" + std::to_string(1000 + i) + "#" + strName +
                                       "#/user_id##/color#" + strText
                                 : "[12:34] " + strName + strText);
    }
    return vLines;
}

void MeasureAndDraw(benchmark::State& state)
{
    const bool bMarkup = state.range(0) != 0;
    // CEGUI makes a logger of its own unless one exists already, so this one must come before
    // bootstrapSystem. It also outlives destroySystem.
    CSilentLogger logger;
    CEGUI::NullRenderer::bootstrapSystem();
    {
        auto* pProvider =
            static_cast<CEGUI::DefaultResourceProvider*>(CEGUI::System::getSingleton().getResourceProvider());
        // The benchmark needs DejaVuSans.ttf in this folder.
        pProvider->setResourceGroupDirectory("fonts", "/usr/share/fonts/truetype/dejavu/");
        CEGUI::Font& font =
            CEGUI::FontManager::getSingleton().createFreeTypeFont("Bench-10", 10, true, "DejaVuSans.ttf", "fonts");
        CEGUI::GeometryBuffer& buffer = CEGUI::System::getSingleton().getRenderer()->createGeometryBuffer();
        const std::vector<std::string> vLines = Lines(bMarkup);
        std::vector<CEGUI::String> vCegui;
        // Converted before the loop, so the conversion is not timed. The cast picks the
        // constructor that reads the bytes as UTF-8.
        for (const std::string& strLine : vLines)
            vCegui.emplace_back(reinterpret_cast<const CEGUI::utf8*>(strLine.c_str()));
        Sdk::CGuiMarkupParser parser;
        const CEGUI::ColourRect white(CEGUI::Colour(1, 1, 1, 1));
        float fTotal = 0.0f;
        for (auto _ : state)
        {
            // Without this the geometry of every earlier iteration would stay in the buffer and
            // each pass would cost more.
            buffer.reset();
            for (size_t i = 0; i < vLines.size(); ++i)
            {
                // Measuring takes the raw line while drawing takes the converted one. The sum only
                // keeps the measuring from being optimised away.
                fTotal += Sdk::GetGuiTextExtent(font, vLines[i]);
                const CEGUI::RenderedString rendered = parser.parse(vCegui[i], &font, &white);
                rendered.draw(nullptr, 0, buffer, CEGUI::Vector2f(0.0f, float(i) * 12.0f), nullptr, nullptr, 0.0f);
            }
            benchmark::DoNotOptimize(fTotal);
        }
        state.SetItemsProcessed(state.iterations() * kLines);
        CEGUI::System::getSingleton().getRenderer()->destroyGeometryBuffer(buffer);
    }
    // The block above has closed, so the parser and the strings are destroyed before the system
    // is.
    CEGUI::NullRenderer::destroySystem();
}
BENCHMARK(MeasureAndDraw)->ArgName("markup")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
