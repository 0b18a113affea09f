/*
 * Localises and registers the windows of a newly loaded layout through one queue. ProcessLayout
 * hides the root and queues its tree; Update or Drain then takes entries off the end, a budgeted
 * number or all of them, and hands the live ones to ProcessWindow. A localised window carries its
 * label and the resulting text as CEGUI user strings, which LocalizeProcessedWindows reads after a
 * language change. Init must come first, since ProcessLayout returns false without a GUI system.
 */
#include "Thalk/Gui/GuiLayoutPostProcess.h"

#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/Window.h>
#include <CEGUI/WindowManager.h>

namespace Thalk
{
namespace
{
// The label a window's text came from, and the text it gave.
constexpr const char* LABEL_KEY = "LayoutLabel";
constexpr const char* LABEL_TEXT_KEY = "LayoutLabelText";
} // namespace

bool CGuiLayoutPostProcess::Init(CGuiSystem* pGuiSystem)
{
    m_pGuiSystem = pGuiSystem;
    m_vPending.clear();
    return true;
}

void CGuiLayoutPostProcess::Release()
{
    m_pGuiSystem = nullptr;
    m_vPending.clear();
}

bool CGuiLayoutPostProcess::ProcessLayout(Sdk::CGuiWindow* pRoot)
{
    if (pRoot == nullptr || m_pGuiSystem == nullptr)
    {
        return false;
    }
    pRoot->SetVisible(false);
    Sdk::CGuiSystem::WindowList vWindows;
    m_pGuiSystem->ListTree(pRoot, &vWindows);
    // Queued from the last window of the tree back to the root, so that the
    // root comes first off the end of the list.
    bool bFirst = true;
    for (auto it = vWindows.rbegin(); it != vWindows.rend(); ++it)
    {
        if (*it != nullptr)
        {
            m_vPending.push_back({*it, (*it)->GetLifetime(), bFirst});
            bFirst = false;
        }
    }
    return true;
}

bool CGuiLayoutPostProcess::Update(int)
{
    // Expired entries use up budget too: at 64 per update, 150 queued windows take three updates,
    // of 64, 64 and 22.
    for (std::uint32_t i = 0; i < m_uiBudget && !m_vPending.empty(); ++i)
    {
        ProcessLast();
    }
    return true;
}

void CGuiLayoutPostProcess::Drain()
{
    while (!m_vPending.empty())
    {
        ProcessLast();
    }
}

void CGuiLayoutPostProcess::ProcessLast()
{
    // Copied and popped before the work, because the registration callback may queue more windows
    // and so reallocate the list.
    const CEntry kEntry = m_vPending.back();
    m_vPending.pop_back();
    if (!kEntry.kLifetime.expired())
    {
        ProcessWindow(kEntry);
    }
}

void CGuiLayoutPostProcess::ProcessWindow(const CEntry& entry)
{
    if (entry.pWindow == nullptr || entry.pWindow->GetCeguiWindow() == nullptr)
    {
        return;
    }
    LocalizeWindowText(*entry.pWindow);
    if (m_inputRegistration)
    {
        m_inputRegistration(*entry.pWindow);
    }
    if (entry.bShow)
    {
        entry.pWindow->SetVisible(true);
    }
}

void CGuiLayoutPostProcess::LocalizeWindowText(Sdk::CGuiWindow& window) const
{
    SetLabelText(*window.GetCeguiWindow(), window.GetCeguiWindow()->getText().c_str());
}

void CGuiLayoutPostProcess::SetLabelText(CEGUI::Window& window, const std::string& strLabel) const
{
    std::string strText;
    // A failed lookup leaves the text and the user strings alone, so a window localised before
    // keeps its label and can still be found at the next language change.
    if (strLabel.empty() || !m_labelLookup || !m_labelLookup(strLabel, &strText))
    {
        return;
    }
    // The localised texts are the game's own: their markup is drawn.
    Sdk::SetGuiText(window, Sdk::GuiValidUtf8(strText));
    window.setUserString(LABEL_KEY, CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strLabel.c_str())));
    // Read back from the window rather than taken from strText, as LocalizeProcessedWindows
    // compares it with getText().
    window.setUserString(LABEL_TEXT_KEY, window.getText());
}

void CGuiLayoutPostProcess::LocalizeProcessedWindows() const
{
    if (!CEGUI::WindowManager::getSingletonPtr())
    {
        return;
    }
    for (auto it = CEGUI::WindowManager::getSingleton().getIterator(); !it.isAtEnd(); ++it)
    {
        CEGUI::Window& window = **it;
        if (window.isUserStringDefined(LABEL_KEY) && window.isUserStringDefined(LABEL_TEXT_KEY) &&
            window.getText() == window.getUserString(LABEL_TEXT_KEY))
        {
            SetLabelText(window, window.getUserString(LABEL_KEY).c_str());
        }
    }
}
} // namespace Thalk
