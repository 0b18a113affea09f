#pragma once

#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CEGUI
{
class Window;
}

namespace Thalk
{
// The window that holds the line windows, newest first: each new line goes to
// the bottom and the older ones stack above it.
class CGuiHistoryPane
{
public:
    CGuiHistoryPane(const std::string& strName, const CEGUI::UVector2& kPosition, const CEGUI::UVector2& kSize);

    void AddWindow(CEGUI::Window* pWindow);
    // Takes a line window out of the stack (its window stays a child).
    void RemoveWindow(CEGUI::Window* pWindow);

    CEGUI::Window* GetWindow() const { return m_pWindow; }
    const std::vector<CEGUI::Window*>& GetWindows() const { return m_vpWindows; }

private:
    CEGUI::Window* m_pWindow = nullptr;
    std::vector<CEGUI::Window*> m_vpWindows;
};

// A box of text lines in the match HUD's "Match/ChatGlobal/HistoBox": the
// chat history and the game information box.
class CGuiHistoryBox
{
public:
    // Line windows kept; past them the oldest shown line is reused.
    static constexpr std::size_t MAX_LINES = 64;
    static constexpr const char* PARENT_WINDOW = "Match/ChatGlobal/HistoBox";

    struct HistoryLine
    {
        CEGUI::Window* m_pWindow = nullptr;
        std::string m_strText;
    };

    // Without the HUD's window the box shows nothing.
    CGuiHistoryBox(const std::string& strName, float fWidth, float fHeight);
    ~CGuiHistoryBox();
    CGuiHistoryBox(const CGuiHistoryBox&) = delete;
    CGuiHistoryBox& operator=(const CGuiHistoryBox&) = delete;

    void AddChatLine(const std::string& strText);
    void AddInfoLine(const std::string& strText);
    HistoryLine* GetFreeLine();

    bool IsBuilt() const { return m_pPane != nullptr; }
    const std::vector<std::unique_ptr<HistoryLine>>& GetLines() const { return m_vpLines; }
    const CGuiHistoryPane* GetPane() const { return m_pPane.get(); }

private:
    // The line shown with a height of its wrapped lines times the font's
    // height plus the margin.
    void AddLine(const std::string& strText, bool bChat);

    int32_t m_iScreenHeight = 0;
    std::vector<std::unique_ptr<HistoryLine>> m_vpLines;
    std::string m_strName;
    std::unique_ptr<CGuiHistoryPane> m_pPane;
};
} // namespace Thalk
