#pragma once

#include "Thalk/Gui/GuiCustom.h"

#include <cstdint>
#include <optional>
#include <string>

// The custom-hero screen's rules apart from its windows: the prices of a
// choice, the invoice's lines, the colour texts of the buttons and palette
// slots, and the palette's opening, bounce and closing.
namespace Thalk::CustomHeroRules
{
// "%d" of a price: truncated toward zero and clamped to int32; non-finite
// reads 0.
std::int32_t WholePrice(double dPrice);
// A real price as the catalogue gives it: negative or non-finite reads 0.
float ReadRealPrice(float fPrice);

// What a costume or special-piece choice costs: an offered choice, or one the
// free flag covers (owned), costs nothing; a part of another name is not
// priced (m_bPriced false).
struct CPartPrice
{
    float m_fReal = 0.0f;
    std::uint32_t m_uiVirtual = 0;
    bool m_bOffered = false;
    bool m_bPriced = false;
};
CPartPrice PriceOfChoice(const std::string& strPart, bool bOffered, float fReal, std::uint32_t uiVirtual,
                         bool bBodyFree, bool bCustoSpeFree);
// A choice Next may take: offered, owned, or priced at nothing in both
// currencies (its price windows read "FREE" twice).
bool IsChoiceFree(bool bOffered, bool bOwned, float fReal, std::uint32_t uiVirtual);
// The price windows' texts: "FREE" (given) for an offered choice and for a
// price of 0, else "%d".
std::string PartRealText(const CPartPrice& kPrice, const std::string& strFree);
std::string PartVirtualText(const CPartPrice& kPrice, const std::string& strFree);
// A weapon shows "FREE" twice when owned, else "%d" of both prices (0 too).
std::string WeaponPriceText(bool bOwned, double dPrice, const std::string& strFree);

// An invoice line: "%d" of the real price, a no-break space, the currency
// label, " / " and the virtual price, unsigned.
std::string InvoiceLine(double dReal, std::uint64_t uiVirtual, const std::string& strCurrency);

// The first corner's AARRGGBB on the four corners; a text too short for one
// gives opaque white.
std::string MakeUniformColourProperty(const std::string& strColours);
// The first corner of a slot's "ImageColours"; none when it does not read.
std::optional<GuiCustom::CCustomColour> ReadSlotColour(const std::string& strColours);

// The palette's rectangle in scales of its parent, with pixel offsets.
struct CPaletteRect
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    float m_fOffsetWidth = 0.0f;
    float m_fOffsetHeight = 0.0f;
};

// The palette fades in growing from the layout rectangle's centre, bounces a
// few pixels round its size and fades out shrinking back.
class CPaletteAnimation
{
public:
    enum EState
    {
        BOUNCE = 1,
        OPENING = 2,
        CLOSING = 3,
        IDLE = 4
    };

    void SetLayout(float fX, float fY, float fWidth, float fHeight);
    // Bounce time 0, transparent, size 0 at the layout's centre; shown or not.
    void Show(bool bVisible);
    // Full size, opaque, bounce time 0.
    void RestoreFull();
    void Open() { m_eState = OPENING; }
    void Close();
    void SetState(EState eState) { m_eState = eState; }
    // One step of the elapsed milliseconds (negative counts 0); true while
    // fading.
    bool Step(std::int32_t iMs);

    EState GetState() const { return m_eState; }
    bool IsOpen() const { return m_bOpen; }
    void SetOpen(bool bOpen) { m_bOpen = bOpen; }
    bool IsVisible() const { return m_bVisible; }
    float GetAlpha() const { return m_fAlpha; }
    float GetBounceOffset() const { return m_fBounceOffset; }
    const CPaletteRect& GetRect() const { return m_kRect; }
    const CPaletteRect& GetLayout() const { return m_kLayout; }

private:
    CPaletteRect m_kLayout;
    CPaletteRect m_kRect;
    float m_fAlpha = 1.0f;
    float m_fBounceTime = 0.0f;
    float m_fBounceOffset = 0.0f;
    EState m_eState = IDLE;
    bool m_bOpen = false;
    bool m_bVisible = false;
};
} // namespace Thalk::CustomHeroRules
