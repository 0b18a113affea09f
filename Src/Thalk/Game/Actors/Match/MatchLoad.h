#pragma once

#include <string>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CActorGame;
class CActorMatch;

// The match load for a level given at start: the match actor, the level's
// model, its mechanisms, its path grid, the character limits and the heroes
// of the match launch. Runs inside a step (it creates characters).
class CMatchLoad
{
public:
    static constexpr const char* LIMITS_FILE = "Data/3d/Skin/CharacterLimit.xml";
    // The game script's switch of the path grid's timing lines and drawing.
    static constexpr const char* PATH_GRID_DEBUG = "PathGridDebug";

    // The match, stored in the root actor and started; null, with nothing
    // left behind, when the level name is not a plain name or its model,
    // grid or limits do not load. pMatchSettings is the configuration's
    // "Match" node of the game actors (the picking radii).
    static CActorMatch* Load(CActorGame& kRoot, const std::string& strLevel, const Sdk::CDataTree* pMatchSettings);

    // Letters, digits, "_" and "-" only, and not empty.
    static bool IsPlainName(const std::string& strName);
};
} // namespace Thalk
