#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace CEGUI
{
class Window;
}

namespace Thalk
{
// A list of text lines of the match HUD ("HistoChat", "InfoGame"): each new
// line shows at once, fades out after ten seconds and is hidden after
// twelve. Line records are reused: a hidden one first, else a new one up to
// MAX_LINES, else the oldest shown one.
class CGuiMatchMessageList
{
public:
    static constexpr std::size_t MAX_LINES = 32;
    static constexpr std::uint32_t FADE_START_MS = 10000;
    static constexpr std::uint32_t HIDE_MS = 12000;

    struct CLine
    {
        CEGUI::Window* m_pWindow = nullptr;
        std::string m_strText;
        std::uint32_t m_uiAgeMs = 0;
        // The order the line was shown in; 0 while hidden.
        std::uint64_t m_uiSerial = 0;
    };

    // The container "Match/" + name, at the bottom left of the root, of the
    // given relative size; without the root the list keeps its lines unseen.
    CGuiMatchMessageList(const std::string& strName, float fWidth, float fHeight);
    ~CGuiMatchMessageList();
    CGuiMatchMessageList(const CGuiMatchMessageList&) = delete;
    CGuiMatchMessageList& operator=(const CGuiMatchMessageList&) = delete;

    // Markup of the game's own; an empty text adds nothing.
    void AddLine(const std::string& strMarkup);
    void Update(std::uint32_t uiElapsedMs);

    // The lines shown, oldest first.
    std::vector<const CLine*> GetShownLines() const;
    std::size_t GetLineCount() const { return m_vkLines.size(); }
    // The alpha a line of that age shows with; 0 once hidden.
    static float GetAlphaOfAge(std::uint32_t uiAgeMs);
    CEGUI::Window* GetContainer() const { return m_pContainer; }

private:
    CLine& TakeLine();
    void PlaceLines();

    std::string m_strName;
    CEGUI::Window* m_pContainer = nullptr;
    std::vector<CLine> m_vkLines;
    std::uint64_t m_uiNextSerial = 1;
};
} // namespace Thalk
