#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace Gfx
{
class CRenderer;
}

namespace Thalk
{
class CGuiManager;

// What the game's shared boxes and GUI game actions need of the running game
// beyond the GUI: the GUI manager, the localised texts, the input contexts,
// the camera's input handling, a match waiting on a message box, the cursor,
// the screen, the time channels and the match's tutorial box. The game
// provides it; without one the boxes find no windows and change nothing else.
class CGuiGameHost
{
public:
    using CTextParameters = std::map<std::string, std::string>;

    virtual ~CGuiGameHost() = default;

    virtual CGuiManager* GetGuiManager() const = 0;
    // The localisation's texts: one wide character per UTF-8 byte, "_" + label
    // for a label it does not know.
    virtual std::wstring GetText(const std::string& strLabel) const = 0;
    virtual std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const = 0;
    // A numbered string of the localisation component's table 0 or 1; false
    // when the game has no localisation component.
    virtual bool GetTableString(int iTable, std::uint32_t uiString, std::string& strText) const = 0;
    virtual void ActivateInputContext(const std::string& strName) = 0;
    virtual void DeactivateInputContext(const std::string& strName) = 0;
    // The enable flag of the camera's input handler; nothing without one.
    virtual void SetCameraInputsEnabled(bool bEnabled) = 0;
    // An OK or yes answer: a match action list waiting on a message box goes on.
    virtual void ResumeMatchAfterMessageBox() = 0;
    // 0 the normal cursor, 1 the hand over a button.
    virtual void SetCursor(int iCursor) = 0;
    // The pixel size of the options' video mode; false when there is none.
    virtual bool GetVideoMode(int& iWidth, int& iHeight) const = 0;
    virtual void SetTimeChannelPaused(bool bPaused, std::size_t uiChannel) = 0;
    // The game's own clock in milliseconds: its frames' times, before any
    // time scale (a replay's speed, a pause) applies.
    virtual double GetClockMs() const = 0;
    // The match's mini-map, when more than half enlarged, is closed.
    virtual void CloseEnlargedMiniMap() = 0;
    // The tutorial box of the match's level events and their text parameters.
    virtual const CTextParameters* GetTextParameters() const = 0;
    virtual void SetTutorialBoxText(const std::string& strLabel, const CTextParameters* pParameters) = 0;
    virtual void SetTutorialBoxVisible(bool bVisible) = 0;
    // The game renderer the hero previews draw with; null without one.
    virtual Gfx::CRenderer* GetPreviewRenderer() const { return nullptr; }
    // The game's screen mode (previews keyed on green for video capture).
    virtual bool IsScreenMode() const { return false; }
};

CGuiGameHost* GetGuiGameHost();
// The screen's pixel size: the host's video mode, else the GUI renderer's
// display; zero without either.
void GetGuiScreenSize(int& iWidth, int& iHeight);
void SetGuiGameHost(CGuiGameHost* pHost);
} // namespace Thalk
