#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXParams.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sdk
{
class CLog;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
class CCharacter;
class CMecanism;
class CTrapActor;
class FXActor;

// The match's side of a launch: it tests the parameter again, places and
// creates the actor of one sub-effect (the main one with the FX's actor
// class, the others as plain sub-effect actors), applies the parameter to
// it and registers it. Null when no actor was created.
class IFxActorCreator
{
public:
    virtual ~IFxActorCreator() = default;
    virtual FXActor* LaunchFxOnArea(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                    const FxParams::CFxParameter_Area& kParameter) = 0;
    virtual FXActor* LaunchFxOnCharacter(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                         const FxParams::CFxParameter_Character& kParameter) = 0;
    // The mechanism and the projectile launches share this one.
    virtual FXActor* LaunchFxOnMeca(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                    const FxParams::IFXParameter& kParameter) = 0;
    virtual FXActor* LaunchFxOnSelf(const CFxLaunchInfo& kInfo, CCharacter* pLauncher, const FX& kFx,
                                    const FxParams::CFxParameter_Self& kParameter) = 0;
};

// Every FX definition of the program, by name and by index, and the single
// entry point for launching one.
class FXManager
{
public:
    // Launch phases: 0 starts the incantation set of sub-effects, 1 the
    // concentration set (the FX's main phase).
    static constexpr std::int32_t PHASE_INCANTATION = 0;
    static constexpr std::int32_t PHASE_CONCENTRATION = 1;

    static FXManager& GetInstance();
    static void Destroy();

    // (Re)loads every definition named by "FX.xml" of the folder, in file
    // order, then completes their data texts and computes the FX data
    // checksum; false when the list is missing. The state FX load first.
    bool Load(Sdk::CFileSystem* pFileSystem, const std::string& strFolder);
    // The same from the data files compiled into the program, the game's only
    // source of FX definitions: a file of the data folder on disk or in an
    // archive changes nothing.
    bool LoadCompiledIn();
    // "<folder><name>.xml" when that file exists, else "<folder><name>/<name>.xml".
    std::string GetFxFilePath(const std::string& strName) const;
    // One definition; null when its file is missing or its load fails.
    std::unique_ptr<FX> CreateFx(const std::string& strName) const;

    const FX* GetFx(const std::string& strName) const;
    // The match's preload list marks definitions; nothing else changes them.
    FX* GetMutableFx(const std::string& strName);
    const FX* GetFxByIndex(std::int32_t iIndex) const;
    std::size_t GetCount() const { return m_vFXVector.size(); }
    const std::map<std::string, std::unique_ptr<FX>>& GetFxMap() const { return m_kFxMap; }
    // The actor classes the data names for FX outside the match's class
    // table ("FXClasses.xml" of the folder: FX name, class name), in file
    // order; empty without that file.
    const std::vector<std::pair<std::string, std::string>>& GetOwnFxClasses() const { return m_vkOwnClasses; }
    // The FX data checksum: every definition in name order, from 0xFFFFFFFF.
    std::uint32_t GetChecksum() const { return m_uiChecksum; }

    // The match that creates the actors of a launch; while none is set a
    // launch stops after its parameter test and answers that test.
    void SetActorCreator(IFxActorCreator* pCreator) { m_pCreator = pCreator; }
    IFxActorCreator* GetActorCreator() const { return m_pCreator; }

    // The launches: each builds its parameter (the area and character ones
    // placed by the FX's SpawnFXZoneOn), tests it and has the match create
    // one actor per sub-effect of the phase; true when every one was created.
    bool LaunchOnArea(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                      const NiPoint3& kTargetPoint, CTrapActor* pTrap);
    bool LaunchOnCharacter(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                           CCharacter* pTarget);
    bool LaunchOnMeca(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                      const CMecanism* pMecanism);
    bool LaunchOnSelf(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx);
    bool LaunchProjectile(std::int32_t iPhase, CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                          const NiPoint2& kDirection, float fDamageMin, float fDamageMax, std::int32_t iDamageType,
                          bool bPiercing, float fSpeed, float fRadius);
    // Phase 1 launches of the FX of that name.
    bool LaunchOnAreaByName(CCharacter* pLauncher, const std::string& strFx, const NiPoint3& kPosition,
                            const NiPoint3& kTargetPoint, CTrapActor* pTrap);
    bool LaunchOnCharacterByName(CCharacter* pLauncher, const std::string& strFx, const NiPoint3& kPosition,
                                 CCharacter* pTarget);

    // A character's launch by its FX's launch type: on itself (the target is
    // the launcher, or none for a passive, activable or on/off FX), on the
    // target character, else on the launcher's target point.
    bool Launch(CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, CCharacter* pTarget);
    bool Launch(CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, const CMecanism& kMecanism);

    // The last launch whose parameter passed its test, and how many there
    // were per phase (0, else 1).
    struct CLaunch
    {
        std::string m_strLauncher;
        std::string m_strFx;
        std::int32_t m_iPhase = 0;
        std::string m_strTarget;
        // The parameter's position and, for a projectile, its direction.
        NiPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
        NiPoint2 m_kDirection{0.0f, 0.0f};
        // How many actors the match created for it.
        std::size_t m_uiActors = 0;
    };
    std::size_t GetLaunchCount(std::int32_t iPhase) const { return iPhase == 0 ? m_uiIncantations : m_uiLaunches; }
    const CLaunch& GetLastLaunch() const { return m_kLastLaunch; }

private:
    // The sound groups of the game configuration's "Sound"/"FX" and "Sound"/"Voices".
    static void LoadFxSounds();
    bool LoadList(Sdk::CFileSystem* pFileSystem, const std::string& strFolder, bool bCompiledIn);
    // A document of the definitions' source, and whether it holds the path.
    std::unique_ptr<Sdk::CDataTree> OpenDocument(const std::string& strPath) const;
    bool HasDocument(const std::string& strPath) const;
    void ResolveDataTexts();
    void ComputeChecksum();
    // The placement rule: the target, the launcher's position or the given one.
    static NiPoint3 PlaceOn(const FX* pFx, const CCharacter* pLauncher, const NiPoint3& kPosition,
                            const NiPoint3& kTarget);
    void RecordLaunch(const CCharacter* pLauncher, const FX& kFx, std::int32_t iPhase, const std::string& strTarget,
                      const FxParams::IFXParameter& kParameter, const NiPoint2& kDirection);
    // Steps 3 to 5 of a launch: one creation per sub-effect of the phase.
    template <class TParameter, class FCreate>
    bool LaunchSubEffects(std::int32_t iPhase, const FX& kFx, TParameter& kParameter, FCreate&& fnCreate);

    std::map<std::string, std::unique_ptr<FX>> m_kFxMap;
    std::vector<const FX*> m_vFXVector;
    Sdk::CFileSystem* m_pFileSystem = nullptr;
    std::string m_strFolder;
    bool m_bCompiledIn = false;
    std::vector<std::pair<std::string, std::string>> m_vkOwnClasses;
    std::uint32_t m_uiChecksum = 0;
    IFxActorCreator* m_pCreator = nullptr;
    std::size_t m_uiIncantations = 0;
    std::size_t m_uiLaunches = 0;
    CLaunch m_kLastLaunch;
};

const char* GetFxFolder();
// The game's log, where launches, FX actors and state FX are written; null without game.
Sdk::CLog* GetFxLog();
// A definition the FX list loses, or a fault that refuses one: a line of the FX log.
void LogFxLoadFault(const std::string& strText);
// Names that build FX paths: letters, digits and "_" only.
bool IsPlainFxName(const std::string& strName);
// A model file name inside one folder: letters, digits, "_", "-" and ".",
// not starting with ".".
bool IsPlainFileName(const std::string& strName);
// The kit's existence test of a data path, through the game's file system
// when there is a game.
bool FxPathExists(const std::string& strPath);
// The folder of the models that FX share, below the FX folder.
const char* GetFxReservoirFolder();
// The treasure chest's FX and the character node of weapon effects.
const char* GetChestLoveFxName();
const char* GetFxWeaponNodeName();
} // namespace Thalk
