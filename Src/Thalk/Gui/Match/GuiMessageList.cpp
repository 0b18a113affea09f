/*
 * Shows short-lived lines of text in a container window and keeps their records for reuse. AddLine
 * gets a record from TakeLine, stamps it with a rising serial and has PlaceLines stack the shown
 * lines from the bottom up; Update ages the lines, fades them and gives a record back by setting
 * its serial to 0. That serial is both the sort key and the mark of a record in use, so reuse,
 * fading and layout all depend on it. Window steps are skipped where a window is null, while the
 * records go on working.
 */
#include "Thalk/Gui/Match/GuiMessageList.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Thalk/Gui/GuiData.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>

namespace Thalk
{
CGuiMatchMessageList::CGuiMatchMessageList(const std::string& strName, float fWidth, float fHeight) : m_strName(strName)
{
    CEGUI::Window* pRoot = GuiData::GetWindow("Match");
    if (pRoot == nullptr)
        return;
    Sdk::GuiGuard("creating a message list",
                  [&]
                  {
                      m_pContainer = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", strName);
                      m_pContainer->setMousePassThroughEnabled(true);
                      // The size given is scaled again: 1 by 1 takes half the root's width and 0.3
                      // of its height, so that box runs from 0.6 down to 0.9.
                      m_pContainer->setSize(
                          CEGUI::USize(CEGUI::UDim(fWidth * 0.5f, 0), CEGUI::UDim(fHeight * 0.3f, 0)));
                      m_pContainer->setPosition(CEGUI::UVector2(CEGUI::UDim(0.01f, 0), CEGUI::UDim(0.6f, 0)));
                      pRoot->addChild(m_pContainer);
                  });
}

CGuiMatchMessageList::~CGuiMatchMessageList()
{
    // The lines go first: CEGUI by default destroys children with their parent, and their pointers
    // would dangle if the container went before them.
    for (CLine& kLine : m_vkLines)
        if (kLine.m_pWindow != nullptr)
            GuiData::DestroyWindow(kLine.m_pWindow);
    m_vkLines.clear();
    if (m_pContainer != nullptr)
        GuiData::DestroyWindow(m_pContainer);
}

// The reference holds only until the vector next grows, so a caller has to finish with it before
// taking another line.
CGuiMatchMessageList::CLine& CGuiMatchMessageList::TakeLine()
{
    for (CLine& kLine : m_vkLines)
        if (kLine.m_uiSerial == 0)
            return kLine;
    if (m_vkLines.size() < MAX_LINES)
    {
        m_vkLines.emplace_back();
        CLine& kLine = m_vkLines.back();
        if (m_pContainer != nullptr)
        {
            // Counted after the record was added, so names run from Line1 to Line32 and, as
            // records are not erased before the destructor, none repeats.
            const std::string strName = m_strName + "/Line" + std::to_string(m_vkLines.size());
            Sdk::GuiGuard("creating a message line",
                          [&]
                          {
                              kLine.m_pWindow =
                                  CEGUI::WindowManager::getSingleton().createWindow("ThalkLook/StaticText", strName);
                              kLine.m_pWindow->setProperty("FrameEnabled", "false");
                              kLine.m_pWindow->setProperty("BackgroundEnabled", "false");
                              kLine.m_pWindow->setProperty("HorzFormatting", "WordWrapLeftAligned");
                              kLine.m_pWindow->setMousePassThroughEnabled(true);
                              if (CEGUI::FontManager::getSingleton().isDefined("Qlassik_TB-8-Border"))
                                  kLine.m_pWindow->setProperty("Font", "Qlassik_TB-8-Border");
                              kLine.m_pWindow->setVisible(false);
                              m_pContainer->addChild(kLine.m_pWindow);
                          });
        }
        return kLine;
    }
    return *std::min_element(m_vkLines.begin(), m_vkLines.end(),
                             [](const CLine& a, const CLine& b) { return a.m_uiSerial < b.m_uiSerial; });
}

void CGuiMatchMessageList::AddLine(const std::string& strMarkup)
{
    if (strMarkup.empty())
        return;
    CLine& kLine = TakeLine();
    kLine.m_strText = strMarkup;
    // A reused record may still carry its old age, and its window the alpha it had faded to, so
    // both are reset in this method.
    kLine.m_uiAgeMs = 0;
    kLine.m_uiSerial = m_uiNextSerial++;
    if (kLine.m_pWindow != nullptr)
    {
        GuiData::SetText(kLine.m_pWindow, strMarkup);
        Sdk::GuiGuard("showing a message line",
                      [&]
                      {
                          kLine.m_pWindow->setAlpha(1.0f);
                          kLine.m_pWindow->setVisible(true);
                      });
    }
    PlaceLines();
}

float CGuiMatchMessageList::GetAlphaOfAge(std::uint32_t uiAgeMs)
{
    if (uiAgeMs >= HIDE_MS)
        return 0.0f;
    if (uiAgeMs < FADE_START_MS)
        return 1.0f;
    // At 11000 ms this gives (12000 - 11000) / 2000 = 0.5. The early returns keep the unsigned
    // subtraction from wrapping.
    return static_cast<float>(HIDE_MS - uiAgeMs) / static_cast<float>(HIDE_MS - FADE_START_MS);
}

void CGuiMatchMessageList::Update(std::uint32_t uiElapsedMs)
{
    bool bRemoved = false;
    for (CLine& kLine : m_vkLines)
    {
        if (kLine.m_uiSerial == 0)
            continue;
        // Summed in 64 bits and capped at HIDE_MS, so a very long frame cannot wrap the age back
        // to a young one: 11990 + 33 ends at 12000, alpha 0.
        kLine.m_uiAgeMs = std::min<std::uint64_t>(std::uint64_t(kLine.m_uiAgeMs) + uiElapsedMs, HIDE_MS);
        const float fAlpha = GetAlphaOfAge(kLine.m_uiAgeMs);
        if (fAlpha <= 0.0f)
        {
            kLine.m_uiSerial = 0;
            bRemoved = true;
        }
        if (kLine.m_pWindow != nullptr)
            Sdk::GuiGuard("fading a message line",
                          [&]
                          {
                              kLine.m_pWindow->setVisible(fAlpha > 0.0f);
                              kLine.m_pWindow->setAlpha(fAlpha);
                          });
    }
    if (bRemoved)
        PlaceLines();
}

std::vector<const CGuiMatchMessageList::CLine*> CGuiMatchMessageList::GetShownLines() const
{
    // These point into m_vkLines, so the result is stale once AddLine has added a record.
    std::vector<const CLine*> vpLines;
    for (const CLine& kLine : m_vkLines)
        if (kLine.m_uiSerial != 0)
            vpLines.push_back(&kLine);
    std::sort(vpLines.begin(), vpLines.end(),
              [](const CLine* a, const CLine* b) { return a->m_uiSerial < b->m_uiSerial; });
    return vpLines;
}

void CGuiMatchMessageList::PlaceLines()
{
    if (m_pContainer == nullptr)
        return;
    // The newest line at the bottom, the older ones above it; a line that
    // wraps takes the height of its rows.
    const std::vector<const CLine*> vpShown = GetShownLines();
    // 32 / 4 makes eight slots, each 0.125 of the container's height, the least a line takes.
    const float fSlot = 1.0f / static_cast<float>(MAX_LINES / 4);
    const float fPixels = m_pContainer->getPixelSize().d_height;
    float fBottom = 1.0f;
    for (std::size_t i = vpShown.size(); i-- > 0;)
    {
        CEGUI::Window* pWindow = vpShown[i]->m_pWindow;
        if (pWindow == nullptr)
            continue;
        Sdk::GuiGuard("placing a message line",
                      [&]
                      {
                          float fHeight = fSlot;
                          // Full width first, because the wrapping, and so the height read from
                          // VertExtent, depends on it.
                          pWindow->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0), CEGUI::UDim(fSlot, 0)));
                          if (fPixels > 0.0f && pWindow->isPropertyPresent("VertExtent"))
                          {
                              const float fRows =
                                  CEGUI::PropertyHelper<float>::fromString(pWindow->getProperty("VertExtent"));
                              // In a container 200 pixels high, text of 40 pixels takes 44 / 200 =
                              // 0.22, while 14 pixels would give 0.09 and so keeps the slot's
                              // 0.125.
                              fHeight = std::max(fSlot, (fRows + 4.0f) / fPixels);
                          }
                          const float fTop = fBottom - fHeight;
                          pWindow->setSize(CEGUI::USize(CEGUI::UDim(1.0f, 0), CEGUI::UDim(fHeight, 0)));
                          pWindow->setPosition(CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(fTop, 0)));
                          pWindow->setVisible(fTop >= 0.0f);
                          fBottom = fTop;
                      });
    }
}
} // namespace Thalk
