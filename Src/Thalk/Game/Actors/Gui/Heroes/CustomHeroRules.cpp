/*
 * Turns prices of hero parts and weapons into display text, reads and writes colour property
 * strings, and animates a palette that opens, bounces and closes. PriceOfChoice fills a
 * CPartPrice, which PartRealText and PartVirtualText then turn into text, with real amounts cut to
 * whole numbers by WholePrice. The palette is a state machine advanced by Step with the elapsed
 * milliseconds. Its rectangles derive from the layout given to SetLayout, so that call has to come
 * before Show or Step.
 */
#include "Thalk/Game/Actors/Gui/Heroes/CustomHeroRules.h"

#include <cmath>
#include <limits>

namespace Thalk::CustomHeroRules
{
std::int32_t WholePrice(double dPrice)
{
    // NaN would fail both range tests below and reach the cast, where the result is undefined.
    if (!std::isfinite(dPrice))
        return 0;
    // A double holds both int32 limits exactly, so the comparisons are exact and the cast only
    // sees values that fit.
    constexpr double MIN = std::numeric_limits<std::int32_t>::min();
    constexpr double MAX = std::numeric_limits<std::int32_t>::max();
    if (dPrice <= MIN)
        return std::numeric_limits<std::int32_t>::min();
    if (dPrice >= MAX)
        return std::numeric_limits<std::int32_t>::max();
    // Cuts toward zero: 4.99 gives 4 and -4.99 gives -4.
    return static_cast<std::int32_t>(std::trunc(dPrice));
}

float ReadRealPrice(float fPrice)
{
    return std::isfinite(fPrice) && fPrice > 0.0f ? fPrice : 0.0f;
}

CPartPrice PriceOfChoice(const std::string& strPart, bool bOffered, float fReal, std::uint32_t uiVirtual,
                         bool bBodyFree, bool bCustoSpeFree)
{
    CPartPrice kPrice;
    kPrice.m_bPriced = strPart == "Body" || strPart == "CustoSpe";
    kPrice.m_bOffered = bOffered;
    if (bOffered)
        return kPrice;
    // An offered or free part keeps the price fields as CPartPrice initialises them.
    const bool bFree = (strPart == "Body" && bBodyFree) || (strPart == "CustoSpe" && bCustoSpeFree);
    if (!bFree)
    {
        kPrice.m_fReal = ReadRealPrice(fReal);
        kPrice.m_uiVirtual = uiVirtual;
    }
    return kPrice;
}

bool IsChoiceFree(bool bOffered, bool bOwned, float fReal, std::uint32_t uiVirtual)
{
    // The exact comparison with zero works because ReadRealPrice maps negative and non-finite
    // prices to exactly 0.0f.
    return bOffered || bOwned || (ReadRealPrice(fReal) == 0.0f && uiVirtual == 0);
}

std::string PartRealText(const CPartPrice& kPrice, const std::string& strFree)
{
    if (kPrice.m_bOffered || kPrice.m_fReal == 0.0f)
        return strFree;
    return std::to_string(WholePrice(kPrice.m_fReal));
}

std::string PartVirtualText(const CPartPrice& kPrice, const std::string& strFree)
{
    if (kPrice.m_bOffered || kPrice.m_uiVirtual == 0)
        return strFree;
    return std::to_string(kPrice.m_uiVirtual);
}

std::string WeaponPriceText(bool bOwned, double dPrice, const std::string& strFree)
{
    return bOwned ? strFree : std::to_string(WholePrice(dPrice));
}

std::string InvoiceLine(double dReal, std::uint64_t uiVirtual, const std::string& strCurrency)
{
    // A no-break space: the amount and its currency read apart and never part at a wrap.
    return std::to_string(WholePrice(dReal)) + "\u00a0" + strCurrency + " / " + std::to_string(uiVirtual);
}

namespace
{
bool IsHexText(const std::string& strText)
{
    // An empty text passes, so callers check the length themselves.
    for (char c : strText)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}
} // namespace

std::string MakeUniformColourProperty(const std::string& strColours)
{
    // Skips the three characters of "tl:" and takes the eight digits after them, hence the minimum
    // of 11. "tl:FF102030" gives "FF102030", which is then repeated for all four corners.
    std::string strValue = strColours.size() >= 11 ? strColours.substr(3, 8) : std::string();
    if (strValue.size() != 8 || !IsHexText(strValue))
        strValue = "FFFFFFFF";
    return "tl:" + strValue + " tr:" + strValue + " bl:" + strValue + " br:" + strValue;
}

std::optional<GuiCustom::CCustomColour> ReadSlotColour(const std::string& strColours)
{
    // The length test comes first because substr throws when its start lies past the end. The
    // digit test keeps stoul from throwing below.
    if (strColours.size() < 11 || strColours.compare(0, 3, "tl:") != 0 || !IsHexText(strColours.substr(3, 8)))
        return std::nullopt;
    // Reads the digit pair number uiAt after the prefix, in the order alpha, red, green, blue.
    // "80" is 128, so about 0.502.
    const auto byte = [&](std::size_t uiAt)
    { return static_cast<float>(std::stoul(strColours.substr(3 + uiAt * 2, 2), nullptr, 16)) / 255.0f; };
    GuiCustom::CCustomColour kColour;
    kColour.m_fAlpha = byte(0);
    kColour.m_fRed = byte(1);
    kColour.m_fGreen = byte(2);
    kColour.m_fBlue = byte(3);
    return kColour;
}

void CPaletteAnimation::SetLayout(float fX, float fY, float fWidth, float fHeight)
{
    m_kLayout = CPaletteRect{fX, fY, fWidth, fHeight};
}

// Resets to a transparent palette at the layout's centre, whether showing or hiding. The state is
// left alone.
void CPaletteAnimation::Show(bool bVisible)
{
    m_fBounceTime = 0.0f;
    m_fAlpha = 0.0f;
    m_bVisible = bVisible;
    // A layout at 100, 50 sized 200 by 100 gives the point 200, 100.
    m_kRect = CPaletteRect{m_kLayout.m_fX + m_kLayout.m_fWidth * 0.5f, m_kLayout.m_fY + m_kLayout.m_fHeight * 0.5f};
}

void CPaletteAnimation::RestoreFull()
{
    m_fBounceTime = 0.0f;
    m_fAlpha = 1.0f;
    m_kRect = m_kLayout;
}

// Alpha and rectangle stay as they are, so closing goes on from the current size. Clearing m_bOpen
// matters too: while it is set, OPENING jumps straight to the full palette.
void CPaletteAnimation::Close()
{
    m_eState = CLOSING;
    m_bOpen = false;
}

// Returns true for steps taken in OPENING or CLOSING, including the one that ends them, and false
// in BOUNCE and IDLE.
bool CPaletteAnimation::Step(std::int32_t iMs)
{
    const float fSeconds = static_cast<float>(iMs > 0 ? iMs : 0) * 0.001f;
    // A full fade takes a sixth of a second; a 16 ms step changes alpha by 0.096.
    const float fFade = 6.0f * fSeconds;
    const float fWidth = m_kLayout.m_fWidth;
    const float fHeight = m_kLayout.m_fHeight;
    switch (m_eState)
    {
    case OPENING:
        // Testing before adding keeps alpha from passing 1. With 16 ms steps alpha reaches 0.96
        // after ten, and the eleventh snaps to the full layout.
        if (m_fAlpha > 1.0f - fFade || m_bOpen)
        {
            m_eState = BOUNCE;
            m_bOpen = true;
            RestoreFull();
            return true;
        }
        m_fAlpha += fFade;
        // The corner moves by half of the growth, so the centre stays in place.
        m_kRect = CPaletteRect{m_kRect.m_fX - fFade * fWidth / 2, m_kRect.m_fY - fFade * fHeight / 2,
                               m_kRect.m_fWidth + fFade * fWidth, m_kRect.m_fHeight + fFade * fHeight};
        return true;
    case BOUNCE:
    {
        const float fTime = m_fBounceTime + 10.0f * fSeconds;
        // No time yet: sin(0) / 0 would not read; the bounce waits.
        if (fTime <= 0.0f)
            return false;
        m_fBounceTime = fTime;
        // The swing starts near 60 and shrinks as time grows: at 0.16 it is about 59. From a time
        // of 30, three seconds in, it cannot exceed 1, so the bounce ends by then, or sooner when
        // a step lands near a zero of the sine.
        m_fBounceOffset = std::sin(2.0f * fTime) * 30.0f / fTime;
        if (m_fBounceOffset >= -1.0f && m_fBounceOffset <= 1.0f)
        {
            m_eState = IDLE;
            RestoreFull();
            return false;
        }
        const float fOffset = m_fBounceOffset;
        // The layout part stays fixed and the swing goes into the last four values, with half of
        // it taken off the position to keep the palette centred.
        m_kRect =
            CPaletteRect{m_kLayout.m_fX, m_kLayout.m_fY, fWidth, fHeight, -fOffset / 2, -fOffset / 2, fOffset, fOffset};
        return false;
    }
    case CLOSING:
        // Ends before the subtraction could bring alpha to zero or below.
        if (m_fAlpha <= fFade)
        {
            m_eState = IDLE;
            Show(false);
            return true;
        }
        m_fAlpha -= fFade;
        m_kRect = CPaletteRect{m_kRect.m_fX + fFade * fWidth / 2, m_kRect.m_fY + fFade * fHeight / 2,
                               m_kRect.m_fWidth - fFade * fWidth, m_kRect.m_fHeight - fFade * fHeight};
        return true;
    case IDLE:
        return false;
    }
    return true;
}
} // namespace Thalk::CustomHeroRules
