#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CFileSystem;
}

namespace Thalk
{
class CCharacter;
class CMecanism;
// Every FX definition of the program, by name and by index. Only the
// definitions are held here; launching comes with the FX actors.
class FXManager
{
public:
    static FXManager& GetInstance();
    static void Destroy();

    // (Re)loads every definition named by "FX.xml" of the folder, in file
    // order; false when the list is missing. The state FX are loaded first.
    bool Load(Sdk::CFileSystem* pFileSystem, const std::string& strFolder);
    // One definition: "<folder><name>.xml", else "<folder><name>/<name>.xml";
    // null when neither is there or the load fails.
    std::unique_ptr<FX> CreateFx(const std::string& strName) const;

    const FX* GetFx(const std::string& strName) const;
    const FX* GetFxByIndex(std::int32_t iIndex) const;
    std::size_t GetCount() const { return m_vFXVector.size(); }

    // One launch of a definition of this manager, recorded and answered;
    // no FX actor exists yet, so it shows and applies nothing by itself.
    // Phase 0 starts the incantation effects, 1 launches the FX.
    struct CLaunch
    {
        std::string m_strLauncher;
        std::string m_strFx;
        std::int32_t m_iPhase = 0;
        std::string m_strTarget;
        // The given position and, for a projectile, its direction.
        NiPoint3 m_kPosition{0.0f, 0.0f, 0.0f};
        NiPoint2 m_kDirection{0.0f, 0.0f};
    };
    bool Launch(const CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, const CCharacter* pTarget);
    // A launch on a mecanism; the record's target is the mecanism's name.
    bool Launch(const CCharacter& kLauncher, const FX& kFx, std::int32_t iPhase, const CMecanism& kMecanism);
    // The launches of the level's mechanisms, which have no launcher
    // character: nothing is launched without an FX, nor on no character.
    bool LaunchOnCharacter(std::int32_t iPhase, const CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                           const CCharacter* pTarget);
    // The same at phase 1 with the FX of that name.
    bool LaunchOnCharacterByName(const CCharacter* pLauncher, const std::string& strFx, const NiPoint3& kPosition,
                                 const CCharacter* pTarget);
    // A launch on the area at the position (a landed crate's effect, a
    // trap's): recorded with the launcher (none for a crate nobody threw),
    // the direction's x and y and the source character (a totem); nothing
    // for a null definition.
    bool LaunchOnArea(std::int32_t iPhase, const CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                      const NiPoint3& kDirection, float fValue, const CCharacter* pSource = nullptr);
    void LaunchProjectile(std::int32_t iPhase, const CCharacter* pLauncher, const FX* pFx, const NiPoint3& kPosition,
                          const NiPoint2& kDirection, float fDamageMin, float fDamageMax, std::int32_t iDamageType,
                          bool bPiercing, float fSpeed, float fRadius);
    std::size_t GetLaunchCount(std::int32_t iPhase) const { return iPhase == 0 ? m_uiIncantations : m_uiLaunches; }
    const CLaunch& GetLastLaunch() const { return m_kLastLaunch; }
    std::uint32_t GetChecksum() const { return m_uiChecksum; }

private:
    void RecordLaunch(const CCharacter* pLauncher, const FX& kFx, std::int32_t iPhase, const std::string& strTarget,
                      const NiPoint3& kPosition, const NiPoint2& kDirection);

    std::map<std::string, std::unique_ptr<FX>> m_kFxMap;
    std::vector<const FX*> m_vFXVector;
    Sdk::CFileSystem* m_pFileSystem = nullptr;
    std::string m_strFolder;
    std::uint32_t m_uiChecksum = 0;
    std::size_t m_uiIncantations = 0;
    std::size_t m_uiLaunches = 0;
    CLaunch m_kLastLaunch;
};

const char* GetFxFolder();
} // namespace Thalk
