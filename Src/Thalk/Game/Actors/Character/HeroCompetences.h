#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
}

namespace Thalk
{
class FX;
class FXManager;

// One competence of a hero's data file: the FX it names and its school.
struct CCompetence
{
    std::int32_t m_iSchool = 0;
    std::string m_strName;
    bool m_bEnabled = false;
    bool m_bUltimate = false;

    // The level points the competence costs: an ultimate takes two.
    std::int32_t GetCost() const { return m_bUltimate ? 2 : 1; }
};

// A hero's competences, three schools of them, as its data file's
// "CompetenceList" gives them, and the shares of the "SpecificIndex" values
// of their FX.
class CHeroCompetences
{
public:
    static constexpr std::int32_t SCHOOL_COUNT = 3;
    // The spell shop numbers school 0 from 0, school 1 from 5 and school 2 from 9.
    static constexpr std::int32_t FIRST_NUMBER[SCHOOL_COUNT] = {0, 5, 9};
    static constexpr std::int32_t NUMBER_COUNT = 13;

    // Reads "School1" to "School3" of the list; a missing school or
    // competence asserts and ends the read with false (what was read stays).
    bool Load(const Sdk::CDataTree* pList);
    // The ratios from the FX manager's definitions: an unknown name and a
    // "SpecificIndex" other than 1 to 3 are reported and not counted.
    void ComputeSpecificRatios(const FXManager& kFxManager);
    void Clear();

    // By the spell shop's number; null for a number or position not held.
    const CCompetence* GetCompetence(std::int32_t iNumber) const;
    const std::vector<CCompetence>& GetSchool(std::int32_t iSchool) const { return m_avSchools[iSchool]; }
    // The competence that names the FX, first school first; null when none does.
    const CCompetence* Find(const std::string& strFxName) const;
    bool Names(const std::string& strFxName) const { return Find(strFxName) != nullptr; }
    // The share of SpecificIndex 1, 2 or 3 among the counted competences; 0
    // for another index or when none was counted.
    float GetSpecificRatio(std::int32_t iIndex) const;

private:
    std::array<std::vector<CCompetence>, SCHOOL_COUNT> m_avSchools;
    std::array<float, SCHOOL_COUNT> m_afSpecificRatios{};
};
} // namespace Thalk
