/*
 * Answers the items' questions about effects and images from the FX manager, the GUI's image
 * manager and the current match. It holds no state, and each call goes to the live object.
 */
#include "Thalk/App/GameItemLink.h"

#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/GUI/GuiUtf8.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include <CEGUI/CEGUI.h>

namespace Thalk
{
const FX* CGameItemLink::FindFx(const std::string& strName) const
{
    return FXManager::GetInstance().GetFx(strName);
}

std::string CGameItemLink::GetFxName(const FX& kFx) const
{
    return kFx.GetName();
}

CItemHost::Parameters CGameItemLink::GetFxParameters(const FX& kFx) const
{
    return kFx.GetDataTexts();
}

bool CGameItemLink::HasImage(const std::string& strImageSet, const std::string& strImage) const
{
    // Items may ask before the GUI exists; the answer is then false.
    if (!CEGUI::ImageManager::getSingletonPtr())
    {
        return false;
    }
    // Stays false if the guarded lookup stops early. The set "Items" and the image "Sword" are
    // looked up as "Items/Sword".
    bool bDefined = false;
    Sdk::GuiGuard("looking up an item image",
                  [&] {
                      bDefined = CEGUI::ImageManager::getSingleton().isDefined(
                          Sdk::GuiUtf8ToCegui(strImageSet + "/" + strImage));
                  });
    return bDefined;
}

void CGameItemLink::AddFxToPreload(const std::string& strName)
{
    if (CActorMatch* pMatch = GetActorMatch())
        pMatch->AddPendingFx(strName);
}
} // namespace Thalk
