#pragma once

#include <CEGUI/Event.h>

#include <array>
#include <string>

namespace CEGUI
{
class EventArgs;
class Window;
} // namespace CEGUI

namespace Thalk
{
// The random events' alert in the match HUD: a frame of three images (top,
// stretched middle, bottom) holding the event's icon and its text, linked into
// the match layout's window "Match" while it is shown. Without a GUI or
// without that window nothing is shown and nothing is reported.
class CGuiEventAlert
{
public:
    static constexpr const char* PARENT_WINDOW = "Match";
    static constexpr const char* ROOT_WINDOW = "AlertGameMyEvent";
    static constexpr const char* TEXT_WINDOW = "InGameEvent";
    static constexpr float MIN_TEXT_HEIGHT = 50.0f;
    static constexpr float FRAME_HEIGHT = 55.0f;
    static constexpr float ICON_SIZE = 50.0f;

    CGuiEventAlert() = default;
    CGuiEventAlert(const CGuiEventAlert&) = delete;
    CGuiEventAlert& operator=(const CGuiEventAlert&) = delete;
    ~CGuiEventAlert();

    // Shows the text (UTF-8) and the "MiniGames" image of the icon name, or the
    // place-holder icon when that imageset lacks it; false when it cannot be shown.
    bool Show(const std::string& strText, const std::string& strIcon);
    void SetAlpha(float fAlpha);
    void Hide();
    // Takes the windows out of the layout and destroys them.
    void Destroy();

    CEGUI::Window* GetRoot() const { return m_apWindows[ROOT]; }
    CEGUI::Window* GetIcon() const { return m_apWindows[ICON]; }
    CEGUI::Window* GetText() const { return m_apWindows[TEXT]; }

private:
    enum EWindow : std::size_t
    {
        ROOT,
        TOP,
        MIDDLE,
        BOTTOM,
        ICON,
        TEXT,
        WINDOW_COUNT
    };

    bool Build(CEGUI::Window* pParent);
    void Layout(float fTextHeight);
    bool OnRootDestroyed(const CEGUI::EventArgs& kArgs);

    std::array<CEGUI::Window*, WINDOW_COUNT> m_apWindows{};
    CEGUI::Event::Connection m_kDestroyed;
};
} // namespace Thalk
