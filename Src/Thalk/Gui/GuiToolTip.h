#pragma once

#include <CEGUI/Event.h>
#include <CEGUI/Rect.h>
#include <CEGUI/UDim.h>
#include <CEGUI/Vector.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

namespace CEGUI
{
class EventArgs;
class Font;
class Window;
} // namespace CEGUI

namespace Thalk
{
// A small window shown beside the cursor over a GUI window once the cursor
// has stayed there a moment, following it while it stays. A show operation of
// a subclass arms it (attaches it to its target, keeps what it must show);
// the owner's Update, once per tick, counts the delay, then fills, shows and
// places it. The owner is only compared by identity.
class CGuiToolTip
{
public:
    // Milliseconds an armed tool tip waits; the call that reaches them still
    // does not show it, the next one does.
    static constexpr std::uint32_t SHOW_DELAY_MS = 300;
    static constexpr const char* FONT_NAMES[] = {"Qlassik_TB-8", "Qlassik_TB-6", "Qlassik_TB-4"};

    CGuiToolTip();
    CGuiToolTip(const CGuiToolTip&) = delete;
    CGuiToolTip& operator=(const CGuiToolTip&) = delete;
    virtual ~CGuiToolTip();

    virtual void Fill() = 0;
    virtual void Update(std::uint32_t uiElapsedMs);

    // Back to idle: hidden, detached, owner forgotten. Nothing when not armed.
    void Hide();
    // Hidden and detached when shown for that owner; owner and target stay
    // recorded. Nothing for any other owner.
    void HideFor(const void* pOwner);
    void PlaceAtCursor();

    // The tool tip's position for a cursor (x right, y up, -1 to 1) over a
    // target whose scale rectangle is given, with the tool tip's size in the
    // target's scale units: it opens away from the screen's nearest corner.
    // False (nothing placed) for a target without scale size.
    static bool GetPlacement(const CEGUI::Vector2f& vCursor, const CEGUI::Rectf& kTargetScale, float fWidth,
                             float fHeight, int iScreenWidth, CEGUI::UVector2& kPosition);
    // The cursor the GUI draws (where the GUI inputs put the game's mouse)
    // as x right and y up, -1 to 1; the middle without a GUI.
    static CEGUI::Vector2f GetCursorPosition();

    // The localised text of a label as UTF-8, whole: characters past 8 bits
    // keep their code point. "_" + label without the game's texts.
    static std::string GetLocalizedText(const std::string& strLabel);
    static std::string GetFormattedLocalizedText(const std::string& strLabel,
                                                 const std::map<std::string, std::string>& parameters);

    // Creates each font the GUI data has not loaded from "Fonts/<name>.font".
    static void LoadMissingFonts(std::initializer_list<const char*> fonts);
    // The pixel height of the text word-wrapped in the width: its lines of
    // the font plus the font's line spacing; with bMarkup read as the game's
    // own text, else exactly as it is.
    static float GetTextHeight(const CEGUI::Font& font, const std::string& strText, float fWidth, bool bMarkup);

    // The title the tool tip shows (its first line), as it is drawn.
    virtual std::string GetShownTitle() const { return std::string(); }

    CEGUI::Window* GetWindow() const { return m_pWindow; }
    CEGUI::Window* GetTarget() const { return m_pTarget; }
    const void* GetOwner() const { return m_pOwner; }
    std::uint32_t GetElapsed() const { return m_uiElapsed; }
    bool IsArmed() const { return m_bArmed; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }

protected:
    // Attaches the window to the target and starts the delay for the owner.
    void Arm(CEGUI::Window* pTarget, const void* pOwner);
    // The tool-tip window away from the target, hidden, disarmed.
    void Disarm();
    // The target took the tool-tip window (and its content) along when it
    // was destroyed: the tool tip is left without windows, idle.
    virtual void OnWindowLost() {}

    CEGUI::Window* m_pWindow = nullptr;
    CEGUI::Window* m_pTarget = nullptr;
    const void* m_pOwner = nullptr;
    std::uint32_t m_uiElapsed = 0;
    std::int32_t m_iScreenWidth = 0;
    std::int32_t m_iScreenHeight = 0;
    // Scale units of the target.
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    bool m_bArmed = false;

private:
    bool OnWindowDestroyed(const CEGUI::EventArgs& args);

    CEGUI::Event::Connection m_destroyed;
};

// A title over a text in a soft frame. Labels' texts are the game's own and
// draw their markup; texts given as they are (names, server texts) are shown
// and measured exactly as they are.
class CGuiHintToolTip : public CGuiToolTip
{
public:
    static constexpr const char* FONT = "Qlassik_TB-6";

    CGuiHintToolTip();
    ~CGuiHintToolTip() override;

    // Arms the tool tip over the target for the owner; with bLocalise the
    // non-empty title and text are labels. The window already shown keeps its
    // content until it is hidden and shown again.
    void Show(CEGUI::Window* pTarget, const void* pOwner, const std::string& strTitle, const std::string& strText,
              bool bLocalise);
    void Fill() override;

    const std::string& GetTitle() const { return m_sTitle; }
    std::string GetShownTitle() const override { return m_sTitle; }
    const std::string& GetText() const { return m_sText; }
    CEGUI::Window* GetTitleWindow() const { return m_pTitleText; }
    CEGUI::Window* GetBodyWindow() const { return m_pBodyText; }
    CEGUI::Window* GetFrameWindow() const { return m_pFrame; }
    float GetTitleHeight() const { return m_fTitleHeight; }
    float GetTextHeight() const { return m_fTextHeight; }
    float GetTotalHeight() const { return m_fTotalHeight; }

private:
    void OnWindowLost() override;

    CEGUI::Window* m_pTitleText = nullptr;
    CEGUI::Window* m_pBodyText = nullptr;
    CEGUI::Window* m_pFrame = nullptr;
    std::string m_sTitle;
    std::string m_sText;
    bool m_bLocalised = false;
    float m_fTitleHeight = 0.0f;
    float m_fTextHeight = 0.0f;
    float m_fTotalHeight = 0.0f;
};
} // namespace Thalk
