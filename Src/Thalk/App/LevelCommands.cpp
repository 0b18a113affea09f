/*
 * Runs a command given as a list of words, the first naming the command and the rest being its
 * parameters. A fixed table handles the words that act on the game, the event manager or the spell
 * shop, and other words are passed to the current match if there is one.
 */
#include "Thalk/App/Game.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/GameEventsManager.h"
#include "Thalk/Gui/Match/GuiManagerButtonImpl.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Gui/Match/GuiNewSortShop.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace Thalk
{
// The words a level's mechanisms hand the game, with their parameters; the
// words are compared exactly and an unknown one does nothing. The match
// runs the words that act on its actors.
void CGame::RunLevelCommand(const std::vector<std::string>& vstrWords)
{
    // The first word is read without a further check below, so an empty list has to leave here.
    if (vstrWords.empty())
        return;
    using FCommand = std::function<void(CGame&, const std::vector<std::string>&)>;
    // Built once, on the first call, and shared by every CGame; the handlers therefore take the
    // game as an argument instead of capturing it.
    static const std::map<std::string, FCommand> s_mCommands = {
        {"PAUSE",
         [](CGame& game, const std::vector<std::string>& vstrArgs)
         {
             // Index 0 is the command itself, so a parameter needs a size above 1. "PAUSE 1" calls
             // OnActivate(false) and "PAUSE 0" calls OnActivate(true); text that is no number
             // reads as 0 and also activates.
             if (vstrArgs.size() > 1)
                 game.OnActivate(std::atoi(vstrArgs[1].c_str()) == 0);
         }},
        {"TUTORIAL",
         [](CGame&, const std::vector<std::string>& vstrArgs)
         {
             // Only the exact text "1" passes true; "01" passes false.
             if (vstrArgs.size() > 1)
                 GameEventsManager::GetInstance().SetGameEventsLevel(vstrArgs[1] == "1");
         }},
        {"SETFLAGS",
         [](CGame&, const std::vector<std::string>& vstrArgs)
         {
             for (std::size_t i = 1; i < vstrArgs.size(); ++i)
                 GameEventsManager::GetInstance().SetFlagFromText(vstrArgs[i]);
         }},
        {"SETDATA",
         [](CGame&, const std::vector<std::string>& vstrArgs)
         {
             for (std::size_t i = 1; i < vstrArgs.size(); ++i)
                 GameEventsManager::GetInstance().SetData(vstrArgs[i]);
         }},
        {"ALLOWONLY",
         [](CGame&, const std::vector<std::string>& vstrArgs)
         {
             // The shop sells only the named spells; an unknown name adds none.
             CActorMatch* pMatch = GetActorMatch();
             CGuiMatch* pHud = pMatch ? pMatch->GetHud() : nullptr;
             CGuiNewSortShop* pShop =
                 pHud && pHud->GetButtonManager() ? pHud->GetButtonManager()->GetSpellShop() : nullptr;
             if (!pShop)
                 return;
             // With no names given the loop adds nothing, yet the restriction is still switched
             // on.
             for (std::size_t i = 1; i < vstrArgs.size(); ++i)
                 pShop->AllowSpell(FXManager::GetInstance().GetFx(vstrArgs[i]));
             pShop->EnableAllowedOnly();
         }},
        {"RESPAWN",
         [](CGame&, const std::vector<std::string>& vstrArgs)
         {
             if (vstrArgs.size() < 2)
                 return;
             GameEventsManager& events = GameEventsManager::GetInstance();
             // The flag goes with the value: "RESPAWN 5" sets it and stores "RESPAWN=5". Further
             // words are ignored.
             events.SetFlag(GAME_EVENT_MODIFY_RESPAWN_TIME, true);
             events.SetData("RESPAWN=" + vstrArgs[1]);
         }},
    };
    // A word found in the table never reaches the match, even when its handler returns early.
    const auto it = s_mCommands.find(vstrWords[0]);
    if (it != s_mCommands.end())
        it->second(*this, vstrWords);
    else if (CActorMatch* pMatch = GetActorMatch())
        pMatch->RunLevelCommand(vstrWords);
}
} // namespace Thalk
