#pragma once

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiNode.h"

#include <string>
#include <vector>

// Builds the game's simple models in memory and writes them as NIF 10.2.0.0
// and KFM files through the engine stand-in's writer.
namespace ModelGen
{
// Sequence ids of the character's KFM.
constexpr unsigned int SEQUENCE_IDLE = 0;
constexpr unsigned int SEQUENCE_WALK = 1;

// A textured box of the given half size, named so, with geometry "<name>Mesh".
NiNodePtr MakeBox(const std::string& strName, float fHalfSize, const std::string& strTexture = "box.tga");
// A flat floor of cells x cells quads, carrying the modeller's user
// properties text as "UserPropBuffer" string extra data.
NiNodePtr MakeFloor(const std::string& strName, float fSize, unsigned int uiCells, const std::string& strUserProps);
// A weapon: a root named so holding a long box, the blade.
NiNodePtr MakeWeapon(const std::string& strName);
// A skinned character: root "<name>", skeleton "Bip01" > "Bip01 Spine" >
// ("Bip01 Head", "Bip01 R Hand"), a skinned body "<name>Body" over the three
// bones; the hand names the weapon file in its user properties.
NiNodePtr MakeCharacter(const std::string& strName, const std::string& strWeaponFile);
// The character with its animations inside the model: a controller manager on
// the root playing walk and idle over an object palette, a spinning box under
// the hand driven by a transform controller, and a light in the root's
// effect list.
NiNodePtr MakeAnimatedCharacter(const std::string& strName);
// Walk (looping, spine and hand swing) and idle (looping, head nod).
NiControllerSequencePtr MakeWalkSequence();
NiControllerSequencePtr MakeIdleSequence();
// A grid mesh of about that many triangles (at most 65535 vertices).
NiNodePtr MakeGrid(const std::string& strName, unsigned int uiTriangles);

// Writes one or more top-level objects to a ".nif" or ".kf" file.
bool WriteNif(const std::string& strPath, const std::vector<NiObjectPtr>& vspObjects, std::string* pstrError = nullptr);
// Writes "<name>.nif", "<name>_idle.kf", "<name>_walk.kf" and "<name>.kfm"
// into the folder (ending with '/'), the KFM naming the other three.
bool WriteCharacter(const std::string& strFolder, const std::string& strName, const std::string& strWeaponFile,
                    std::string* pstrError = nullptr);

// Runs the lines of a model description: one model per line,
//   box <file> <half size> [texture]
//   floor <file> <size> <cells> <user properties text to the end of the line>
//   weapon <file>
//   character <name> <weapon file>
//   animated <file>
// paths relative to the output folder; '#' starts a comment line.
bool RunDescription(const std::string& strText, const std::string& strOutputFolder, std::string& strError);
} // namespace ModelGen
