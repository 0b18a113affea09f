/*
 * Plays a short timed animation on a fixed set of pictures, either two score digits with a dash or
 * one picture with a word over it. SetScores or SetImage picks the mode and stores the size and
 * centre, Start shows that mode's windows and resets the clocks, and Update then moves everything
 * until it calls Stop itself. The mode has to be set before Start, since ShowMode chooses the
 * windows by it. The phases are a zoom, two staggered echoes and a hold. The windows are made
 * once, hidden, and live as long as the object.
 */
#include "Thalk/Gui/Match/GuiTitlePopUp.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
namespace
{
// In the order of EWindow, which indexes both this table and m_apWindows; a new entry must go to
// the same place in each. The pop-up's number is appended, so number 3 makes "TitlePopUp_3" and
// several pop-ups can share a parent without clashing names.
const char* const WINDOW_NAMES[CGuiMatchTitlePopUp::WINDOW_COUNT] = {
    "TitlePopUp_",       "TitlePopUpAlpha1_",       "TitlePopUpAlpha2_",
    "TitlePopUpScore1_", "TitlePopUpScore1Alpha1_", "TitlePopUpScore1Alpha2_",
    "TitlePopUpScore2_", "TitlePopUpScore2Alpha1_", "TitlePopUpScore2Alpha2_",
    "TitlePopUpTiret_"};
// Parchment letters with the font's shadow, over the picture's dark middle.
const char* const RESULT_TEXT_COLOURS = "tl:FFFFE6A0 tr:FFFFE6A0 bl:FFF0C060 br:FFF0C060";
const char* const RESULT_FONT = "Qlassik_TB-14";

// Here fX and fY are the top left corner, in fractions of the parent; callers that work from a
// centre subtract half the size first.
void Place(CEGUI::Window* pWindow, float fW, float fH, float fX, float fY)
{
    pWindow->setSize(CEGUI::USize(CEGUI::UDim(fW, 0), CEGUI::UDim(fH, 0)));
    pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(fX, 0), CEGUI::UDim(fY, 0)));
}
} // namespace

CGuiMatchTitlePopUp::CGuiMatchTitlePopUp(CEGUI::Window* pParent, std::uint32_t uiNumber)
{
    if (pParent == nullptr)
        return;
    Sdk::GuiGuard(
        "creating the round pop-up",
        [&]
        {
            for (std::size_t i = 0; i < WINDOW_COUNT; ++i)
            {
                CEGUI::Window* pWindow = CEGUI::WindowManager::getSingleton().createWindow(
                    "ThalkLook/StaticImage", WINDOW_NAMES[i] + std::to_string(uiNumber));
                pWindow->setProperty("FrameEnabled", "false");
                pWindow->setProperty("BackgroundEnabled", "false");
                pWindow->setAlwaysOnTop(true);
                pWindow->setEnabled(false);
                pWindow->setMousePassThroughEnabled(true);
                pWindow->setVisible(false);
                m_apWindows[i] = pWindow;
                pParent->addChild(pWindow);
            }
            // The dash keeps this picture for good; the other nine get theirs from SetScores or
            // SetImage.
            m_apWindows[DASH]->setProperty("Image", "Objet/Tiret");
            m_pText = CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticText",
                                                                        "TitlePopUpText_" + std::to_string(uiNumber));
            m_pText->setArea(CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
            for (const char* szProperty : {"FrameEnabled", "BackgroundEnabled"})
                m_pText->setProperty(szProperty, "false");
            m_pText->setProperty("HorzFormatting", "CentreAligned");
            m_pText->setProperty("VertFormatting", "CentreAligned");
            m_pText->setProperty("TextColours", RESULT_TEXT_COLOURS);
            // CEGUI throws when an undefined font is set, so the name is looked up first; without
            // it the text keeps its default font.
            if (CEGUI::FontManager::getSingleton().isDefined(RESULT_FONT))
                m_pText->setProperty("Font", RESULT_FONT);
            m_pText->setMousePassThroughEnabled(true);
            m_pText->setAlwaysOnTop(true);
            m_pText->setEnabled(false);
            m_pText->setVisible(false);
            pParent->addChild(m_pText);
        });
}

CGuiMatchTitlePopUp::~CGuiMatchTitlePopUp()
{
    // The windows are siblings under the parent with no common root, so each is destroyed on its
    // own. Entries are null when the constructor got no parent.
    for (CEGUI::Window* pWindow : m_apWindows)
        if (pWindow != nullptr)
            GuiData::DestroyWindow(pWindow);
    if (m_pText != nullptr)
        GuiData::DestroyWindow(m_pText);
}

void CGuiMatchTitlePopUp::SetScores(bool bTeam1Won, std::int32_t iWins1, std::int32_t iWins2, float fWidth,
                                    float fHeight, float fX, float fY)
{
    Sdk::GuiGuard("setting the round score",
                  [&]
                  {
                      for (EWindow eFirst : {SCORE1, SCORE2})
                      {
                          const std::string strImage = eFirst == SCORE1 ? "Objet/NumberBlue" + std::to_string(iWins1)
                                                                        : "Objet/NumberRed" + std::to_string(iWins2);
                          // A digit and its two echoes are neighbours in EWindow: SCORE1 covers
                          // entries 3 to 5, SCORE2 6 to 8. They share one picture, such as
                          // "Objet/NumberBlue2" for two wins of team 1.
                          for (std::size_t i = eFirst; i < eFirst + 3u; ++i)
                              if (CEGUI::Window* pWindow = m_apWindows[i])
                              {
                                  Place(pWindow, fWidth, fHeight, fX, fY);
                                  pWindow->setProperty("Image", strImage);
                              }
                      }
                      if (m_apWindows[DASH] != nullptr)
                          Place(m_apWindows[DASH], fWidth, fHeight, fX, fY);
                  });
    // Start and Update work from these values: the mode selects the windows, and the winner's
    // digit is the one that zooms.
    m_bTeam1Won = bTeam1Won;
    m_bImageMode = false;
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    m_fCentreX = fX;
    m_fCentreY = fY;
}

void CGuiMatchTitlePopUp::SetImage(const std::string& strImage, const CEGUI::String& strText, float fWidth,
                                   float fHeight, float fX, float fY)
{
    // Ignored during play: ShowMode hides just the windows of the current mode, so a switch
    // halfway would leave the score windows on screen.
    if (m_bPlaying)
        return;
    Sdk::GuiGuard("setting the round picture",
                  [&]
                  {
                      if (m_pText != nullptr)
                      {
                          // This placing is provisional. ScaleCentred sets the real rectangle,
                          // with fX and fY as the centre, before the alpha rises above 0.
                          Place(m_pText, fWidth, fHeight, fX, fY);
                          m_pText->setText(strText);
                      }
                      for (std::size_t i = IMAGE; i <= IMAGE_ALPHA2; ++i)
                          if (CEGUI::Window* pWindow = m_apWindows[i])
                          {
                              Place(pWindow, fWidth, fHeight, fX, fY);
                              pWindow->setProperty("Image", strImage);
                          }
                  });
    m_fWidth = fWidth;
    m_fHeight = fHeight;
    m_fCentreX = fX;
    m_fCentreY = fY;
    m_bImageMode = true;
}

void CGuiMatchTitlePopUp::ShowMode(bool bShown)
{
    // Both ends are included: entries 0 to 2 for the picture, 3 to 9 for the score with its dash.
    const std::size_t uiFirst = m_bImageMode ? IMAGE : SCORE1;
    const std::size_t uiLast = m_bImageMode ? IMAGE_ALPHA2 : DASH;
    Sdk::GuiGuard("showing the round pop-up",
                  [&]
                  {
                      for (std::size_t i = uiFirst; i <= uiLast; ++i)
                          if (CEGUI::Window* pWindow = m_apWindows[i])
                          {
                              // Alpha is 0 even when showing, so nothing flashes at its old size
                              // before the first Update sets both scale and alpha.
                              pWindow->setAlpha(0.0f);
                              pWindow->setVisible(bShown);
                          }
                      if (m_pText != nullptr)
                      {
                          m_pText->setAlpha(0.0f);
                          m_pText->setVisible(bShown && m_bImageMode);
                      }
                  });
}

void CGuiMatchTitlePopUp::Start()
{
    // A second Start during play changes nothing; the clocks run on.
    if (!m_bPlaying)
    {
        ShowMode(true);
        m_bZoomDone = false;
        m_fZoomClock = 0.0f;
        m_fAlpha1Clock = 0.0f;
        m_fAlpha2Clock = 0.0f;
    }
    m_bPlaying = true;
}

void CGuiMatchTitlePopUp::Stop()
{
    if (m_bPlaying)
        ShowMode(false);
    m_bPlaying = false;
}

void CGuiMatchTitlePopUp::SetAlpha(CEGUI::Window* pWindow, float fAlpha)
{
    if (pWindow == nullptr)
        return;
    pWindow->setAlpha(fAlpha < 0.0f ? 0.0f : fAlpha > 1.0f ? 1.0f : fAlpha);
    // The word copies the clamped alpha of the main picture; the echoes leave it alone.
    if (pWindow == m_apWindows[IMAGE] && m_pText != nullptr)
        m_pText->setAlpha(pWindow->getAlpha());
}

void CGuiMatchTitlePopUp::ScaleCentred(CEGUI::Window* pWindow, float fPercent)
{
    if (pWindow == nullptr)
        return;
    // With a width of 0.4 and a centre of 0.5, 50 percent gives a width of 0.2 and a left edge of
    // 0.4.
    const float fW = fPercent / 100.0f * m_fWidth;
    const float fH = fPercent / 100.0f * m_fHeight;
    Place(pWindow, fW, fH, m_fCentreX - fW / 2.0f, m_fCentreY - fH / 2.0f);
    if (pWindow == m_apWindows[IMAGE] && m_pText != nullptr)
        Place(m_pText, fW, fH, m_fCentreX - fW / 2.0f, m_fCentreY - fH / 2.0f);
}

void CGuiMatchTitlePopUp::ScaleDigit(CEGUI::Window* pWindow, float fPercent, bool bLeft)
{
    if (pWindow == nullptr)
        return;
    const float fW = m_fWidth * 0.25f * fPercent / 100.0f;
    const float fH = m_fHeight * fPercent / 100.0f;
    // A digit takes a quarter of the stored width and sits a fifth of it beside the centre. The
    // shift doesn't depend on the percentage, so the digit grows about its own middle: width 0.4
    // and centre 0.5 keep the left one centred on 0.42 and the right one on 0.58.
    const float fShift = bLeft ? -m_fWidth / 5.0f : m_fWidth / 5.0f;
    Place(pWindow, fW, fH, m_fCentreX - fW / 2.0f + fShift, m_fCentreY - fH / 2.0f);
}

void CGuiMatchTitlePopUp::Echo(float& fClock, std::uint32_t uiElapsedMs, EWindow eImage, EWindow eScore1,
                               EWindow eScore2)
{
    // A finished echo stops counting here. The last step may overshoot, say from 690 to 710 ms,
    // and is still drawn.
    if (fClock > ECHO_MS)
        return;
    fClock += static_cast<float>(uiElapsedMs);
    const float fPercent = EchoPercent(fClock);
    // Fades as it grows: 0.3 at 100 percent, and about 0.006 at the 178.4 percent reached after
    // 700 ms.
    const float fAlpha = 0.675f - 0.00375f * fPercent;
    if (m_bImageMode)
    {
        ScaleCentred(m_apWindows[eImage], fPercent);
        SetAlpha(m_apWindows[eImage], fAlpha);
        return;
    }
    CEGUI::Window* pWinner = m_apWindows[m_bTeam1Won ? eScore1 : eScore2];
    CEGUI::Window* pOther = m_apWindows[m_bTeam1Won ? eScore2 : eScore1];
    ScaleDigit(pWinner, fPercent, m_bTeam1Won);
    SetAlpha(pWinner, fAlpha);
    // The other team's echo doesn't grow or fade; it stays a faint copy at full size. Team 1 is
    // always on the left, whoever won.
    ScaleDigit(pOther, 100.0f, !m_bTeam1Won);
    SetAlpha(pOther, 0.3f);
}

void CGuiMatchTitlePopUp::Update(std::uint32_t uiElapsedMs)
{
    if (!m_bPlaying)
        return;
    Sdk::GuiGuard("playing the round pop-up",
                  [&]
                  {
                      if (!m_bZoomDone)
                      {
                          m_fZoomClock += static_cast<float>(uiElapsedMs);
                          // Tested before drawing, so the step that reaches 200 ms is still drawn;
                          // the return below leaves the echoes to the next call.
                          m_bZoomDone = m_fZoomClock >= ZOOM_MS;
                          // After 100 ms this is 100 - 25 = 75, used both as 75 percent of the
                          // size and as an alpha of 0.75.
                          const float fScale = ZoomPercent(m_fZoomClock);
                          if (m_bImageMode)
                          {
                              ScaleCentred(m_apWindows[IMAGE], fScale);
                              SetAlpha(m_apWindows[IMAGE], fScale / 100.0f);
                          }
                          else
                          {
                              // The dash and the other digit have fixed values, but must be set
                              // here because ShowMode left their alpha at 0.
                              ScaleCentred(m_apWindows[DASH], 10.0f);
                              SetAlpha(m_apWindows[DASH], 1.0f);
                              CEGUI::Window* pWinner = m_apWindows[m_bTeam1Won ? SCORE1 : SCORE2];
                              CEGUI::Window* pOther = m_apWindows[m_bTeam1Won ? SCORE2 : SCORE1];
                              ScaleDigit(pWinner, fScale, m_bTeam1Won);
                              SetAlpha(pWinner, fScale / 100.0f);
                              ScaleDigit(pOther, 100.0f, !m_bTeam1Won);
                              SetAlpha(pOther, 1.0f);
                          }
                          return;
                      }
                      Echo(m_fAlpha2Clock, uiElapsedMs, IMAGE_ALPHA2, SCORE1_ALPHA2, SCORE2_ALPHA2);
                      // The first echo waits until the second has run for 200 ms, so the two are
                      // seen one behind the other.
                      if (m_fAlpha2Clock >= ZOOM_MS)
                          Echo(m_fAlpha1Clock, uiElapsedMs, IMAGE_ALPHA1, SCORE1_ALPHA1, SCORE2_ALPHA1);
                      if (m_fAlpha1Clock >= ECHO_MS)
                      {
                          // Echo no longer advances this clock past 700 ms, so the hold counts on
                          // here up to 3000. With the 200 ms zoom and the 200 ms wait, that makes
                          // about 3400 ms in all.
                          m_fAlpha1Clock += static_cast<float>(uiElapsedMs);
                          if (m_fAlpha1Clock >= HOLD_END_MS)
                              Stop();
                      }
                  });
}
} // namespace Thalk
