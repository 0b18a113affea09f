#pragma once

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiNode.h"

#include <map>
#include <string>
#include <vector>

// Builds the game's simple models in memory and writes them as NIF 10.2.0.0
// and KFM files through the engine stand-in's writer.
namespace ModelGen
{
// Sequence ids of the character's KFM.
constexpr unsigned int SEQUENCE_IDLE = 0;
constexpr unsigned int SEQUENCE_WALK = 1;

// How a clip moves the biped: standing (breathing), walking, running,
// sneaking (crouched), walking or standing with the arms raised over the
// head (carrying), a blow of the weapon arm (raised behind, brought down
// ahead at the clip's "hit" key), a throw of both arms, a sweep of the
// weapon round the body, pointing ahead, working a mechanism (bent down),
// casting (both arms raised ahead), concentrating (hands before the chest),
// a stun (a recoil, then slumped), a fall (the pelvis "Bip01" tips over
// backwards and sinks to the ground in the first part of the clip, and lies
// there), looking about, a victory (arms raised, bouncing) and a defeat
// (head hung).
enum class EClipMotion
{
    Stand,
    Walk,
    Run,
    Sneak,
    CarryWalk,
    CarryStand,
    Blow,
    Throw,
    Sweep,
    Point,
    Work,
    Cast,
    Concentrate,
    Stun,
    Fall,
    LookAbout,
    Win,
    Lose,
};

// One animation of a character's KFM: its sequence id, the stem of its ".kf"
// file, its length in seconds at speed 1, whether it loops, and its motion.
struct CHeroClip
{
    unsigned int m_uiId;
    const char* m_szName;
    float m_fDuration;
    bool m_bLoop;
    EClipMotion m_eMotion = EClipMotion::Stand;
};
// The height of a fallen character's pelvis, and the part of the fall clip
// its fall takes.
constexpr float FALLEN_PELVIS_HEIGHT = 0.3f;
constexpr float FALL_SHARE = 0.2f;
// Every sequence the hero states and the hero preview play, by id.
extern const std::vector<CHeroClip> HERO_CLIPS;
// Every sequence the monster states play, by id, for a monster's column of
// the clip table: "standing", "patrol" or "boss"; empty for any other.
std::vector<CHeroClip> MonsterClips(const std::string& strColumn);

// A textured box of the given half size, named so, with geometry "<name>Mesh".
NiNodePtr MakeBox(const std::string& strName, float fHalfSize, const std::string& strTexture = "box.tga");
// The bomb of the bomb game: an iron ball of the radius, centred on the root,
// with its fuse burning on top; textured "box.tga", "Fuse.tga" and "Spark.tga".
NiNodePtr MakeBomb(const std::string& strName, float fRadius);
// A flat floor of cells x cells quads, carrying the modeller's user
// properties text as "UserPropBuffer" string extra data.
NiNodePtr MakeFloor(const std::string& strName, float fSize, unsigned int uiCells, const std::string& strUserProps);
// A weapon: a root named so holding its shaft (a long box, the blade) and,
// by its kind, a knob at its top ("staff"), a cross guard ("dagger", a short
// blade) or a broad head ("axe"); "" or "sword" for the blade alone.
NiNodePtr MakeWeapon(const std::string& strName, const std::string& strKind = "");
// What an FX model shows, and how it blends over the scene: a ball that
// flies ("projectile"), a beam the link controller stretches between two
// characters ("beam"), a disc on the ground ("zone"), an open shell around
// a character ("aura"), all mixed by their alpha; a ball where the FX
// strikes ("burst"), added to the scene.
enum class EFxKind
{
    Projectile,
    Beam,
    Zone,
    Aura,
    Burst
};
// The kind of its name; false for another name.
bool ParseFxKind(const std::string& strName, EFxKind& eKind);
// An FX model of the kind: fSize the radius of its ball, disc or shell (the
// half size of a beam's box), at the height fHeight (a shell one unit tall
// around it); its "link" text on its shape or its "trail" text on its root
// (none for another extra name). It draws with the effects' material.
NiNodePtr MakeFxModel(const std::string& strName, EFxKind eKind, float fSize, float fHeight,
                      const std::string& strTexture, const std::string& strExtraName, const std::string& strExtraText);
// Every geometry of the tree draws with that material of "Data/3d/Shaders/".
void SetShaderOnTree(NiAVObject* pkObject, const std::string& strShader);
// A flat ring (a disc for inner radius 0) just above the ground plane, root
// "<name>", geometry "<name>Mesh", the texture around it.
NiNodePtr MakeRing(const std::string& strName, float fInner, float fOuter, const std::string& strTexture);
// A skinned character: root "<name>", skeleton "Bip01" > "Bip01 Spine" >
// ("Bip01 Head", "Bip01 R Hand"), a skinned body "<name>Body" over the three
// bones; the hand names the weapon file in its user properties.
NiNodePtr MakeCharacter(const std::string& strName, const std::string& strWeaponFile);
// The build of a detailed character: how tall (every height scaled),
// how broad (the widths), the belly (added to the waist's radius), the head
// (its size), the lowest height of a robe hanging from the pelvis (0 for
// none, else below the hips at 0.95 of an unscaled body), whether the right
// hand ends the right arm (the game's characters) or stands off the spine
// where MakeCharacter has it (so its sequences move it), and the texture
// ("<name>.png" when empty).
struct CBodyShape
{
    float m_fHeight = 1.0f;
    float m_fGirth = 1.0f;
    float m_fBelly = 0.0f;
    float m_fHead = 1.0f;
    float m_fRobe = 0.0f;
    bool m_bHandOnArm = false;
    std::string m_strTexture;
};
// A character as detailed as the game's: a biped skeleton of 22 bones that
// holds MakeCharacter's four under their names, and one skinned body
// "<name>Body" of 1,641 vertices, each weighed between its two nearest
// bones (texture bands: torso and head v 0-0.5, from the top of the head to
// the hips or the robe's hem, legs 0.5-0.75, arms 0.75-1, each from the top
// down; u once around, a quarter turn faces +y, the front). The right hand
// names the weapon file as MakeCharacter's does.
NiNodePtr MakeDetailedCharacter(const std::string& strName, const std::string& strWeaponFile,
                                const CBodyShape& kShape = CBodyShape());
// A costume part of a look, for a hero of the build: a root "Part" holding
// a copy of the build's skeleton (MakeDetailedCharacter's, the right hand
// ending the arm) and a node "<name>" with the shape "<name>Mesh", skinned
// to that skeleton's bones in the bind pose, so that merged into the hero
// it follows his bones. The looks: robes ("novice_robe", "starry_robe"
// with its hood), "leather_outfit", "night_outfit", "chain_mail",
// "plate_armour", "tunic"; on the head "wizard_hair", "thief_hair",
// "executioner_beard", "pointed_hat", "thief_hood", "executioner_hood",
// "cap"; ornaments "mantle", "starry_cape", "belt_pouches", "scarf",
// "pauldrons", "starry_scarf", "shadow_cloak", "leather_apron". The
// texture is a costume atlas (its swatches painted by
// Tools/GameData/skins.py). Null, and the error, for an unknown look.
NiNodePtr MakeCostume(const std::string& strName, const std::string& strLook, const std::string& strTexture,
                      CBodyShape kShape, std::string* pstrError = nullptr);
// The character with its animations inside the model: a controller manager on
// the root playing walk and idle over an object palette, a spinning box under
// the hand driven by a transform controller, and a light in the root's
// effect list.
NiNodePtr MakeAnimatedCharacter(const std::string& strName);
// A controller manager on the root, over a palette of the root's named
// objects, playing the sequences.
void AttachSequences(NiNode* pkRoot, const std::vector<NiControllerSequencePtr>& vspSequences);
// A clamped sequence that moves the named target from height fFromZ to fToZ
// in fSeconds (a door leaf rising, sinking, shaking).
NiControllerSequencePtr MakeLiftSequence(const std::string& strName, const std::string& strTarget, float fSeconds,
                                         float fFromZ, float fToZ);
// Walk (looping, spine and hand swing) and idle (looping, head nod).
NiControllerSequencePtr MakeWalkSequence();
NiControllerSequencePtr MakeIdleSequence();
// A grid mesh of about that many triangles (at most 65535 vertices).
NiNodePtr MakeGrid(const std::string& strName, unsigned int uiTriangles);

// A level drawn as text: rows of cells of 0.5 ('.' floor, '#' wall, 'u' under
// ground, a capital letter a floor cell carrying a named placeholder node),
// row 0 the lowest y.
struct CLevelPlan
{
    std::vector<std::string> m_vRows;
    std::map<char, std::string> m_kNames;
    // The "UserPropBuffer" document of a letter's nodes; "$NODE" in it
    // stands for each node's own name.
    std::map<char, std::string> m_kTags;
    // The clips of a letter's nodes: each such node holds a leaf box
    // "<node>Leaf" that its clips move up or down.
    struct CClip
    {
        std::string m_strName;
        float m_fSeconds = 1.0f;
        float m_fFromZ = 0.0f;
        float m_fToZ = 0.0f;
        // A tilt clip turns a lever's bar about y, from and to its two
        // values in degrees: a letter with one has a lever for a leaf, a bar
        // "<node>Leaf" ("Handle.tga") on a base "<node>Base" (its look).
        bool m_bTilt = false;
    };
    std::map<char, std::vector<CClip>> m_kClips;
    // The texture of a letter's leaf boxes, "Wall.tga" when it has none.
    std::map<char, std::string> m_kLooks;
    // The texture of a flat mark "<node>Mark" on the floor cells of each of a
    // letter's nodes' footprint: the cells its tag's "RelativePos" names
    // about the node's cell, else that cell alone.
    std::map<char, std::string> m_kMarks;
    // A room placed into levels lies on the level's own floor: it draws
    // none of its own, which would lie in the same plane and fight it.
    bool m_bPlacedRoom = false;
};
// Reads "name <letter> <node name>", "tag <letter> <document>",
// "clip <letter> <sequence> <seconds> <from z> <to z>" and
// "tilt <letter> <sequence> <seconds> <from degrees> <to degrees>",
// "look <letter> <texture of its leaf>", "mark <letter> <texture of its
// floor mark>" and "room" lines, then
// "map" and the rows, the first row the one furthest along +y; '#' lines
// before "map" are comments.
bool ParseLevelPlan(const std::string& strText, CLevelPlan& kPlan, std::string& strError);
// The level root "<name>": "Base_Ground" with the floor cells as triangle
// shapes on the 0.5 lattice at height 0 (at most 65,535 vertices a shape;
// which the match takes out of the drawn scene), "Floor" with the same cells
// textured "Floor.tga" (none in a placed room), "UnderGround" with the
// under-ground cells,
// "Walls" with a 0.6 high block on each wall cell beside the floor
// ("Wall.tga"), the placeholder nodes and the floor marks.
NiNodePtr MakeLevel(const std::string& strName, const CLevelPlan& kPlan);

// A level skin's light: a root named so holding one directional light
// "MainLight" of the colour (ambient a quarter of it), shining along
// (1, 3, -5), a child of the root and in its effect list.
NiNodePtr MakeLight(const std::string& strName, const NiColor& kColor);
// A hero preview scene: a camera named "Camera" and the main light.
NiNodePtr MakeGuiScene(const std::string& strName, const NiColor& kLight);

// Writes one or more top-level objects to a ".nif" or ".kf" file.
bool WriteNif(const std::string& strPath, const std::vector<NiObjectPtr>& vspObjects, std::string* pstrError = nullptr);
// Writes "<name>.nif", "<name>_idle.kf", "<name>_walk.kf" and "<name>.kfm"
// into the folder (ending with '/'), the KFM naming the other three.
bool WriteCharacter(const std::string& strFolder, const std::string& strName, const std::string& strWeaponFile,
                    std::string* pstrError = nullptr, const std::string& strShader = "");
// The same files for a character model made otherwise.
bool WriteCharacterModel(const std::string& strFolder, const std::string& strName, NiNode* pkModel,
                         std::string* pstrError = nullptr);

// Writes "<name>.nif" (a detailed character of the build, textured
// "<name>.tga"), one "<name>_<clip>.kf" per hero clip and "<name>.kfm"
// naming them under their ids.
bool WriteHero(const std::string& strFolder, const std::string& strName, const std::string& strWeaponFile,
               std::string* pstrError = nullptr, const std::string& strShader = "",
               const CBodyShape& kShape = CBodyShape());
// The same for a monster, with the clips of its column.
bool WriteMonster(const std::string& strFolder, const std::string& strName, const std::string& strWeaponFile,
                  const std::string& strColumn, std::string* pstrError = nullptr, const std::string& strShader = "",
                  const CBodyShape& kShape = CBodyShape());

// Runs the lines of a model description: one model per line,
//   box <file> <half size> [texture]
//   floor <file> <size> <cells> <user properties text to the end of the line>
//   monster <folder>/<name> <weapon file> <standing|patrol|boss> [<build>]
//   weapon <file> [staff|dagger|axe]
//   character [<folder>/]<name> <weapon file>
//   hero [<folder>/]<name> [<weapon file>] [<build>]
//   costume <file> <look> <texture> [<build>]
//   animated <file>
//   level <file> <plan file, relative to the input folder>
//   light <file> <red> <green> <blue>
//   ring <file> <inner radius> <outer radius> <texture>
//   fx <file> <projectile|beam|zone|aura|burst> <size> <height> <texture> [link|trail <text>]
// (a build "build <height> <girth> <belly> <head> <robe>", CBodyShape's)
// and "shader <name>" (or "shader -" for none), the material of every
// geometry of the models of the lines that follow;
// paths relative to the output folder (folders are made as needed); '#'
// starts a comment line.
bool RunDescription(const std::string& strText, const std::string& strOutputFolder, std::string& strError,
                    const std::string& strInputFolder = "");
} // namespace ModelGen
