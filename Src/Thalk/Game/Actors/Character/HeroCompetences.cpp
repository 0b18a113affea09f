/*
 * Holds a hero's competences by school and the share of them that falls under each specific index.
 * Load reads the schools from the data tree, then ComputeSpecificRatios looks each competence up
 * in the FX manager and stores the shares. It must run after Load, and again if the lists change,
 * because GetSpecificRatio only returns the stored values.
 */
#include "Thalk/Game/Actors/Character/HeroCompetences.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Character/CharacterMarkup.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"

namespace Thalk
{
namespace
{
constexpr const char* const SCHOOL_NAMES[CHeroCompetences::SCHOOL_COUNT] = {"School1", "School2", "School3"};
constexpr const char* COMPETENCE = "Competence";
} // namespace

void CHeroCompetences::Clear()
{
    for (std::vector<CCompetence>& vSchool : m_avSchools)
        vSchool.clear();
    m_afSpecificRatios.fill(0.0f);
}

// Entries are appended, so Clear must come before a reload or the competences would be doubled.
// All three schools must be present, though a school may be empty. On false, what was read before
// the fault stays in the lists.
bool CHeroCompetences::Load(const Sdk::CDataTree* pList)
{
    if (!pList)
        return false;
    for (std::int32_t i = 0; i < SCHOOL_COUNT; ++i)
    {
        const Sdk::CDataTree* pSchool = pList->GetChild(SCHOOL_NAMES[i]);
        if (!pSchool)
        {
            LogDataFault(std::string("School missing : ") + SCHOOL_NAMES[i]);
            SDK_ASSERT_TEXT(false, "false", std::string("School missing : ") + SCHOOL_NAMES[i]);
            return false;
        }
        const int iCount = pSchool->CountChildren(COMPETENCE);
        for (int j = 0; j < iCount; ++j)
        {
            const Sdk::CDataTree* pCompetence = pSchool->GetChild(COMPETENCE, j);
            if (!pCompetence)
            {
                SDK_ASSERT_TEXT(false, "false", "Competence missing ");
                return false;
            }
            CCompetence kCompetence;
            kCompetence.m_iSchool = i;
            kCompetence.m_strName = pCompetence->GetChildString("Name", std::string());
            const Sdk::CDataTree* pEnable = pCompetence->GetChild("Enable");
            const Sdk::CDataTree* pUltimate = pCompetence->GetChild("Ultime");
            // An absent flag counts as false.
            kCompetence.m_bEnabled = pEnable && pEnable->m_Value.ToBool();
            kCompetence.m_bUltimate = pUltimate && pUltimate->m_Value.ToBool();
            m_avSchools[i].push_back(std::move(kCompetence));
        }
    }
    return true;
}

// The index comes from the FX, not from the school that lists the competence. With three
// competences of index 1 and one of index 2, the ratios are 0.75, 0.25 and 0.
void CHeroCompetences::ComputeSpecificRatios(const FXManager& kFxManager)
{
    std::array<std::int32_t, SCHOOL_COUNT> aiCounts{};
    for (const std::vector<CCompetence>& vSchool : m_avSchools)
    {
        for (const CCompetence& kCompetence : vSchool)
        {
            const FX* pFx = kFxManager.GetFx(kCompetence.m_strName);
            if (!pFx)
            {
                SDK_ASSERT_TEXT(false, "false", "Unable to locate the FX");
                // A skipped competence is left out of the total too, so the ratios of the rest
                // still add up to one.
                continue;
            }
            if (pFx->m_iSpecificIndex < 1 || pFx->m_iSpecificIndex > SCHOOL_COUNT)
            {
                SDK_ASSERT_TEXT(false, "false", "Wrong FX SpecificIndex " + pFx->GetName());
                continue;
            }
            ++aiCounts[pFx->m_iSpecificIndex - 1];
        }
    }
    const std::int32_t iTotal = aiCounts[0] + aiCounts[1] + aiCounts[2];
    // With nothing counted the ratios are 0, which avoids dividing by zero.
    for (std::int32_t k = 0; k < SCHOOL_COUNT; ++k)
        m_afSpecificRatios[k] = iTotal > 0 ? static_cast<float>(aiCounts[k]) / static_cast<float>(iTotal) : 0.0f;
}

// Numbers run across the schools, each school starting at its FIRST_NUMBER. The search goes down
// from the last school to the first one that starts at or below iNumber. A number beyond the
// school's loaded entries gives null.
const CCompetence* CHeroCompetences::GetCompetence(std::int32_t iNumber) const
{
    if (iNumber < 0 || iNumber >= NUMBER_COUNT)
        return nullptr;
    std::int32_t iSchool = SCHOOL_COUNT - 1;
    while (iNumber < FIRST_NUMBER[iSchool])
        --iSchool;
    const std::size_t uiPosition = static_cast<std::size_t>(iNumber - FIRST_NUMBER[iSchool]);
    const std::vector<CCompetence>& vSchool = m_avSchools[iSchool];
    return uiPosition < vSchool.size() ? &vSchool[uiPosition] : nullptr;
}

// The returned pointer refers into the school's vector, so a later Load or Clear can invalidate
// it.
const CCompetence* CHeroCompetences::Find(const std::string& strFxName) const
{
    for (const std::vector<CCompetence>& vSchool : m_avSchools)
    {
        for (const CCompetence& kCompetence : vSchool)
        {
            if (kCompetence.m_strName == strFxName)
                return &kCompetence;
        }
    }
    return nullptr;
}

// iIndex counts from 1, like the FX's specific index; outside 1 to 3 the ratio is 0.
float CHeroCompetences::GetSpecificRatio(std::int32_t iIndex) const
{
    return iIndex >= 1 && iIndex <= SCHOOL_COUNT ? m_afSpecificRatios[iIndex - 1] : 0.0f;
}
} // namespace Thalk
