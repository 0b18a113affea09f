#pragma once

#include <string>

namespace CEGUI
{
class ProgressBar;
class Window;
} // namespace CEGUI

namespace Thalk
{
// A progress bar of the HUD with the text of its value beside it (life,
// mana, a team mate's life) or alone (experience). It owns no window.
class CGuiValueBar
{
public:
    CGuiValueBar(bool bInverted, const std::string& strBar, const std::string& strValue);
    CGuiValueBar(bool bInverted, const std::string& strBar);

    // Shows ceil(value x ratio) and a bar of that relative width (at least a
    // pixel of its parent); the same text again changes nothing. A width of
    // 0 hides the bar.
    void SetValue(float fValue, float fWidth, float fRatio);
    // The progress (1 - progress when inverted), written only when it changes.
    void SetProgress(float fProgress);
    static std::string FormatValue(float fValue, float fRatio);

    CEGUI::ProgressBar* GetBar() const { return m_pBar; }
    CEGUI::Window* GetValueWindow() const { return m_pValue; }

private:
    bool m_bInverted;
    CEGUI::Window* m_pValue = nullptr;
    CEGUI::ProgressBar* m_pBar = nullptr;
};
} // namespace Thalk
