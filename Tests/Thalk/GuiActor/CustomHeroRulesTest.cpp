#include "Thalk/Game/Actors/Gui/Heroes/CustomHeroRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
namespace Rules = Thalk::CustomHeroRules;
using Anim = Rules::CPaletteAnimation;

// The shown prices of a costume or special-piece choice: offered is free
// whatever it costs, the free flag (owned) of its own part covers it, a part
// of another name is not priced; bad real prices read 0, "%d" clamps.
TEST(CustomHeroPrices, AChoiceShowsFreeOrItsTruncatedPrices)
{
    const float fInf = std::numeric_limits<float>::infinity();
    struct
    {
        const char* szPart;
        bool bOffered;
        float fReal;
        std::uint32_t uiVirtual;
        bool bBodyFree;
        bool bCustoSpeFree;
        const char* szReal;
        const char* szVirtual;
        bool bPriced;
    } CASES[] = {
        {"Body", true, 2.5f, 300, false, false, "FREE", "FREE", true},
        {"Body", false, 2.5f, 300, false, true, "2", "300", true},
        {"Body", false, 2.5f, 300, true, false, "FREE", "FREE", true},
        {"CustoSpe", false, 2.5f, 300, true, false, "2", "300", true},
        {"CustoSpe", false, 2.5f, 300, false, true, "FREE", "FREE", true},
        {"Body", false, 0.0f, 300, false, false, "FREE", "300", true},
        {"Body", false, 0.5f, 0, false, false, "0", "FREE", true},
        {"Body", false, -3.0f, 4000000000u, false, false, "FREE", "4000000000", true},
        {"Body", false, std::nanf(""), 7, false, false, "FREE", "7", true},
        {"Body", false, fInf, 7, false, false, "FREE", "7", true},
        {"Body", false, 3e9f, 7, false, false, "2147483647", "7", true},
        {"Head", false, 2.5f, 300, false, false, "2", "300", false},
    };
    for (const auto& kCase : CASES)
    {
        const Rules::CPartPrice kPrice = Rules::PriceOfChoice(kCase.szPart, kCase.bOffered, kCase.fReal,
                                                              kCase.uiVirtual, kCase.bBodyFree, kCase.bCustoSpeFree);
        EXPECT_EQ(Rules::PartRealText(kPrice, "FREE"), kCase.szReal) << kCase.szPart << " " << kCase.fReal;
        EXPECT_EQ(Rules::PartVirtualText(kPrice, "FREE"), kCase.szVirtual) << kCase.szPart << " " << kCase.fReal;
        EXPECT_EQ(kPrice.m_bPriced, kCase.bPriced) << kCase.szPart;
    }
}

// Next takes a choice its price windows show free, and no other: offered,
// owned, or nothing to pay in both currencies (a bad real price reads 0).
TEST(CustomHeroPrices, AChoiceShownFreeIsOneNextTakes)
{
    struct
    {
        bool bOffered;
        bool bOwned;
        float fReal;
        std::uint32_t uiVirtual;
        bool bFree;
    } CASES[] = {
        {true, false, 2.5f, 300, true}, {false, true, 2.5f, 300, true},         {false, false, 0.0f, 0, true},
        {false, false, -1.0f, 0, true}, {false, false, std::nanf(""), 0, true}, {false, false, 0.0f, 300, false},
        {false, false, 0.5f, 0, false}, {false, false, 2.5f, 300, false},
    };
    for (const auto& kCase : CASES)
    {
        EXPECT_EQ(Rules::IsChoiceFree(kCase.bOffered, kCase.bOwned, kCase.fReal, kCase.uiVirtual), kCase.bFree)
            << kCase.bOffered << kCase.bOwned << " " << kCase.fReal << " " << kCase.uiVirtual;
        // Shown free twice exactly when taken.
        const Rules::CPartPrice kPrice =
            Rules::PriceOfChoice("Body", kCase.bOffered, kCase.fReal, kCase.uiVirtual, kCase.bOwned, false);
        const bool bShownFree =
            Rules::PartRealText(kPrice, "FREE") == "FREE" && Rules::PartVirtualText(kPrice, "FREE") == "FREE";
        EXPECT_EQ(bShownFree, kCase.bFree) << kCase.fReal << " " << kCase.uiVirtual;
    }
}

// A weapon shows FREE only when owned; otherwise its digits, 0 too.
TEST(CustomHeroPrices, AWeaponShowsFreeOnlyWhenOwned)
{
    EXPECT_EQ(Rules::WeaponPriceText(true, 2.5, "FREE"), "FREE");
    EXPECT_EQ(Rules::WeaponPriceText(false, 2.5, "FREE"), "2");
    EXPECT_EQ(Rules::WeaponPriceText(false, 0.0, "FREE"), "0");
    EXPECT_EQ(Rules::WeaponPriceText(false, -1e12, "FREE"), "-2147483648");
}

// Invoice lines: digits, a no-break space, currency, " / ", the virtual
// price unsigned (a total past 32 bits stays whole).
TEST(CustomHeroPrices, InvoiceLinesShowRealCurrencyAndVirtual)
{
    const struct
    {
        double dReal;
        std::uint64_t uiVirtual;
        const char* szLine;
    } CASES[] = {
        {2.5, 300, "2\u00a0VARN / 300"},       {0.0, 0, "0\u00a0VARN / 0"},
        {2.5 + 2.5, 600, "5\u00a0VARN / 600"}, {0.0, 4000000000ull + 4000000000ull, "0\u00a0VARN / 8000000000"},
        {std::nan(""), 1, "0\u00a0VARN / 1"},
    };
    for (const auto& kCase : CASES)
        EXPECT_EQ(Rules::InvoiceLine(kCase.dReal, kCase.uiVirtual, "VARN"), kCase.szLine);
}

// The colour texts: the first corner on the four, and back to a colour; text
// that does not read gives white or none.
TEST(CustomHeroColours, ColourTextsReadAndSpreadTheFirstCorner)
{
    const struct
    {
        const char* szIn;
        const char* szUniform;
    } UNIFORM[] = {
        {"tl:FF80FF00 tr:00000000 bl:00000000 br:00000000", "tl:FF80FF00 tr:FF80FF00 bl:FF80FF00 br:FF80FF00"},
        {"tl:FF80", "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF"},
        {"tl:GG80FF00", "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF"},
        {"", "tl:FFFFFFFF tr:FFFFFFFF bl:FFFFFFFF br:FFFFFFFF"},
    };
    for (const auto& kCase : UNIFORM)
        EXPECT_EQ(Rules::MakeUniformColourProperty(kCase.szIn), kCase.szUniform) << kCase.szIn;
    const auto kColour = Rules::ReadSlotColour("tl:FF80FF00 tr:FF80FF00 bl:FF80FF00 br:FF80FF00");
    ASSERT_TRUE(kColour.has_value());
    EXPECT_NEAR(kColour->m_fRed, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(kColour->m_fGreen, 1.0f);
    EXPECT_FLOAT_EQ(kColour->m_fBlue, 0.0f);
    EXPECT_FLOAT_EQ(kColour->m_fAlpha, 1.0f);
    for (const char* szBad : {"", "tl:", "xx:FF80FF00", "tl:FF80FFZZ"})
        EXPECT_FALSE(Rules::ReadSlotColour(szBad).has_value()) << szBad;
}

Anim OpenedPalette()
{
    Anim kAnim;
    kAnim.SetLayout(0.36f, 0.1f, 0.28f, 0.46f);
    kAnim.Show(true);
    kAnim.Open();
    return kAnim;
}

// The palette at frames of 0, 16 and 500 ms: 0 ms waits (no division by a
// zero bounce time, negative frames count 0), 16 ms fades in by a tenth and
// grows from the centre, 500 ms opens at once and bounces to rest.
TEST(CustomHeroPalette, OpensBouncesAndRestsAtFramesOf0And16And500Ms)
{
    Anim kWait = OpenedPalette();
    for (int iMs : {0, -40, 0})
    {
        EXPECT_TRUE(kWait.Step(iMs));
        EXPECT_EQ(kWait.GetState(), Anim::OPENING);
        EXPECT_FLOAT_EQ(kWait.GetAlpha(), 0.0f);
    }
    kWait.SetState(Anim::BOUNCE);
    EXPECT_FALSE(kWait.Step(0));
    EXPECT_EQ(kWait.GetState(), Anim::BOUNCE);
    EXPECT_TRUE(std::isfinite(kWait.GetBounceOffset()));

    Anim kSmooth = OpenedPalette();
    EXPECT_TRUE(kSmooth.Step(16));
    EXPECT_NEAR(kSmooth.GetAlpha(), 0.096f, 1e-5f);
    EXPECT_NEAR(kSmooth.GetRect().m_fWidth, 0.096f * 0.28f, 1e-5f);
    EXPECT_NEAR(kSmooth.GetRect().m_fX, 0.36f + 0.14f - 0.048f * 0.28f, 1e-5f);
    int iFrames = 1;
    while (kSmooth.GetState() == Anim::OPENING && iFrames < 100)
        kSmooth.Step(16), ++iFrames;
    EXPECT_EQ(iFrames, 11);
    EXPECT_TRUE(kSmooth.IsOpen());
    EXPECT_FLOAT_EQ(kSmooth.GetAlpha(), 1.0f);
    while (kSmooth.GetState() == Anim::BOUNCE && iFrames < 1000)
        kSmooth.Step(16), ++iFrames;
    EXPECT_EQ(kSmooth.GetState(), Anim::IDLE);
    EXPECT_FLOAT_EQ(kSmooth.GetRect().m_fWidth, 0.28f);
    EXPECT_FLOAT_EQ(kSmooth.GetRect().m_fOffsetWidth, 0.0f);

    Anim kSlow = OpenedPalette();
    kSlow.Step(500);
    EXPECT_EQ(kSlow.GetState(), Anim::BOUNCE);
    EXPECT_FLOAT_EQ(kSlow.GetAlpha(), 1.0f);
    // t = 5: sin(10) * 30 / 5 pixels round the layout size, centred.
    kSlow.Step(500);
    EXPECT_NEAR(kSlow.GetBounceOffset(), std::sin(10.0f) * 6.0f, 1e-4f);
    EXPECT_NEAR(kSlow.GetRect().m_fOffsetX, -kSlow.GetBounceOffset() / 2, 1e-5f);
    const std::vector<Anim::EState> vStates = {Anim::BOUNCE, Anim::BOUNCE, Anim::BOUNCE, Anim::IDLE};
    for (Anim::EState eState : vStates)
    {
        kSlow.Step(500);
        EXPECT_EQ(kSlow.GetState(), eState);
    }
}

// Closing during the opening fades from the alpha reached and hides at the
// end; a 500 ms frame closes at once.
TEST(CustomHeroPalette, ClosingFadesFromTheCurrentAlphaAndHides)
{
    Anim kAnim = OpenedPalette();
    kAnim.Step(50);
    kAnim.Step(50);
    ASSERT_NEAR(kAnim.GetAlpha(), 0.6f, 1e-5f);
    kAnim.Close();
    EXPECT_FALSE(kAnim.IsOpen());
    kAnim.Step(50);
    EXPECT_NEAR(kAnim.GetAlpha(), 0.3f, 1e-5f);
    EXPECT_TRUE(kAnim.IsVisible());
    kAnim.Step(50);
    EXPECT_EQ(kAnim.GetState(), Anim::IDLE);
    EXPECT_FALSE(kAnim.IsVisible());

    Anim kSlow = OpenedPalette();
    kSlow.Step(500);
    kSlow.Close();
    kSlow.Step(500);
    EXPECT_EQ(kSlow.GetState(), Anim::IDLE);
    EXPECT_FALSE(kSlow.IsVisible());
}
} // namespace
