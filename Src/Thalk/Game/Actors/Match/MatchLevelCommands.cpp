#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"

#include <cstdlib>

namespace Thalk
{
namespace
{
// The local hero, when the match has one and it is a hero.
CHero* LocalHero(CActorMatch& kMatch)
{
    return Sdk::DynamicCast<CHero>(kMatch.GetLocalHero());
}
} // namespace

bool CActorMatch::RunLevelCommand(const std::vector<std::string>& vstrWords)
{
    if (vstrWords.empty())
        return false;
    const std::string& strWord = vstrWords[0];
    if (strWord == "WIN")
    {
        // The round goes to the local hero's team; nothing without a local hero.
        if (const CCharacter* pLocal = GetLocalHero())
            EndRound(pLocal->GetTeam());
        return true;
    }
    if (strWord == "KILLMONSTERS")
    {
        ClearMonsters();
        return true;
    }
    if (strWord == "STOP")
    {
        ClearCommands();
        PopAllStates();
        return true;
    }
    if (strWord == "TAKEXP")
    {
        // A word without its number does nothing; the gain checks the rest.
        CHero* pHero = LocalHero(*this);
        if (pHero && vstrWords.size() > 1)
            pHero->AddExperience(static_cast<float>(std::strtod(vstrWords[1].c_str(), nullptr)));
        return true;
    }
    if (strWord == "SETLEVEL")
    {
        // Level n begins at the n-th threshold (level 1 at the first); a
        // level the match does not define starts from nothing.
        CHero* pHero = LocalHero(*this);
        if (pHero && vstrWords.size() > 1)
        {
            const long lLevel = std::strtol(vstrWords[1].c_str(), nullptr, 10);
            pHero->SetExperience(lLevel >= 1 ? GetThreshold(static_cast<std::size_t>(lLevel - 1)) : 0.0f);
            pHero->AddExperience(0.0f);
        }
        return true;
    }
    return false;
}
} // namespace Thalk
