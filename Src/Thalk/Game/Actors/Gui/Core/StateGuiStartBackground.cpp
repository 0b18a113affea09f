// The animated background of the start menus: made with the state, running
// while its screens are shown, advanced first in every frame.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/PreGameAnimation.h"

#include "Thalk/Gui/GuiGameHost.h"

namespace Thalk
{
void CStateGuiStart::StartPreGameAnimation()
{
    auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor());
    if (pGui == nullptr || m_pPreGameAnimation)
        return;
    int iScreenWidth = 0;
    int iScreenHeight = 0;
    GetGuiScreenSize(iScreenWidth, iScreenHeight);
    auto pAnimation = std::make_shared<CPreGameAnimation>(pGui);
    if (pAnimation->Build(iScreenWidth, iScreenHeight))
        m_pPreGameAnimation = std::move(pAnimation);
}

void CStateGuiStart::SetPreGameAnimationState(int iState, bool bVisible)
{
    if (m_pPreGameAnimation)
        m_pPreGameAnimation->SetState(iState, bVisible);
}
} // namespace Thalk
