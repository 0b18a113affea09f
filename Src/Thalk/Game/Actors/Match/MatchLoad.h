#pragma once

#include "Platform/Gamebryo/NiNode.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class CActorGame;
class CActorMatch;
struct CMatchSeedPlayer;

// The pieces of a match load, in the order the match load state runs them:
// the match actor, then the field (limits, seed, level model and rooms,
// ground, mechanisms, grid, heroes, lighting skin). The field runs inside a
// step (it creates characters).
class CMatchLoad
{
public:
    static constexpr const char* LIMITS_FILE = "Data/3d/Skin/CharacterLimit.xml";
    static constexpr const char* LEVEL_SKIN_FOLDER = "Data/3d/Level/LevelSkin/";
    static constexpr const char* LIGHT_FILE = "Light.nif";
    static constexpr const char* LIGHT_ROOT = "CurrentMainLight";
    static constexpr const char* GROUND_NODE = "Base_Ground";
    static constexpr const char* GROUND_KEPT = "NotHide";
    static constexpr const char* DEFAULT_LEVEL = "Demo_Tokyo";
    // The game script's switch of the path grid's timing lines and drawing.
    static constexpr const char* PATH_GRID_DEBUG = "PathGridDebug";
    // The game script's switch of the match's debug display.
    static constexpr const char* MATCH_DEBUG_DISPLAY = "MatchDebugDisplay";

    // How the field ended.
    enum class EField
    {
        LOADED,
        REFUSED_NAME,
        NO_MODEL,
        MECA_SCENE,
        MECA_INFO,
        NO_GRID,
        MECA_INIT,
        LAUNCH,
    };
    static const char* GetFieldFailureText(EField eField);
    // The progress of a phase: 1.0 at its start, 100.0 at its end.
    using FProgress = std::function<void(float fValue, const char* szText)>;

    // The match actor under the root, from the configuration's "Match" node
    // (the picking radii); null when it cannot be made.
    static CActorMatch* CreateMatch(CActorGame& kRoot, const Sdk::CDataTree* pMatchSettings);
    // Loads the level into the match; on failure the match keeps what was
    // built for the unload to take down.
    static EField LoadField(CActorMatch& kMatch, const std::string& strLevel, const FProgress& fnProgress);
    // A match without a session starts when the match play does (a
    // session's starts when its peers are synchronised): no briefing.
    static void Start(CActorMatch& kMatch);
    // Both at once, the match's state and its start, for a caller without the game
    // state machine: the match stored in the root, or null with nothing
    // left behind.
    static CActorMatch* Load(CActorGame& kRoot, const std::string& strLevel, const Sdk::CDataTree* pMatchSettings);

    // Letters, digits, "_" and "-" only, and not empty.
    static bool IsPlainName(const std::string& strName);

    // The seed of a live match: the number of players, plus for each the
    // sums of the signed bytes of its name, hero type and customisation and
    // its team.
    static std::uint32_t ComputeSeed(const std::vector<CMatchSeedPlayer>& vkPlayers);

    // The lighting skins by index; "Unknown" is 3.
    static constexpr int SKIN_DRACULA = 1;
    static constexpr int SKIN_UNKNOWN = 3;
    static const char* GetSkinName(int iSkin);
    // A treasure's model dresses for the level's world and its team: "<skin>_<team>".
    static std::string GetTreasureSkinName(int iSkin, std::int32_t iTeam);
    // "LevelInfo"/"Skin" of a level's file, compared without case; a missing
    // node or another text is "Unknown".
    static int GetSkinIndex(const Sdk::CDataTree* pLevelFile);

    // The ground of the level: its "Base_Ground" node kept in the scene when
    // its "UserPropBuffer" text is "NotHide", else moved with its world
    // transform into the holder (out of the scene); the level's root without
    // such a node.
    static NiAVObject* TakeGround(NiNode* pLevelRoot, NiNodePtr& spHolder);
};
} // namespace Thalk
