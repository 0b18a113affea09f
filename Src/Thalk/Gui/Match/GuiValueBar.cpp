/*
 * Sets the text, width and fill of a HUD progress bar whose windows are looked up by name once, at
 * construction. SetValue handles the text and the width together, SetProgress the fill alone. A
 * window that wasn't found stays null, and the setters that need it return at once. An inverted
 * bar keeps its right edge in place and fills with 1 - progress.
 */
#include "Thalk/Gui/Match/GuiValueBar.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/widgets/ProgressBar.h>

#include <cmath>

namespace Thalk
{
CGuiValueBar::CGuiValueBar(bool bInverted, const std::string& strBar, const std::string& strValue)
    : CGuiValueBar(bInverted, strBar)
{
    m_pValue = GuiData::GetWindow(strValue);
}

CGuiValueBar::CGuiValueBar(bool bInverted, const std::string& strBar) : m_bInverted(bInverted)
{
    // Null also when the window exists but is no ProgressBar.
    m_pBar = dynamic_cast<CEGUI::ProgressBar*>(GuiData::GetWindow(strBar));
}

std::string CGuiValueBar::FormatValue(float fValue, float fRatio)
{
    // Rounded up, so a small rest such as 0.2 shows as 1 and not as 0.
    const float fShown = std::ceil(fValue * fRatio);
    if (!std::isfinite(fShown) || std::fabs(fShown) > 2.0e9f)
        return "0";
    return std::to_string(static_cast<long long>(fShown));
}

void CGuiValueBar::SetValue(float fValue, float fWidth, float fRatio)
{
    // A bar made without a value window always returns here; only SetProgress affects it.
    if (m_pValue == nullptr || m_pBar == nullptr)
        return;
    const std::string strText = FormatValue(fValue, fRatio);
    if (GuiData::GetText(m_pValue) == strText)
        return;
    GuiData::SetText(m_pValue, strText);
    Sdk::GuiGuard("sizing a value bar",
                  [&]
                  {
                      // Written as a negation so that NaN hides the bar as well.
                      if (!(fWidth > 0.0f))
                      {
                          m_pBar->setVisible(false);
                          return;
                      }
                      m_pBar->setVisible(true);
                      if (m_bInverted)
                          m_pBar->setXPosition(CEGUI::UDim(1.0f - fWidth, 0));
                      float fShownWidth = fWidth;
                      if (const CEGUI::Window* pParent = m_pBar->getParent())
                      {
                          const float fPixels = pParent->getPixelSize().d_width;
                          // In a parent 200 pixels wide, 0.002 would be 0.4 pixels, so it is
                          // raised to 1 / 200 = 0.005.
                          if (fPixels > 0.0f && fShownWidth * fPixels < 1.0f)
                              fShownWidth = 1.0f / fPixels;
                      }
                      m_pBar->setWidth(CEGUI::UDim(fShownWidth, 0));
                  });
}

void CGuiValueBar::SetProgress(float fProgress)
{
    if (m_pBar == nullptr || !std::isfinite(fProgress))
        return;
    const float fShown = m_bInverted ? 1.0f - fProgress : fProgress;
    if (m_pBar->getProgress() != fShown)
        Sdk::GuiGuard("setting a value bar", [&] { m_pBar->setProgress(fShown); });
}
} // namespace Thalk
