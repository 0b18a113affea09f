/*
 * Fills the login screen's news list from the news held by DataInfoManager, and lets a script add
 * an entry. Each fill empties the list and builds it anew: per entry one item with date, title,
 * body and, for all types but one, a framed picture, then a separator item. Heights are worked out
 * by hand from wrapped line counts and screen fractions, because every part is placed below the
 * one before. The script function hands its texts to the state's instance, which stores them in
 * the manager and fills the list again.
 */
#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/Script/Script.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace Thalk
{
namespace
{
constexpr const char* NEWS_LIST = "Login/News/Back/BackBlack/NewsList";
constexpr const char* NEWS_FONT = "Qlassik_TB-8";
// The dates in grey, light enough to read on the list's dark ground.
constexpr const char* NEWS_DATE_COLOUR = "A8A4ACFF";
constexpr const char* NEWS_BODY_FONT = "Qlassik_TB-6";

CEGUI::UDim Pixels(float f)
{
    return CEGUI::UDim(0.0f, f);
}

// Null unless createWindow has returned a window; the pieces an entry cannot do without are tested
// together by the caller.
CEGUI::Window* CreateNewsWindow(const char* szType, const std::string& strName)
{
    CEGUI::Window* pWindow = nullptr;
    Sdk::GuiGuard("creating a news window",
                  [&] { pWindow = CEGUI::WindowManager::getSingleton().createWindow(szType, strName); });
    return pWindow;
}

const CEGUI::Font* NewsFont(const char* szFont)
{
    CEGUI::FontManager& fonts = CEGUI::FontManager::getSingleton();
    return fonts.isDefined(szFont) ? &fonts.get(szFont) : nullptr;
}

// The lines an outside text takes word-wrapped left-aligned into the width.
float WrappedLines(const CEGUI::Font* pFont, const std::string& strText, float fWidth)
{
    if (pFont == nullptr)
        return 1.0f;
    // The width is kept at one pixel or more, since a long date can leave the title nothing. An
    // empty text still counts as one line.
    const std::size_t uiLines = Sdk::GetGuiFormattedLineCount(
        *pFont, Sdk::GuiUtf8ToCegui(strText), std::max(1.0f, fWidth), Sdk::EGuiWrap::LeftAligned, false);
    return static_cast<float>(std::max<std::size_t>(1, uiLines));
}

// CEGUI throws on an image it does not know: such a picture stays empty.
void SetImageIfDefined(CEGUI::Window& window, const std::string& strImage)
{
    if (CEGUI::ImageManager::getSingleton().isDefined(strImage))
        window.setProperty("Image", strImage);
    else
        SDK_WARNING("News image missing: %s", strImage.c_str());
}

// Ignores case and position: "Today: Super News!" matches. FillNewsList raises a box for such an
// entry and remembers title and body together, so the same title with a new body is raised again.
bool IsSuperNews(const std::string& strTitle)
{
    std::string strUpper = strTitle;
    // The character goes through unsigned char because toupper is undefined for negative values,
    // which bytes above 127 have where char is signed.
    std::transform(strUpper.begin(), strUpper.end(), strUpper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return strUpper.find("SUPER NEWS") != std::string::npos;
}

// The last part of the picture's name: type 2 leads to "TEXTURE_GUI/news_event". An unknown type
// adds nothing to the name, and the caller turns to the placeholder if no such image is defined.
const char* NewsImageWord(std::int32_t iType)
{
    switch (iType)
    {
    case 0:
        return "news";
    case 1:
        return "technical";
    case 2:
        return "event";
    case 3:
        return "content";
    default:
        return "";
    }
}
} // namespace

void CStateGuiStart::FillNewsList()
{
    // A copy: a box shown below may run handlers that change the cache.
    const DataInfoManager::NewsMap vNews = DataInfoManager::GetInstance()->GetNews();
    auto* pList = dynamic_cast<CEGUI::ItemListBase*>(GuiData::GetWindow(NEWS_LIST));
    if (pList == nullptr)
        return;
    // Emptied first, so a repeated call replaces the entries and does not append to them.
    pList->resetList();
    int iWidth = 0;
    int iHeight = 0;
    GetGuiScreenSize(iWidth, iHeight);
    // The screen's size in pixels; the fractions below scale the layout with it.
    const auto W = static_cast<float>(iWidth);
    const auto H = static_cast<float>(iHeight);
    const CEGUI::Font* pFont = NewsFont(NEWS_FONT);
    const CEGUI::Font* pBodyFont = NewsFont(NEWS_BODY_FONT);
    const float fFontHeight = pFont ? pFont->getFontHeight() : 12.0f;
    const float fBodyHeight = pBodyFont ? pBodyFont->getFontHeight() : 10.0f;
    const std::size_t uiCount = vNews.size();
    for (const auto& kEntry : vNews)
    {
        // Serves as the prefix of the entry's window names and, further down, as its position
        // counted from 0.
        const int iKey = kEntry.first;
        const NewsRecord& kNews = kEntry.second.second;
        const std::string strKey = std::to_string(iKey);
        // Outside text goes inside the game's markup escaped.
        const std::string strDate =
            std::string("#color#") + NEWS_DATE_COLOUR + Sdk::EscapeGuiMarkup(kNews.strDate) + "#/color# - ";
        auto* pItem =
            dynamic_cast<CEGUI::ItemEntry*>(CreateNewsWindow("ThalkLook/LearnToPlayListboxItem", strKey + "Item"));
        CEGUI::Window* pDate = CreateNewsWindow("ThalkLook/StaticText", strKey + "Date");
        CEGUI::Window* pTitle = CreateNewsWindow("ThalkLook/StaticText", strKey + "Title");
        CEGUI::Window* pDesc = CreateNewsWindow("ThalkLook/MarrakMultiLineEditbox", strKey + "Desc");
        if (pItem == nullptr || pDate == nullptr || pTitle == nullptr || pDesc == nullptr)
            return;
        // The date holds colour markup made here, so it is set as markup; title and body are set
        // as outside text.
        Sdk::SetGuiText(*pDate, strDate);
        pDate->setProperty("Font", NEWS_FONT);
        pDate->setMousePassThroughEnabled(true);
        pDate->setYPosition(Pixels(0.0f));
        pDate->setHeight(Pixels(fFontHeight));
        pItem->addChild(pDate);

        Sdk::SetGuiOutsideText(*pTitle, kNews.strTitle);
        pTitle->setProperty("Font", NEWS_FONT);
        pTitle->setProperty("HorzFormatting", "WordWrapLeftAligned");
        pTitle->setProperty("VertFormatting", "TopAligned");
        pTitle->setMousePassThroughEnabled(true);
        const float fDateWidth = pFont ? Sdk::GetGuiTextExtent(*pFont, strDate) : 0.0f;
        // What the date leaves of the list's width, less a small margin: with a list of 400, a
        // date of 80 and a screen 1000 wide, 400 - 80 - 14.64 = 305.36.
        const float fTitleWidth = pList->getPixelSize().d_width - fDateWidth - 0.01464f * W;
        // Whole lines plus half a line of space. Without the font this is 12 + 6 = 18.
        const float fTitleHeight = WrappedLines(pFont, kNews.strTitle, fTitleWidth) * fFontHeight +
                                   0.5f * (pFont ? pFont->getLineSpacing() : fFontHeight);
        pTitle->setHeight(Pixels(fTitleHeight));
        pTitle->setXPosition(Pixels(fDateWidth));
        pTitle->setYPosition(Pixels(0.0f));
        pTitle->setWidth(Pixels(fTitleWidth));
        pItem->addChild(pTitle);
        // How far down the entry is filled so far; picture and body are both placed from here.
        float y = fTitleHeight;

        // Once per entry and run: a rebuild does not raise it again.
        if (IsSuperNews(kNews.strTitle) && m_setSuperNewsShown.insert(kNews.strTitle + '\n' + kNews.strText).second)
            MarrakDialBoxManager::GetInstance()->ShowOkDialBox<CStateGuiStart>(
                nullptr, nullptr, Sdk::EscapeGuiMarkup(kNews.strTitle), Sdk::EscapeGuiMarkup(kNews.strText), true,
                false, nullptr);

        Sdk::SetGuiOutsideText(*pDesc, kNews.strText);
        pDesc->setProperty("Font", NEWS_BODY_FONT);
        pDesc->setRiseOnClickEnabled(false);
        if (auto* pEdit = dynamic_cast<CEGUI::MultiLineEditbox*>(pDesc))
            pEdit->setReadOnly(true);
        pDesc->setMousePassThroughEnabled(true);
        // The width without a picture. Type 4 has none, so its body keeps the left edge and this
        // width; the others move right to make room for the frame and wrap in a narrower column.
        float fBodyWidth = 0.38f * W;
        if (kNews.iType != 4)
        {
            pDesc->setXPosition(Pixels(0.075f * W));
            fBodyWidth = 0.2929f * W;
            CEGUI::Window* pImage = CreateNewsWindow("ThalkLook/StaticImage", strKey + "Img");
            CEGUI::Window* pFrame = CreateNewsWindow("ThalkLook/BlackBoxImage", strKey + "Cadre");
            if (pImage != nullptr && pFrame != nullptr)
            {
                const std::string strImage = std::string("TEXTURE_GUI/news_") + NewsImageWord(kNews.iType);
                SetImageIfDefined(*pImage, CEGUI::ImageManager::getSingleton().isDefined(strImage)
                                               ? strImage
                                               : std::string("Marrak/GameIcons_PlaceHolder"));
                // Relative to the frame, so the image leaves a thin border of it visible on all
                // sides.
                pImage->setArea(CEGUI::URect(CEGUI::UDim(0.015f, 0.0f), CEGUI::UDim(0.022f, 0.0f),
                                             CEGUI::UDim(0.015f + 0.974f, 0.0f), CEGUI::UDim(0.022f + 0.956f, 0.0f)));
                pFrame->setYPosition(Pixels(0.004f * H + y));
                pFrame->setSize(CEGUI::USize(Pixels(0.054f * W), Pixels(0.054f * H)));
                pFrame->setMousePassThroughEnabled(true);
                pFrame->addChild(pImage);
                pItem->addChild(pFrame);
            }
        }
        // Must use the width chosen above, as the narrower column wraps to more lines. Two extra
        // line spacings are added to the text's height.
        const float fDescHeight = WrappedLines(pBodyFont, kNews.strText, fBodyWidth) * fBodyHeight +
                                  2.0f * (pBodyFont ? pBodyFont->getLineSpacing() : fBodyHeight);
        pDesc->setYPosition(Pixels(0.0035f * H + y));
        pDesc->setSize(CEGUI::USize(Pixels(fBodyWidth), Pixels(fDescHeight)));
        pItem->addChild(pDesc);
        // A short body still reserves 0.07 of the screen's height, so the picture fits: on a
        // screen 1000 high the frame ends 58 pixels below y and the reserve is 70.
        y += std::max(fDescHeight, 0.07f * H);

        pItem->setHeight(Pixels(y + 0.006f * H));
        pList->addItem(pItem);

        // No separator after the last entry: of three entries, keys 0 and 1 get one and key 2 does
        // not. This counts on keys that run from 0 without gaps.
        if (static_cast<std::size_t>(iKey) + 1 < uiCount)
        {
            auto* pSeparItem = dynamic_cast<CEGUI::ItemEntry*>(
                CreateNewsWindow("ThalkLook/LearnToPlayListboxItem", strKey + "ItemSepar"));
            CEGUI::Window* pSep = CreateNewsWindow("ThalkLook/StaticImage", strKey + "Sep");
            if (pSeparItem == nullptr || pSep == nullptr)
                return;
            SetImageIfDefined(*pSep, "Boutons/HLigne");
            pSep->setProperty("Alpha", "0.2");
            pSep->setSize(CEGUI::USize(Pixels(0.37f * W), Pixels(0.001f * H)));
            pSeparItem->setHeight(Pixels(0.007f * H));
            pSeparItem->addChild(pSep);
            pList->addItem(pSeparItem);
        }
    }
}

// Called from Lua; the returned 0 means that no values are handed back to the script. With fewer
// than three arguments it only warns.
int CStateGuiStart::ScriptNews(lua_State*)
{
    Sdk::CScript* pScript = Sdk::CScript::GetInstance();
    if (pScript == nullptr || pScript->GetNbArgs() < 3)
    {
        SDK_WARNING("News: three texts expected (title, date, body)");
        return 0;
    }
    const std::string strTitle = pScript->GetArgString(0);
    const std::string strDate = pScript->GetArgString(1);
    const std::string strBody = pScript->GetArgString(2);
    // Without a living state there is no list to fill, and the texts are dropped.
    if (CStateGuiStart* pState = GetInstance())
        pState->AddScriptNews(strTitle, strDate, strBody);
    return 0;
}

void CStateGuiStart::AddScriptNews(const std::string& strTitle, const std::string& strDate, const std::string& strBody)
{
    // Type 2 gives script news the event picture. The entry is stored before the fill because
    // FillNewsList reads only from the manager.
    DataInfoManager::GetInstance()->AddNews({strTitle, strDate, strBody, 2});
    FillNewsList();
}
} // namespace Thalk
