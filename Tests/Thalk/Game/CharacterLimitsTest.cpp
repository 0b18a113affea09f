/*
 * Loads attribute limits from XML, once from the shipped file and otherwise from documents written
 * to a temporary folder, and checks the minimum, the maximum and the clamping they give.
 * LimitsText builds those documents from KEYS, so a test chooses the bounds and can drop the last
 * one. A failed load is checked for what it leaves behind as well as for its result.
 */
#include "Thalk/Game/Actors/Match/CharacterLimits.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace
{
using Thalk::CCharacterLimits;
using Thalk::ECharacterAttribute;

TEST(CharacterLimits, TheShippedFileBoundsEveryAttribute)
{
    CCharacterLimits kLimits;
    // Asserted, because after a failed load the checks below would only read bounds that were
    // never set.
    ASSERT_TRUE(kLimits.Load(nullptr, SKARVEL_PROJECT_DIR "/Data/3d/Skin/CharacterLimit.xml"));
    EXPECT_EQ(kLimits.GetMax(ECharacterAttribute::VD), 7.0f) << "the fast run stays within the limits";
    for (int i = 0; i < static_cast<int>(ECharacterAttribute::Count); ++i)
    {
        const auto e = static_cast<ECharacterAttribute>(i);
        EXPECT_LT(kLimits.GetMin(e), kLimits.GetMax(e)) << i;
    }
}

// ManaDamage has to stay last: the missing-key test drops its Max and expects the bounds before it
// to have been read already.
const char* const KEYS[] = {"RegenV",
                            "RegenM",
                            "VRegenV",
                            "VRegenM",
                            "VD",
                            "VA",
                            "DgMin",
                            "DgMax",
                            "Ar",
                            "Re",
                            "Critique",
                            "Fumble",
                            "LifeStealFromLife",
                            "ManaStealFromMana",
                            "ManaStealFromLife",
                            "LifeStealFromMana",
                            "ManaDamage"};

// A limits document with every key bounded to [fMin, fMax], its very last
// key ("ManaDamageMax") left out when asked.
std::string LimitsText(float fMin, float fMax, bool bLastMissing)
{
    std::ostringstream kText;
    kText << "<CharacterLimit>";
    for (const char* szName : KEYS)
    {
        kText << "<" << szName << "Min>" << fMin << "</" << szName << "Min>";
        if (!bLastMissing || std::string(szName) != "ManaDamage")
            kText << "<" << szName << "Max>" << fMax << "</" << szName << "Max>";
    }
    kText << "</CharacterLimit>";
    return kText.str();
}

TEST(CharacterLimits, AMissingKeyKeepsWhatWasReadBeforeIt)
{
    const ::Test::CTempDir kDir;
    CCharacterLimits kLimits;
    EXPECT_FALSE(kLimits.Load(nullptr, kDir.WriteFile("CharacterLimit.xml", LimitsText(1, 9, true)).string()));
    EXPECT_EQ(kLimits.GetMax(ECharacterAttribute::LifeStealFromMana), 9.0f);
    EXPECT_EQ(kLimits.GetMin(ECharacterAttribute::ManaDamage), 1.0f);
    // Only the absent maximum stays at 0, even though that is below the minimum of 1 just read.
    EXPECT_EQ(kLimits.GetMax(ECharacterAttribute::ManaDamage), 0.0f);

    CCharacterLimits kUnread;
    EXPECT_FALSE(kUnread.Load(nullptr, (kDir / "None.xml").string()));
    EXPECT_EQ(kUnread.Clamp(ECharacterAttribute::VD, 2.5f), 0.0f) << "unloaded limits bound everything to 0";
}

TEST(CharacterLimits, ClampKeepsValuesWithinTheBounds)
{
    const ::Test::CTempDir kDir;
    CCharacterLimits kLimits;
    ASSERT_TRUE(kLimits.Load(nullptr, kDir.WriteFile("Limits.xml", LimitsText(0.5f, 7, false)).string()));
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    // Values inside pass unchanged, 9 comes down to 7 and 0 goes up to 0.5. The infinities go to
    // the bound on their side, and NaN, which compares false with any number, must come out as the
    // minimum.
    for (auto [fIn, fOut] :
         {std::pair{2.5f, 2.5f}, {9.0f, 7.0f}, {0.0f, 0.5f}, {fNaN, 0.5f}, {fInf, 7.0f}, {-fInf, 0.5f}})
        EXPECT_EQ(kLimits.Clamp(ECharacterAttribute::VD, fIn), fOut) << fIn;
}
} // namespace
