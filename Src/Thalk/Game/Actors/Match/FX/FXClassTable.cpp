/*
 * Decides which actor class plays each named FX and marks the FX with a preload status, colour and
 * marker style. RegisterFxClassTable walks the built-in table first and then the classes named by
 * the FX data, passing each accepted pair to the caller's callback and marking the definition held
 * by the manager. The table has priority: a name it lists cannot be given another class by the
 * data. The remaining functions turn class and status values into texts, or a class name back into
 * its value, using arrays indexed directly by those values.
 */
#include "Thalk/Game/Actors/Match/FX/FXClassTable.h"

#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

#include <set>

namespace Thalk
{
namespace
{
using C = EFxActorClass;
// Short names for the status and style columns, so that a row of the table fits on one line.
constexpr std::int32_t OK = FX_CLASS_OK;
constexpr std::int32_t TEST = FX_CLASS_TEST;
// For rows without a marker style of their own. The data's own FX get the same default when they
// are registered.
constexpr std::int32_t STYLE = DEFAULT_MARKER_STYLE;

// Four entries carry the names of two Vegas monsters: the mini-boss "Elvis"
// and the "Croupier".
const std::vector<CFxClassEntry> TABLE = {
    {"Magicien_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Engineer_Projectil", C::TargetProjectil, TEST, STYLE},
    {"FXProjectilCow", C::TargetProjectil, TEST, STYLE},
    {"Fourchette", C::TargetProjectil, TEST, STYLE},
    {"Hachoir", C::TargetProjectil, TEST, STYLE},
    {"MagicDust", C::TargetProjectil, TEST, STYLE},
    {"MonsterFrostArrow", C::TargetProjectil, TEST, STYLE},
    {"MonsterFireArrow", C::TargetProjectil, TEST, STYLE},
    {"MonsterFireBall", C::TargetProjectil, TEST, STYLE},
    {"MonsterCompoteBall", C::TargetProjectil, TEST, STYLE},
    {"MonsterCompoteArrow", C::TargetProjectil, TEST, STYLE},
    {"MonsterBoss_FireArrow", C::TargetProjectil, TEST, STYLE},
    {"Mummy_Stun", C::TargetProjectil, TEST, STYLE},
    {"Confiotte_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Follower_Range_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Follower_Wizard_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Pyramid_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Gunter_Range_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Gunter_Wizard_Projectil", C::TargetProjectil, TEST, STYLE},
    {"GrandMa_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Pirate_Range_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Pirate_Wizard_Projectil", C::TargetProjectil, TEST, STYLE},
    {"RastaMan_Projectil", C::TargetProjectil, TEST, STYLE},
    {"Elvis_Slow", C::TargetProjectil, TEST, STYLE},
    {"Lancer_de_Couteau", C::TargetProjectil, OK, STYLE},
    {"Halte", C::TargetProjectil, OK, STYLE},
    {"LimitationDeVitesse", C::TargetProjectil, OK, STYLE},
    {"MagicStar", C::TargetProjectil, OK, STYLE},
    {"Blessure", C::TargetProjectil, OK, STYLE},
    {"PifPaf", C::TargetProjectil, OK, STYLE},
    {"MaledictionduSang", C::TargetProjectil, OK, STYLE},
    {"Rock_Ball", C::ForwardProjectil, TEST, STYLE},
    {"BlindBat", C::ForwardProjectil, TEST, STYLE},
    {"Caisse_Cold", C::InstantZone, TEST, STYLE},
    {"Caisse_Fire", C::InstantZone, TEST, STYLE},
    {"Caisse_Boost", C::InstantZone, TEST, STYLE},
    {"Caisse_Alt", C::InstantZone, TEST, STYLE},
    {"Caisse_ManaHealing", C::InstantZone, TEST, STYLE},
    {"Item_SlowTrap", C::InstantZone, TEST, STYLE},
    {"Item_StunTrap", C::InstantZone, TEST, STYLE},
    {"Item_DegatsTrap", C::InstantZone, TEST, STYLE},
    {"Item_Trap_Skill_Stun_Classic", C::InstantZone, TEST, STYLE},
    {"Item_Trap_Skill_Damage_Classic", C::InstantZone, TEST, STYLE},
    {"Item_Trap_Skill_Slow_Classic", C::InstantZone, TEST, STYLE},
    {"Item_Trap_Skill_Stun_Deluxe", C::InstantZone, TEST, STYLE},
    {"Item_Trap_Skill_Damage_Deluxe", C::InstantZone, TEST, STYLE},
    {"Item_Trap_Skill_Slow_Deluxe", C::InstantZone, TEST, STYLE},
    {"Franky_Stun", C::InstantZone, TEST, STYLE},
    {"Pharaon_Fear", C::InstantZone, TEST, STYLE},
    {"MaitreYang_360", C::InstantZone, TEST, STYLE},
    {"MaitreYang_Haches", C::InstantZone, TEST, STYLE},
    {"Peroquet_VaguedeFeu", C::InstantZone, TEST, STYLE},
    {"Pharaon_Heal", C::InstantZone, TEST, STYLE},
    {"Parot_SouffledeFeu", C::InstantZone, TEST, STYLE},
    {"Parot_Heal", C::InstantZone, TEST, STYLE},
    {"Elvis_360", C::InstantZone, TEST, STYLE},
    {"Sautdansletas_Result", C::InstantZone, TEST, STYLE},
    {"FortAlamo", C::InstantZone, OK, STYLE},
    {"InspirationGenereuse", C::InstantZone, OK, STYLE},
    {"Eclat_De_Rires", C::InstantZone, OK, STYLE},
    {"360DeMammouth", C::InstantZone, OK, STYLE},
    {"Item_PotionHealClassic", C::Proba, OK, STYLE},
    {"Item_PotionManaClassic", C::Proba, OK, STYLE},
    {"Item_PotionHeal_Weak_Classic", C::Proba, OK, STYLE},
    {"Item_PotionMana_Weak_Classic", C::Proba, OK, 0},
    {"ChirurgieAveugle", C::Proba, OK, STYLE},
    {"Item_PotionHealClassic_Effect", C::InstantResult, OK, 0},
    {"Item_PotionHealClassic_NoEffect", C::InstantResult, OK, 0},
    {"Item_PotionManaClassic_Effect", C::InstantResult, OK, 0},
    {"Item_PotionManaClassic_NoEffect", C::InstantResult, OK, 0},
    {"Item_PotionHeal_Weak_Classic_Effect", C::InstantResult, OK, 0},
    {"Item_PotionHeal_Weak_Classic_NoEffect", C::InstantResult, OK, 0},
    {"Item_PotionMana_Weak_Classic_Effect", C::InstantResult, OK, 0},
    {"Item_PotionMana_Weak_Classic_NoEffect", C::InstantResult, OK, 0},
    {"Item_Potion_Mana_Classic", C::InstantResult, OK, 0},
    {"Item_Potion_Heal_Classic", C::InstantResult, OK, 0},
    {"Item_PotionHealDeLuxe", C::InstantResult, OK, 1},
    {"Item_PotionManaDeLuxe", C::InstantResult, OK, 1},
    {"Item_PotionHeal_Weak_DeLuxe", C::InstantResult, OK, 1},
    {"Item_PotionMana_Weak_DeLuxe", C::InstantResult, OK, 1},
    {"Item_Potion_Mana_DeLuxe", C::InstantResult, OK, 1},
    {"Item_Potion_Heal_DeLuxe", C::InstantResult, OK, 1},
    {"Item_Elixir_Mana_01", C::InstantResult, OK, 2},
    {"Item_Elixir_Mana_02", C::InstantResult, OK, 2},
    {"Item_Elixir_DegatsStrong", C::InstantResult, OK, 2},
    {"Item_Elixir_DegatsWeak", C::InstantResult, OK, 2},
    {"Item_Elixir_Vie_01", C::InstantResult, OK, 2},
    {"Item_Elixir_Vie_02", C::InstantResult, OK, 2},
    {"Item_Elixir_Degats_Classic", C::InstantResult, OK, 2},
    {"Item_Elixir_Vie_Classic", C::InstantResult, OK, 2},
    {"Item_Elixir_Mana_Classic", C::InstantResult, OK, 2},
    {"Item_Elixir_Degats_DeLuxe", C::InstantResult, OK, 3},
    {"Item_Elixir_Vie_DeLuxe", C::InstantResult, OK, 3},
    {"Item_Elixir_Mana_DeLuxe", C::InstantResult, OK, 3},
    {"MonsterBoss_Heal", C::InstantResult, TEST, STYLE},
    {"ChirurgieAveugle_1", C::InstantResult, TEST, STYLE},
    {"ChirurgieAveugle_2", C::InstantResult, TEST, STYLE},
    {"Thief_Passif", C::InstantResult, OK, STYLE},
    {"FrappeDeMule", C::InstantResult, OK, STYLE},
    {"Fourberie", C::InstantResult, OK, STYLE},
    {"ChuteDetoile", C::InstantResult, OK, STYLE},
    {"JmeDonneLeSpeed", C::InstantResult, OK, STYLE},
    {"Wizard_Passif", C::InstantResult, OK, STYLE},
    {"FrappeMoinsVitePetit", C::InstantResult, OK, STYLE},
    {"HOPunRemontant", C::InstantResult, OK, STYLE},
    {"TemperatureIdeale", C::InstantResult, OK, STYLE},
    {"DonDeRegeneration", C::InstantResult, OK, STYLE},
    {"ChaudDevant", C::InstantResult, OK, STYLE},
    {"CoupDeBoule", C::InstantResult, OK, STYLE},
    {"CRAC", C::InstantResult, OK, STYLE},
    {"Executioner_Passif", C::InstantResult, OK, STYLE},
    {"Fissure", C::InstantResult, OK, STYLE},
    {"Enviepressante", C::InstantResult, OK, STYLE},
    {"Tuasbongout", C::InstantResult, OK, STYLE},
    {"RetourdeBaton", C::InstantResult, OK, STYLE},
    {"MoiSoignerNous", C::InstantResult, OK, STYLE},
    {"Item_MineSlow", C::Mine, TEST, STYLE},
    {"Item_StunTrap_Skill", C::Mine, TEST, STYLE},
    {"Item_DegatsTrap_Skill", C::Mine, TEST, STYLE},
    {"Item_Trap_Stun_Classic", C::Mine, TEST, STYLE},
    {"Item_Trap_Damage_Classic", C::Mine, TEST, STYLE},
    {"Item_Trap_Slow_Classic", C::Mine, TEST, STYLE},
    {"Item_Trap_Stun_Deluxe", C::Mine, TEST, STYLE},
    {"Item_Trap_Damage_Deluxe", C::Mine, TEST, STYLE},
    {"Item_Trap_Slow_Deluxe", C::Mine, TEST, STYLE},
    {"MonsterBoss_FireZone", C::ContinueZone, TEST, STYLE},
    {"Mummy_Pet", C::ContinueZone, TEST, STYLE},
    {"Croupier_Smoke", C::ContinueZone, TEST, STYLE},
    {"BrouillardEpais", C::ContinueZone, OK, STYLE},
    {"VosPapiers", C::ContinueZone, OK, STYLE},
    {"Pharaon_Summon", C::Summon, TEST, STYLE},
    {"Summon_Dracula", C::Summon, TEST, STYLE},
    {"Summon_Egypte", C::Summon, TEST, STYLE},
    {"Summon_Pirates", C::Summon, TEST, STYLE},
    {"Summon_Vegas", C::Summon, TEST, STYLE},
    {"Pyramide_Drain", C::Link, TEST, STYLE},
    {"DefenseurCentral", C::Link, OK, STYLE},
    {"Drain_Infernal", C::Link, OK, STYLE},
    {"Croupier_TaMere", C::TaMereElleadelaBarbe, OK, STYLE},
    {"TaMereElleadelaBarbe", C::TaMereElleadelaBarbe, OK, STYLE},
    {"LachementFier", C::Passive, OK, STYLE},
    {"CommeUnRock", C::Passive, OK, STYLE},
    {"PrecisPointuAffute", C::Passive, OK, STYLE},
    {"HopCpourmoi", C::Steal, OK, STYLE},
    {"Jsuisplusla_Jsuisla", C::Jsuisplusla_Jsuisla, OK, STYLE},
    {"Cercledefeu", C::CrossZone, OK, STYLE},
    {"Sautdansletas", C::Sautdansletas, OK, STYLE},
    {"Teleport", C::Teleport, TEST, STYLE},
};

// Indexed by EFxActorClass, so the order must follow the enumerators exactly. Each name needs its
// "::", since ParseFxActorClass compares what comes after it. The last name has no FX prefix, so
// the data must write "Teleport" and not "FXTeleport".
constexpr const char* CLASS_NAMES[] = {
    "Thalk::FXTargetProjectil",
    "Thalk::FXForwardProjectil",
    "Thalk::FXInstantZone",
    "Thalk::FXProba",
    "Thalk::FXInstantResult",
    "Thalk::FXMine",
    "Thalk::FXContinueZone",
    "Thalk::FXSummon",
    "Thalk::FXLink",
    "Thalk::FXTaMereElleadelaBarbe",
    "Thalk::FXPassive",
    "Thalk::FXSteal",
    "Thalk::FXJsuisplusla_Jsuisla",
    "Thalk::FXCrossZone",
    "Thalk::FXSautdansletas",
    "Thalk::Teleport",
};
// Stops the build when a class is added without its name, or the reverse. It compares counts only:
// two names in the wrong order would pass and give FX the wrong class.
static_assert(sizeof(CLASS_NAMES) / sizeof(CLASS_NAMES[0]) == static_cast<std::size_t>(EFxActorClass::Count));

// Both status arrays are indexed by the status value itself, so FX_CLASS_OK has to be 0 and
// FX_CLASS_BROKEN 2. A new status needs an entry in each array as well as a wider range in
// IsStatus.
constexpr const char* STATUS_TEXTS[] = {"OK", "TEST", "BROKEN"};
constexpr const char* STATUS_COLOURS[] = {"tl:FF00FF00 tr:FF00FF00 bl:FF00FF00 br:FF00FF00",
                                          "tl:FFFFFF00 tr:FFFFFF00 bl:FFFFFF00 br:FFFFFF00",
                                          "tl:FFFF0000 tr:FFFF0000 bl:FFFF0000 br:FFFF0000"};

// The bounds check for both status arrays; a value outside them must not reach the indexing.
bool IsStatus(std::int32_t iStatus)
{
    return iStatus >= FX_CLASS_OK && iStatus <= FX_CLASS_BROKEN;
}
} // namespace

// The reference stays valid while the program runs, so callers need no copy. The vector is built
// during static initialisation, so another file's static initialiser must not count on it being
// filled yet.
const std::vector<CFxClassEntry>& GetFxClassTable()
{
    return TABLE;
}

const char* GetFxActorClassName(EFxActorClass eClass)
{
    // As an unsigned index, a negative value would become a huge one, so the single comparison
    // below covers both ends. Count itself also gives the empty string.
    const auto uiIndex = static_cast<std::size_t>(eClass);
    return uiIndex < static_cast<std::size_t>(EFxActorClass::Count) ? CLASS_NAMES[uiIndex] : "";
}

// Never returns null: an unknown status gives an empty string. The text is static, so the caller
// neither frees it nor has to copy it to keep it.
const char* GetFxClassStatusText(std::int32_t iStatus)
{
    return IsStatus(iStatus) ? STATUS_TEXTS[iStatus] : "";
}

// Follows the same rule as the status text, so an unknown status yields an empty text and an empty
// colour together.
const char* GetFxClassStatusColour(std::int32_t iStatus)
{
    return IsStatus(iStatus) ? STATUS_COLOURS[iStatus] : "";
}

// Overwrites all three preload marks at once, so the last call for an FX stands. An unknown status
// clears the text and the colour, while the marker style is stored unchecked.
void MarkFxClass(FX& kFx, std::int32_t iStatus, std::int32_t iMarkerStyle)
{
    kFx.m_iMarkerStyle = iMarkerStyle;
    kFx.m_strPreloadStatus = GetFxClassStatusText(iStatus);
    kFx.m_strPreloadColour = GetFxClassStatusColour(iStatus);
}

// Finds the class by a linear search for an exact, case-sensitive match. eClass is written only on
// success, so the caller's value survives a failure. An empty name matches nothing.
bool ParseFxActorClass(const std::string& strName, EFxActorClass& eClass)
{
    for (std::size_t i = 0; i < static_cast<std::size_t>(EFxActorClass::Count); ++i)
    {
        // "Thalk::FXMine" is named "FXMine".
        const std::string strFull = CLASS_NAMES[i];
        // For "Thalk::FXMine" the "::" is at position 5, so the comparison runs from position 7 to
        // the end and "FXMine" matches in full. A prefix such as "FXMin" fails, and so does the
        // name with its "Thalk::" in front.
        if (strFull.compare(strFull.find("::") + 2, std::string::npos, strName) == 0)
        {
            // The cast relies on the names being in enumerator order: "FXMine" is found at index 5
            // and becomes the enumerator of value 5.
            eClass = static_cast<EFxActorClass>(i);
            return true;
        }
    }
    return false;
}

// Returns how many pairs the callback accepted, from the table and the data together. Without a
// callback nothing is counted, but the definitions are still marked. The manager should hold its
// FX before this runs, because a name it does not find is not marked.
std::size_t RegisterFxClassTable(const FnRegisterFxClass& fnRegister, FXManager& kManager)
{
    std::size_t uiRegistered = 0;
    // The names already spoken for. It begins with the table's and then grows with each accepted
    // FX of the data.
    std::set<std::string> setTable;
    for (const CFxClassEntry& kEntry : TABLE)
    {
        // The name is reserved even if the callback refuses it or the manager has no such FX, so
        // the data cannot take it over. Repeats within the table are not caught: a name listed
        // twice would be offered to the callback twice, and the marks of the later row would
        // stand.
        setTable.insert(kEntry.m_szFx);
        if (fnRegister && fnRegister(kEntry.m_eClass, kEntry.m_szFx))
            ++uiRegistered;
        // Independent of the registration above: an FX the callback refused is still marked, and
        // one the manager does not have can still be registered.
        if (FX* pFx = kManager.GetMutableFx(kEntry.m_szFx))
            MarkFxClass(*pFx, kEntry.m_iStatus, kEntry.m_iMarkerStyle);
    }
    // The data's own FX: a name of the table keeps the table's class, a
    // name given twice its first class.
    for (const auto& [strFx, strClass] : kManager.GetOwnFxClasses())
    {
        // Only a starting value; when parsing fails the entry is refused before eClass is read.
        EFxActorClass eClass = EFxActorClass::Count;
        // Parsing comes first, and the name is inserted only if it succeeds, so an entry with an
        // unknown class does not reserve its FX name. If "A" came with "FXNope" and then with
        // "FXMine", the first would be refused and the second registered; with two valid classes,
        // the second would be refused because insert finds the name present.
        if (!ParseFxActorClass(strClass, eClass) || !setTable.insert(strFx).second)
        {
            // The same message covers an unknown class and a name already taken. A refused entry
            // is skipped without stopping the rest.
            Sdk::CLog::Printf(GetFxLog(), "FX class '%s' of '%s' refused", strClass.c_str(), strFx.c_str());
            continue;
        }
        // The name stays in the set even when the callback refuses the pair, so a later entry of
        // the same name is not tried.
        if (fnRegister && fnRegister(eClass, strFx))
            ++uiRegistered;
        // The data gives a class but neither status nor style here, so each of its own FX is
        // marked as TEST with the default style.
        if (FX* pFx = kManager.GetMutableFx(strFx))
            MarkFxClass(*pFx, FX_CLASS_TEST, DEFAULT_MARKER_STYLE);
    }
    return uiRegistered;
}
} // namespace Thalk
