/*
 * Shows chat and information lines stacked upwards from the bottom of a pane, the newest lowest.
 * AddLine takes a line from GetFreeLine, fills and sizes it, then hands it to the pane, which
 * moves the older ones up. Line windows are recycled: a hidden one is free, and at MAX_LINES the
 * oldest in the pane is taken. Without the parent window there is no pane, and added lines are
 * dropped.
 */
#include "Thalk/Gui/GuiHistoryBox.h"

#include "Sdk/Common/Output.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstdio>

namespace Thalk
{
namespace
{
// The width at which line breaks are counted, whatever width the line's window really has.
constexpr float FORMAT_WIDTH = 250.0f;
constexpr const char* LINE_FONT = "Arial-8";
// Without a video mode the lines are sized for the game's smallest screen.
constexpr int32_t DEFAULT_SCREEN_HEIGHT = 768;

int32_t ScreenHeight()
{
    int iWidth = 0;
    int iHeight = 0;
    const CGuiGameHost* pHost = GetGuiGameHost();
    // A height of 0 is refused because AddLine divides by the result.
    if (pHost && pHost->GetVideoMode(iWidth, iHeight) && iHeight > 0)
        return iHeight;
    return DEFAULT_SCREEN_HEIGHT;
}
} // namespace

CGuiHistoryPane::CGuiHistoryPane(const std::string& strName, const CEGUI::UVector2& kPosition,
                                 const CEGUI::UVector2& kSize)
{
    m_pWindow = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", Sdk::GuiUtf8ToCegui(strName));
    if (m_pWindow)
    {
        m_pWindow->setPosition(kPosition);
        m_pWindow->setSize(CEGUI::USize(kSize.d_x, kSize.d_y));
    }
}

void CGuiHistoryPane::AddWindow(CEGUI::Window* pWindow)
{
    if (!pWindow || !m_pWindow)
        return;
    // The newest goes first, so back() is the oldest, which GetFreeLine relies on. A recycled
    // window must have left the list by now, or it would be placed twice.
    m_vpWindows.insert(m_vpWindows.begin(), pWindow);
    if (pWindow->getParent() != m_pWindow)
        m_pWindow->addChild(pWindow);
    float fY = 1.0f;
    for (CEGUI::Window* pLine : m_vpWindows)
    {
        // Positions are shares of the pane's height, counted from its bottom: a new line of 0.04
        // sits at 0.96, and an older one of 0.05 above it at 0.91. Each window must have its size
        // before it is added.
        fY -= pLine->getSize().d_height.d_scale;
        pLine->setPosition(CEGUI::UVector2(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(fY, 0.0f)));
    }
}

void CGuiHistoryPane::RemoveWindow(CEGUI::Window* pWindow)
{
    // Only the list forgets the window; it stays a child of the pane, which is why AddWindow tests
    // the parent.
    m_vpWindows.erase(std::remove(m_vpWindows.begin(), m_vpWindows.end(), pWindow), m_vpWindows.end());
}

CGuiHistoryBox::CGuiHistoryBox(const std::string& strName, float fWidth, float fHeight) : m_strName(strName)
{
    CEGUI::Window* pParent = GuiData::GetWindow(PARENT_WINDOW);
    if (!pParent)
    {
        SDK_WARNING("No window %s: the history box %s shows nothing", PARENT_WINDOW, strName.c_str());
        return;
    }
    m_pPane =
        std::make_unique<CGuiHistoryPane>(strName, CEGUI::UVector2(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, 10.0f)),
                                          CEGUI::UVector2(CEGUI::UDim(fWidth, 0.0f), CEGUI::UDim(fHeight, 0.0f)));
    pParent->setProperty("VerticalAlignment", "Bottom");
    if (pParent->isPropertyPresent("HorzFormatting"))
        pParent->setProperty("HorzFormatting", "WordWrapLeftAligned");
    pParent->setMousePassThroughEnabled(true);
    if (CEGUI::Window* pPane = m_pPane->GetWindow())
    {
        pPane->setProperty("ClippedByParent", "false");
        pParent->addChild(pPane);
    }
    // Read once here, so a later change of video mode does not alter how lines are sized.
    m_iScreenHeight = ScreenHeight();
}

CGuiHistoryBox::~CGuiHistoryBox() = default;

CGuiHistoryBox::HistoryLine* CGuiHistoryBox::GetFreeLine()
{
    if (!m_pPane || !m_pPane->GetWindow())
        return nullptr;
    // Visibility doubles as the in-use flag: hiding a line's window is enough to release it for
    // reuse.
    for (const auto& spLine : m_vpLines)
        if (!spLine->m_pWindow->isVisible())
        {
            m_pPane->RemoveWindow(spLine->m_pWindow);
            return spLine.get();
        }
    if (m_vpLines.size() >= MAX_LINES && !m_pPane->GetWindows().empty())
    {
        // A long match would make a window per line: the oldest shown goes.
        CEGUI::Window* pOldest = m_pPane->GetWindows().back();
        m_pPane->RemoveWindow(pOldest);
        for (const auto& spLine : m_vpLines)
            if (spLine->m_pWindow == pOldest)
                return spLine.get();
    }
    char szName[300];
    // The count before the new line is added serves as the suffix, so the names run _0, _1, _2.
    std::snprintf(szName, sizeof(szName), "%s_%d", m_strName.c_str(), static_cast<int>(m_vpLines.size()));
    CEGUI::Window* pWindow =
        CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticText", Sdk::GuiUtf8ToCegui(szName));
    if (CEGUI::FontManager::getSingleton().isDefined(LINE_FONT))
        pWindow->setProperty("Font", LINE_FONT);
    pWindow->setProperty("TextColours", "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF");
    pWindow->setProperty("HorzFormatting", "WordWrapLeftAligned");
    pWindow->setProperty("VertFormatting", "CentreAligned");
    m_vpLines.push_back(std::make_unique<HistoryLine>());
    m_vpLines.back()->m_pWindow = pWindow;
    return m_vpLines.back().get();
}

void CGuiHistoryBox::AddChatLine(const std::string& strText)
{
    AddLine(strText, true);
}

void CGuiHistoryBox::AddInfoLine(const std::string& strText)
{
    AddLine(strText, false);
}

void CGuiHistoryBox::AddLine(const std::string& strText, bool bChat)
{
    HistoryLine* pLine = GetFreeLine();
    if (!pLine)
        return;
    CEGUI::Window* pWindow = pLine->m_pWindow;
    // Marks the line as taken, so the next GetFreeLine passes over it.
    pWindow->setVisible(true);
    pLine->m_strText = strText;
    const CEGUI::Font* pFont = pWindow->getFont();
    float fHeight = 0.0f;
    if (pFont)
    {
        const size_t uiLines = Sdk::GetGuiFormattedLineCount(*pFont, Sdk::GuiUtf8ToCegui(strText), FORMAT_WIDTH,
                                                             Sdk::EGuiWrap::LeftAligned);
        // With a font height of 14, two chat lines take 2 * 14 + 4 = 32 pixels, or 32 / 768 =
        // about 0.042 of the pane on a 768-pixel screen. Information lines get half the line
        // spacing as their margin instead.
        const float fMargin = bChat ? 4.0f : pFont->getLineSpacing() / 2.0f;
        fHeight = static_cast<float>(uiLines) * pFont->getFontHeight() + fMargin;
    }
    pWindow->setAlpha(1.0f);
    pWindow->setSize(
        CEGUI::USize(CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(fHeight / static_cast<float>(m_iScreenHeight), 0.0f)));
    GuiData::SetText(pWindow, strText);
    // Comes last because the pane stacks by the height set above.
    m_pPane->AddWindow(pWindow);
}
} // namespace Thalk
