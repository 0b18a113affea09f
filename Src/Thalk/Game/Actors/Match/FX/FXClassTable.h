#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Thalk
{
class FX;
class FXManager;

// The FX actor classes an FX name can be built as (the class of its main
// sub-effect); the other sub-effects are plain effect dummies.
enum class EFxActorClass : std::int32_t
{
    TargetProjectil,
    ForwardProjectil,
    InstantZone,
    Proba,
    InstantResult,
    Mine,
    ContinueZone,
    Summon,
    Link,
    TaMereElleadelaBarbe,
    Passive,
    Steal,
    Jsuisplusla_Jsuisla,
    CrossZone,
    Sautdansletas,
    Teleport,
    Count,
};

// Debug status of a registration.
enum EFxClassStatus : std::int32_t
{
    FX_CLASS_OK = 0,
    FX_CLASS_TEST = 1,
    FX_CLASS_BROKEN = 2,
};

// Style in which the HUD shows a heal or damage of the FX; damage without FX uses it too.
constexpr std::int32_t DEFAULT_MARKER_STYLE = 4;

struct CFxClassEntry
{
    const char* m_szFx;
    EFxActorClass m_eClass;
    std::int32_t m_iStatus;
    std::int32_t m_iMarkerStyle;
};

// The match's FX class table: every FX name, whether or not the data
// defines it, with its class, status and marker style.
const std::vector<CFxClassEntry>& GetFxClassTable();
// "Thalk::FXTargetProjectil" and so on.
const char* GetFxActorClassName(EFxActorClass eClass);
const char* GetFxClassStatusText(std::int32_t iStatus);
const char* GetFxClassStatusColour(std::int32_t iStatus);

// "FXMine" and so on (the class name without its namespace); false for
// none of the classes.
bool ParseFxActorClass(const std::string& strName, EFxActorClass& eClass);

// Runs the table: each entry is registered through the given registration
// (the match binds each class to its builder), then the definition of that
// name, when the manager has one, takes the entry's status, colour and marker
// style. Then the classes the data names for its own FX (the manager's
// GetOwnFxClasses) are registered the same way with the TEST status; a name
// of the table or an unknown class is refused with a log line. Answers how
// many registrations succeeded.
using FnRegisterFxClass = std::function<bool(EFxActorClass eClass, const std::string& strFx)>;
std::size_t RegisterFxClassTable(const FnRegisterFxClass& fnRegister, FXManager& kManager);
// One registration's marks on a definition.
void MarkFxClass(FX& kFx, std::int32_t iStatus, std::int32_t iMarkerStyle);
} // namespace Thalk
