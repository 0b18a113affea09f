#include "Thalk/Gui/GuiLayoutPostProcess.h"

#include "Sdk/GUI/GuiText.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiSystem.h"

#include <CEGUI/Window.h>

namespace Thalk
{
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
    CEGUI::Window* pCegui = window.GetCeguiWindow();
    const std::string strLabel = pCegui->getText().c_str();
    std::string strText;
    if (strLabel.empty() || !m_labelLookup || !m_labelLookup(strLabel, &strText))
    {
        return;
    }
    // The localised texts are the game's own: their markup is drawn.
    Sdk::SetGuiText(*pCegui, Sdk::GuiValidUtf8(strText));
}
} // namespace Thalk
