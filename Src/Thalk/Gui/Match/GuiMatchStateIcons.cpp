// The hero panel's state icons: the effect each slot shows and its tool tip.
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>

#include <cstring>

namespace Thalk
{
namespace
{
// The slot of an icon window from its name's number (1 to 10); the count
// when the window is none of the hero panel's icons.
std::size_t StateIconSlot(const CEGUI::Window* pWindow)
{
    constexpr const char* ICON = "State";
    if (pWindow == nullptr || pWindow->getParent() == nullptr || pWindow->getParent()->getName() != "StateCadreHero")
        return CGuiMatch::STATE_ICON_COUNT;
    const std::string strName = pWindow->getName().c_str();
    const std::size_t uiPrefix = std::strlen(ICON);
    if (strName.compare(0, uiPrefix, ICON) != 0 || strName.size() == uiPrefix || strName.size() > uiPrefix + 2)
        return CGuiMatch::STATE_ICON_COUNT;
    std::size_t uiNumber = 0;
    for (std::size_t i = uiPrefix; i < strName.size(); ++i)
    {
        if (strName[i] < '0' || strName[i] > '9')
            return CGuiMatch::STATE_ICON_COUNT;
        uiNumber = uiNumber * 10 + static_cast<std::size_t>(strName[i] - '0');
    }
    return uiNumber >= 1 && uiNumber <= CGuiMatch::STATE_ICON_COUNT ? uiNumber - 1 : CGuiMatch::STATE_ICON_COUNT;
}
} // namespace

void CGuiMatch::SubscribeStateIcons()
{
    for (std::size_t i = 1; i <= STATE_ICON_COUNT; ++i)
    {
        Sdk::CGuiWindow* pIcon = GetWindow(STATE_ICON_PREFIX + std::to_string(i));
        if (pIcon == nullptr)
            continue;
        Subscribe<&CGuiMatch::OnStateIconEnter>(pIcon, "MouseEnter");
        Subscribe<&CGuiMatch::OnStateIconLeave>(pIcon, "MouseLeave");
    }
}

void CGuiMatch::SetStateIconEffect(std::size_t uiSlot, const std::string& strEffect)
{
    if (uiSlot < STATE_ICON_COUNT)
        m_astrStateIconEffects[uiSlot] = strEffect;
}

const std::string& CGuiMatch::GetStateIconEffect(std::size_t uiSlot) const
{
    static const std::string s_strNone;
    return uiSlot < STATE_ICON_COUNT ? m_astrStateIconEffects[uiSlot] : s_strNone;
}

bool CGuiMatch::OnStateIconEnter(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pIcon = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    const std::string& strEffect = GetStateIconEffect(StateIconSlot(pIcon));
    // A free slot shows no icon, so it has nothing to tell.
    if (strEffect.empty() || !m_pHintToolTip)
        return true;
    m_pHintToolTip->Show(pIcon, this, "State_" + strEffect + "_TITLE", "State_" + strEffect + "_DESC", true);
    return true;
}

bool CGuiMatch::OnStateIconLeave(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pIcon = static_cast<const CEGUI::WindowEventArgs&>(args).window;
    if (m_pHintToolTip && pIcon != nullptr && m_pHintToolTip->GetTarget() == pIcon)
        m_pHintToolTip->Hide();
    return true;
}
} // namespace Thalk
