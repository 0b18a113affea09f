/*
 * Keeps one event alert, a frame of three stacked images with an icon and a text, and refills it
 * for each new event. The windows are made on the first Show and then reused until Destroy runs or
 * the parent layout takes them down. A null root in m_apWindows means that nothing is built; Show,
 * SetAlpha, Hide and Destroy test it before they touch a window. Show lays the windows out twice,
 * because the height of a wrapped text is known only once its width is set.
 */
#include "Thalk/Gui/GuiEventAlert.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
namespace
{
constexpr const char* FRAME_IMAGES[] = {"Marrak/Cadre_Event_Top", "Marrak/Cadre_Event_Stretch",
                                        "Marrak/Cadre_Event_Bottom"};
constexpr const char* ICON_SET = "MiniGames/";
constexpr const char* ICON_PLACE_HOLDER = "Marrak/GameIcons_PlaceHolder";
constexpr const char* TEXT_FONT = "Arial-8";
// The leaves under the root, in window order from the top image.
constexpr const char* LEAF_NAMES[] = {"AlertGameMyEvent",    "InGameMyEvent_Part1", "InGameMyEvent_Part2",
                                      "InGameMyEvent_Part3", "InGameMyEvent_Part4", "InGameEvent"};

// The pointer is tested first because getSingleton needs a live image manager; without one, each
// image counts as undefined.
bool IsImageDefined(const std::string& strName)
{
    return CEGUI::ImageManager::getSingletonPtr() &&
           CEGUI::ImageManager::getSingleton().isDefined(Sdk::GuiUtf8ToCegui(strName));
}

// An image the GUI does not hold is left out, not reported.
void SetImageIfDefined(CEGUI::Window* pWindow, const std::string& strImage)
{
    if (pWindow && IsImageDefined(strImage))
        pWindow->setProperty("Image", Sdk::GuiUtf8ToCegui(strImage));
}

// The wrapped text's height once its width is known; 0 when the window
// renderer cannot tell.
float WrappedHeight(const CEGUI::Window& kText)
{
    // Stays 0 when the property is absent, and Layout then falls back to MIN_TEXT_HEIGHT.
    float fHeight = 0.0f;
    Sdk::GuiGuard("measuring the event alert's text",
                  [&]
                  {
                      if (kText.isPropertyPresent("VertExtent"))
                          fHeight = CEGUI::PropertyHelper<float>::fromString(kText.getProperty("VertExtent"));
                  });
    return fHeight;
}

CEGUI::URect PixelRect(float fLeft, float fTop, float fRight, float fBottom)
{
    return CEGUI::URect(CEGUI::UDim(0.0f, fLeft), CEGUI::UDim(0.0f, fTop), CEGUI::UDim(0.0f, fRight),
                        CEGUI::UDim(0.0f, fBottom));
}
} // namespace

// The root's destruction event is bound to this object, so the windows and the subscription must
// not outlive it.
CGuiEventAlert::~CGuiEventAlert()
{
    Destroy();
}

// Needs a non-null parent and an empty m_apWindows. A failure can leave the array partly filled,
// so the caller must follow it with Destroy.
bool CGuiEventAlert::Build(CEGUI::Window* pParent)
{
    return Sdk::GuiGuard("creating the event alert",
                         [&]
                         {
                             CEGUI::WindowManager& kWindows = CEGUI::WindowManager::getSingleton();
                             // EWindow indexes both arrays, so LEAF_NAMES must keep the enum's
                             // order: entry 0 names the root itself, entry 4 the icon and entry 5
                             // the text.
                             for (std::size_t i = 0; i < WINDOW_COUNT; ++i)
                                 m_apWindows[i] = kWindows.createWindow(
                                     i == TEXT ? "ThalkLook/StaticText" : "ThalkLook/StaticImage", LEAF_NAMES[i]);
                             for (const std::size_t i : {TOP, MIDDLE, BOTTOM})
                                 m_apWindows[ROOT]->addChild(m_apWindows[i]);
                             // Text and icon hang under the middle image, not the root, so their
                             // areas are relative to the band that stretches.
                             m_apWindows[MIDDLE]->addChild(m_apWindows[TEXT]);
                             m_apWindows[MIDDLE]->addChild(m_apWindows[ICON]);
                             // FRAME_IMAGES has no entry for the root, hence the shift: TOP (1)
                             // takes image 0 and BOTTOM (3) takes image 2.
                             for (std::size_t i = TOP; i <= BOTTOM; ++i)
                                 SetImageIfDefined(m_apWindows[i], FRAME_IMAGES[i - TOP]);
                             for (CEGUI::Window* pWindow : m_apWindows)
                             {
                                 pWindow->setProperty("FrameEnabled", "false");
                                 pWindow->setProperty("BackgroundEnabled", "false");
                                 // The alert lies over the match HUD, so mouse input has to reach
                                 // the windows beneath it.
                                 pWindow->setMousePassThroughEnabled(true);
                             }
                             CEGUI::Window* pText = m_apWindows[TEXT];
                             // Setting a font by an unknown name throws in CEGUI, which would end
                             // the build here; without this font the text keeps its default one.
                             if (CEGUI::FontManager::getSingleton().isDefined(TEXT_FONT))
                                 pText->setFont(TEXT_FONT);
                             pText->setProperty("HorzFormatting", "WordWrapCentreAligned");
                             pText->setProperty("VertFormatting", "CentreAligned");
                             m_apWindows[ICON]->setVerticalAlignment(CEGUI::VA_CENTRE);
                             m_apWindows[ROOT]->setVisible(false);
                             // The parent layout can be destroyed while the alert is linked into
                             // it; this event is how the object learns that its pointers are dead.
                             m_kDestroyed = m_apWindows[ROOT]->subscribeEvent(
                                 CEGUI::Window::EventDestructionStarted,
                                 CEGUI::Event::Subscriber(&CGuiEventAlert::OnRootDestroyed, this));
                             // Linked last, so the parent receives a complete tree that is still
                             // hidden.
                             pParent->addChild(m_apWindows[ROOT]);
                         }) &&
           m_apWindows[ROOT];
}

// The root is 0.3 of the screen wide, at 0.35 from the left and 0.15 from
// the top; the text's wrapped height (at least 50 pixels) sets its height.
void CGuiEventAlert::Layout(float fTextHeight)
{
    const float h = std::max(MIN_TEXT_HEIGHT, fTextHeight);
    // Both vertical edges share the scale 0.15, so the height is purely in pixels: a text of 80
    // gives 80 + 55 = 135. The top image then covers 0 to 50, the middle 50 to 130 and the bottom
    // 130 to 135.
    m_apWindows[ROOT]->setArea(CEGUI::URect(CEGUI::UDim(0.35f, 0.0f), CEGUI::UDim(0.15f, 0.0f),
                                            CEGUI::UDim(0.65f, 0.0f), CEGUI::UDim(0.15f, h + FRAME_HEIGHT)));
    m_apWindows[TOP]->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f),
                                           CEGUI::UDim(0.0f, ICON_SIZE)));
    m_apWindows[MIDDLE]->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, ICON_SIZE),
                                              CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(0.0f, ICON_SIZE + h)));
    m_apWindows[BOTTOM]->setArea(CEGUI::URect(CEGUI::UDim(0.0f, 0.0f), CEGUI::UDim(0.0f, ICON_SIZE + h),
                                              CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(0.0f, h + FRAME_HEIGHT)));
    // With the centred vertical alignment set in Build, a top of 0 means centred: in a middle band
    // of 80 pixels the icon starts 15 pixels down.
    m_apWindows[ICON]->setArea(PixelRect(0.0f, 0.0f, ICON_SIZE, ICON_SIZE));
    // The text starts right of the icon and fills the rest of the band, so its wrapping width is
    // the root's width less 50 pixels.
    m_apWindows[TEXT]->setArea(CEGUI::URect(CEGUI::UDim(0.0f, ICON_SIZE), CEGUI::UDim(0.0f, 0.0f),
                                            CEGUI::UDim(1.0f, 0.0f), CEGUI::UDim(1.0f, 0.0f)));
}

bool CGuiEventAlert::Show(const std::string& strText, const std::string& strIcon)
{
    if (!m_apWindows[ROOT])
    {
        CEGUI::Window* pParent = CEGUI::WindowManager::getSingletonPtr() ? GuiData::GetWindow(PARENT_WINDOW) : nullptr;
        if (!pParent || !Build(pParent))
        {
            // Clears what a failed build left behind; otherwise a non-null root would make the
            // next Show skip Build and use an incomplete set of windows.
            Destroy();
            return false;
        }
    }
    return Sdk::GuiGuard("showing the event alert",
                         [&]
                         {
                             CEGUI::Window* pText = m_apWindows[TEXT];
                             GuiData::SetText(pText, strText);
                             const std::string strImage = ICON_SET + strIcon;
                             // If the place-holder is undefined too, the icon window keeps the
                             // image it had.
                             SetImageIfDefined(m_apWindows[ICON],
                                               IsImageDefined(strImage) ? strImage : ICON_PLACE_HOLDER);
                             // The first pass, at minimum height, gives the text its real width;
                             // only then does the measured height match the wrapping, and the
                             // second pass applies it. The text must already be set.
                             Layout(0.0f);
                             Layout(WrappedHeight(*pText));
                             m_apWindows[ROOT]->setAlpha(1.0f);
                             m_apWindows[ROOT]->setVisible(true);
                         });
}

// Values outside 0 to 1 are clamped, so 1.2 shows as 1; before the first Show this does nothing.
void CGuiEventAlert::SetAlpha(float fAlpha)
{
    if (CEGUI::Window* pRoot = m_apWindows[ROOT])
        Sdk::GuiGuard("fading the event alert", [&] { pRoot->setAlpha(std::clamp(fAlpha, 0.0f, 1.0f)); });
}

// Keeps the windows for the next Show, unlike Destroy.
void CGuiEventAlert::Hide()
{
    if (CEGUI::Window* pRoot = m_apWindows[ROOT])
        Sdk::GuiGuard("hiding the event alert",
                      [&]
                      {
                          pRoot->setVisible(false);
                          pRoot->setAlpha(1.0f);
                      });
}

// Can be called repeatedly or with nothing built. The handler is disconnected and the pointers are
// cleared before the window dies, so OnRootDestroyed does not run for a destruction started here.
void CGuiEventAlert::Destroy()
{
    CEGUI::Window* pRoot = m_apWindows[ROOT];
    if (m_kDestroyed.isValid())
        m_kDestroyed->disconnect();
    m_kDestroyed = CEGUI::Event::Connection();
    m_apWindows.fill(nullptr);
    if (!pRoot)
        return;
    Sdk::GuiGuard("destroying the event alert",
                  [&]
                  {
                      if (CEGUI::Window* pParent = pRoot->getParent())
                          pParent->removeChild(pRoot);
                      CEGUI::WindowManager::getSingleton().destroyWindow(pRoot);
                  });
}

// The layout went with its children: the windows are gone.
bool CGuiEventAlert::OnRootDestroyed(const CEGUI::EventArgs&)
{
    // Reached when something other than Destroy takes the root down. With the pointers cleared,
    // the next Show builds a new set instead of using dead windows.
    m_apWindows.fill(nullptr);
    m_kDestroyed = CEGUI::Event::Connection();
    return false;
}
} // namespace Thalk
