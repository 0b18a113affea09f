// Every text the start menus' layouts show fits its window, in each language
// and at the smallest and a large display size: a text wider than its window
// is cut at the window's edge, and a window reaching past the screen's edge
// is cut there. The texts are the shipped layouts' labels, localised from the
// main database as the program does it.
#include "StartMenuFixture.h"

#include "DelvornMatchMakingDialect.pb.h"
#include "Sdk/Data/Database.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Thalk/App/TextConversion.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/GameCenter/GameCenterTestHost.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiLayoutPostProcess.h"
#include "Thalk/Localize/Localize.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/CentredRenderedString.h>
#include <CEGUI/RenderedStringWordWrapper.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <tuple>

namespace
{
struct CVariant
{
    const char* m_szLanguage;
    float m_fWidth;
    float m_fHeight;
};

class TextFit : public StartMenuTest::CStartMenuTest, public testing::WithParamInterface<CVariant>
{
protected:
    void SetUp() override
    {
        StartMenuTest::CStartMenuTest::SetUp();
        m_pScreenHost =
            std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, int(GetParam().m_fWidth), int(GetParam().m_fHeight));
        ASSERT_TRUE(m_database.Open(""));
        ASSERT_TRUE(m_database.ExecuteScript(GuiActorTest::ReadProjectFile("Data/DB/Main.sql")));
        ASSERT_TRUE(m_localize.Init(&m_languages, GetParam().m_szLanguage, &m_database, nullptr, nullptr));
        m_gui.GetLayoutPostProcess()->SetLabelLookup(
            [this](const std::string& strLabel, std::string* pstrText)
            { return m_localize.GetText(strLabel, pstrText) && !pstrText->empty(); });
        Thalk::GC::LoginEvent kLogin;
        kLogin.GetData().set_id(7);
        kLogin.GetData().set_name("Alice");
        Thalk::DataInfoManager::GetInstance()->OnLogin(kLogin);
        // The texts the screens set by label, from the same texts.
        m_gui.SetLabelTexts(
            [this](const std::string& strLabel)
            {
                std::string strText;
                return m_localize.GetText(strLabel, &strText) && !strText.empty() ? Thalk::Widen(strText)
                                                                                  : Thalk::Widen(strLabel);
            });
        Start();
    }
    void TearDown() override
    {
        StartMenuTest::CStartMenuTest::TearDown();
        Thalk::DataInfoManager::DestroyInstance();
        m_localize.Release();
        m_database.Close();
    }
    std::unique_ptr<Sdk::CGuiRenderer> MakeGuiRenderer() override
    {
        return std::make_unique<Sdk::CGuiRendererNull>(GetParam().m_fWidth, GetParam().m_fHeight);
    }

    // The windows of one line of text whose text is wider than the window,
    // or which reach past the screen, each by name and what it reads.
    std::string Offenders(const char* szWithin = "") const
    {
        std::ostringstream out;
        const CEGUI::Rectf screen(0.0f, 0.0f, GetParam().m_fWidth, GetParam().m_fHeight);
        for (auto it = CEGUI::WindowManager::getSingleton().getIterator(); !it.isAtEnd(); ++it)
        {
            CEGUI::Window* pWindow = *it;
            const CEGUI::String& strType = pWindow->getType();
            const bool bText = strType.find("StaticText") != CEGUI::String::npos ||
                               strType.find("Button") != CEGUI::String::npos ||
                               strType.find("ListCell") != CEGUI::String::npos;
            if (!bText || pWindow->getText().empty() || pWindow->getFont() == nullptr || IsBareLabel(pWindow) ||
                pWindow->getNamePath().find(szWithin) == CEGUI::String::npos)
                continue;
            const auto [area, bWraps] = TextArea(*pWindow);
            if (area.d_width <= 0.0f)
                continue;
            const bool bScrolls =
                pWindow->isPropertyPresent("VertScrollbar") && pWindow->getProperty("VertScrollbar") == "true";
            const CEGUI::RenderedString& rendered = pWindow->getRenderedString();
            float fWidth = 0.0f;
            float fHeight = 0.0f;
            if (bWraps)
            {
                CEGUI::RenderedStringWordWrapper<CEGUI::CentredRenderedString> wrapped(rendered);
                wrapped.format(pWindow, area);
                fWidth = wrapped.getHorizontalExtent(pWindow);
                fHeight = bScrolls ? 0.0f : wrapped.getVerticalExtent(pWindow);
            }
            else
                for (size_t i = 0; i < rendered.getLineCount(); ++i)
                {
                    const CEGUI::Sizef size = rendered.getPixelSize(pWindow, i);
                    fWidth = std::max(fWidth, size.d_width);
                    fHeight += size.d_height;
                }
            const CEGUI::Rectf outer = pWindow->getUnclippedOuterRect().get();
            // The sliding advert runs across the screen by design; a button's
            // frame on the screen's last pixel is cut there.
            const float fInside = strType.find("Button") != CEGUI::String::npos ? 0.5f : -0.5f;
            const bool bOffScreen =
                pWindow->getNamePath().find("ScrollingText") == CEGUI::String::npos &&
                (outer.left() < screen.left() + fInside || outer.right() > screen.right() - fInside ||
                 outer.top() < screen.top() - 0.5f || outer.bottom() > screen.bottom() - fInside);
            // A glyph's advance and a line's gap under its letters may pass
            // the edge unseen.
            const float fLineGap = pWindow->getFont()->getLineSpacing() - pWindow->getFont()->getBaseline();
            if (fWidth > area.d_width + 2.0f || fHeight > area.d_height + fLineGap || bOffScreen)
                out << pWindow->getNamePath() << " \"" << pWindow->getText() << "\" " << fWidth << "x" << fHeight
                    << " in " << area.d_width << "x" << area.d_height << (bOffScreen ? " off screen" : "") << "\n";
        }
        return out.str();
    }

    // Where the window's look draws its text, and whether it wraps it: the
    // look's own text where it has one (a button's caption), else the
    // window's inside and its formatting (a static text's).
    static std::pair<CEGUI::Sizef, bool> TextArea(const CEGUI::Window& window)
    {
        const auto wraps = [](CEGUI::HorizontalTextFormatting eFormat)
        {
            return eFormat == CEGUI::HTF_WORDWRAP_LEFT_ALIGNED || eFormat == CEGUI::HTF_WORDWRAP_RIGHT_ALIGNED ||
                   eFormat == CEGUI::HTF_WORDWRAP_CENTRE_ALIGNED || eFormat == CEGUI::HTF_WORDWRAP_JUSTIFIED;
        };
        CEGUI::WidgetLookManager& looks = CEGUI::WidgetLookManager::getSingleton();
        if (!window.getLookNFeel().empty() && looks.isWidgetLookAvailable(window.getLookNFeel()))
        {
            const CEGUI::WidgetLookFeel& look = looks.getWidgetLook(window.getLookNFeel());
            for (const CEGUI::String& strSection : look.getImagerySectionNames(true))
            {
                auto it = look.getImagerySection(strSection).getTextComponentIterator();
                if (!it.isAtEnd())
                {
                    const CEGUI::TextComponent& text = *it;
                    return {text.getComponentArea().getPixelRect(window).getSize(),
                            wraps(text.getHorizontalFormatting(window))};
                }
            }
        }
        const bool bWraps = window.isPropertyPresent("HorzFormatting") &&
                            window.getProperty("HorzFormatting").find("WordWrap") != CEGUI::String::npos;
        return {window.getUnclippedInnerRect().get().getSize(), bWraps};
    }

    // A label the shared boxes' text tables name, which this test gives as
    // itself: not a text a player reads.
    static bool IsBareLabel(const CEGUI::Window* pWindow)
    {
        const CEGUI::String& strText = pWindow->getText();
        return strText.length() > 3 && std::all_of(strText.begin(), strText.end(),
                                                   [](CEGUI::utf32 c) { return (c >= 'A' && c <= 'Z') || c == '_'; });
    }

    // The game's own levels, read from the project's data as the program
    // reads them from its folder.
    void LoadProjectLevels()
    {
        m_levelFiles.Init();
        m_levelFiles.GetConfig()->SetCurrentDirectory(std::string(SKARVEL_PROJECT_DIR) + "/");
        m_gcHost.m_pFileSystem = &m_levelFiles;
        Thalk::DataInfoManager::GetInstance()->LoadLevelList();
    }

    Sdk::CFileSystem m_levelFiles;
    ::Test::CTestGameCenterHost m_gcHost;
    Sdk::CDatabase m_database;
    Thalk::CLocalizelanguages m_languages{{}};
    Thalk::CLocalize m_localize;
};

TEST_P(TextFit, EveryTextOfTheStartMenusFitsItsWindowAndTheScreen)
{
    // Each screen in turn, as the top menu opens it; a screen's layout
    // stays loaded once left.
    EXPECT_TRUE(m_pState->GotoFriends());
    EXPECT_TRUE(m_pState->GotoSearch());
    EXPECT_TRUE(m_pState->GotoRanking());
    EXPECT_TRUE(m_pState->GotoReplays());
    EXPECT_TRUE(m_pState->GotoOptions(CEGUI::EventArgs()));
    EXPECT_TRUE(m_pState->GotoLearnToPlay(CEGUI::EventArgs()));
    EXPECT_TRUE(m_pState->GotoJoin());
    EXPECT_TRUE(m_pState->GotoHome());
    EXPECT_EQ(Offenders(), "");
}

// The lists' cells read whole or end with "..." inside their columns: the
// join list's games of every mode and type, with the longest names a player
// may give, and the ranking's heroes and players named with markup.
TEST_P(TextFit, TheJoinListsAndTheRankingsCellsEndInsideTheirColumns)
{
    LoadProjectLevels();
    ASSERT_TRUE(m_pState->GotoJoin());
    Thalk::GC::EventSearchGame kFound;
    const std::string strLong = "Maximilien-Alexandre de la Tour";
    for (std::uint32_t uiMode = 1; uiMode <= 3; ++uiMode)
        for (std::uint32_t uiType = 0; uiType <= 3; ++uiType)
        {
            auto* pGame = kFound.GetData().add_gamedata();
            pGame->set_id(uiMode * 10 + uiType);
            pGame->set_ownername(strLong);
            pGame->set_levelname(uiType % 2 == 0 ? "Demo_Tokyo" : "Arena_Egypt");
            pGame->set_gamemode(static_cast<Thalk::GC::Matchmaking::GameMode>(uiMode));
            pGame->set_gametype(static_cast<Thalk::GC::Matchmaking::GameType>(uiType));
            pGame->set_nbplayers(10);
            pGame->set_maxplayers(10);
            pGame->set_nbrounds(15);
            pGame->set_status(Thalk::GC::Matchmaking::Created);
        }
    // A hostile creator's name of 200,000 letters is cut in a few measures.
    auto* pHostile = kFound.GetData().add_gamedata();
    *pHostile = kFound.GetData().gamedata(0);
    pHostile->set_id(99);
    pHostile->set_ownername(std::string(200000, 'W'));
    kFound.GetData().set_nbgames(13);
    Thalk::DataInfoManager::GetInstance()->OnSearchGame(kFound);
    Deliver(kFound);
    ASSERT_EQ(m_pState->GetJoinRowCount(), 13);
    EXPECT_EQ(Offenders("Join/Window/backlist/list/"), "");
    // The game modes' names are short enough to read whole; a creator's name
    // as long as this one ends with "...".
    for (auto it = CEGUI::WindowManager::getSingleton().getIterator(); !it.isAtEnd(); ++it)
    {
        const std::string strName = GuiData::ToStdString((*it)->getName());
        const std::string strText = GuiData::GetText(*it);
        if (strName.rfind("ItemListHost_", 0) != 0)
            continue;
        if (strName.find("PartyName") != std::string::npos)
            EXPECT_EQ(strText.substr(std::max<std::size_t>(strText.size(), 3) - 3), "...") << strName;
        else
            EXPECT_EQ(strText.find("..."), std::string::npos) << strName << " reads \"" << strText << "\"";
    }

    ASSERT_TRUE(m_pState->GotoRanking());
    Thalk::GC::EventHeroStatRanking kRanking;
    for (const char* szName : {"#color#FFFF0000FF<b>x</b>", "[colour='FFFF0000']Maximilien-Alexandre", "ab"})
    {
        auto* pRow = kRanking.GetData().add_lstrankingdata();
        pRow->set_username(std::string(szName) + " " + strLong);
        pRow->set_iduser(static_cast<std::uint32_t>(kRanking.GetData().lstrankingdata_size()));
        pRow->set_heroname("Hero " + std::string(szName) + " " + strLong);
        pRow->set_idhero(100u + pRow->iduser());
        pRow->set_statname("gamewin");
        pRow->set_statvalue(3.0f);
    }
    Deliver(kRanking);
    EXPECT_EQ(Offenders("stats/"), "");
}

// The card of an item of home's inventory reads the item's name and kind in
// the player's language, an old one's (no longer sold) as the one it was,
// where it read the game center's own name ("PotionVie / Consommable").
TEST_P(TextFit, AnItemsCardReadsItsLocalisedNameAndKind)
{
    // The GUI's texts, plain and formatted, from the main database.
    class CTextsHost : public ::Test::CScreenGuiGameHost
    {
    public:
        CTextsHost(Thalk::CGuiManager* pGui, int iWidth, int iHeight, Thalk::CLocalize& kLocalize)
            : ::Test::CScreenGuiGameHost(pGui, iWidth, iHeight), m_kLocalize(kLocalize)
        {
        }
        std::wstring GetText(const std::string& strLabel) const override
        {
            return Text(Thalk::CLocalize::TABLE_LOCALIZED, strLabel);
        }
        std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters&) const override
        {
            return Text(Thalk::CLocalize::TABLE_FORMATTED, strLabel);
        }

    private:
        std::wstring Text(int iTable, const std::string& strLabel) const
        {
            std::string strText;
            return m_kLocalize.GetText(iTable, strLabel, &strText) && !strText.empty() ? Thalk::Widen(strText)
                                                                                       : Thalk::Widen("_" + strLabel);
        }
        Thalk::CLocalize& m_kLocalize;
    };
    m_pScreenHost.reset();
    m_pScreenHost =
        std::make_unique<CTextsHost>(&m_gui, int(GetParam().m_fWidth), int(GetParam().m_fHeight), m_localize);
    const bool bFrench = std::string(GetParam().m_szLanguage) == "Fra";
    const struct
    {
        const char* m_szName;
        int m_iKind;
        const char* m_szEnglish;
        const char* m_szFrench;
    } ITEMS[] = {
        {"PotionVie", Thalk::SGuiCardItem::KIND_CONSUMABLE, "Life potion", "Potion de vie"},
        {"PotionMana", Thalk::SGuiCardItem::KIND_CONSUMABLE, "Mana potion", "Potion de mana"},
        {"PotionVie_old", Thalk::SGuiCardItem::KIND_CONSUMABLE, "Life potion", "Potion de vie"},
        {"ElixirVie", Thalk::SGuiCardItem::KIND_CONSUMABLE, "Life elixir", "Élixir de vie"},
        {"PiegeDegats", Thalk::SGuiCardItem::KIND_CONSUMABLE, "Damage trap", "Piège à dégâts"},
    };
    CEGUI::Window* pTarget = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "CardTarget");
    Thalk::CGuiSortToolTip kCard;
    for (const auto& kItem : ITEMS)
    {
        Thalk::SGuiCardItem kShown;
        kShown.m_strName = kItem.m_szName;
        kShown.m_strOwnName = kItem.m_szName;
        kShown.m_iKind = kItem.m_iKind;
        kCard.ShowItem(pTarget, pTarget, kShown);
        EXPECT_EQ(kCard.GetTitle(), bFrench ? kItem.m_szFrench : kItem.m_szEnglish) << kItem.m_szName;
        EXPECT_EQ(kCard.GetInfo(), bFrench ? "Consommable" : "Consumable") << kItem.m_szName;
    }
    kCard.Hide();
    CEGUI::WindowManager::getSingleton().destroyWindow(pTarget);
}

INSTANTIATE_TEST_SUITE_P(Variants, TextFit,
                         testing::Values(CVariant{"Eng", 1024.0f, 768.0f}, CVariant{"Fra", 1024.0f, 768.0f},
                                         CVariant{"Eng", 1920.0f, 1080.0f}, CVariant{"Fra", 1920.0f, 1080.0f}),
                         [](const testing::TestParamInfo<CVariant>& info) {
                             return std::string(info.param.m_szLanguage) + "_" +
                                    std::to_string(int(info.param.m_fWidth));
                         });
} // namespace
