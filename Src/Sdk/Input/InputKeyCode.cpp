#include "Sdk/Input/InputKeyCode.h"

#include "Platform/DirectInput/DirectInput.h"

#include <array>
#include <cstddef>

namespace Sdk
{
namespace EInputKey
{
namespace
{
#define SDK_INPUT_KEYBOARD_NAME(Name) "KEY_" #Name,
#define SDK_INPUT_OTHER_NAME(Name) #Name,
constexpr const char* NAMES[] = {SDK_INPUT_KEYBOARD_CODES(SDK_INPUT_KEYBOARD_NAME)
                                     SDK_INPUT_OTHER_CODES(SDK_INPUT_OTHER_NAME)};
#undef SDK_INPUT_KEYBOARD_NAME
#undef SDK_INPUT_OTHER_NAME
static_assert(std::size(NAMES) == COUNT, "one name per code");

// The scan code of each keyboard code under the identity layout.
#define SDK_INPUT_KEYBOARD_SCAN_CODE(Name) DIK_##Name,
constexpr unsigned char IDENTITY_SCAN_CODES[] = {SDK_INPUT_KEYBOARD_CODES(SDK_INPUT_KEYBOARD_SCAN_CODE)};
#undef SDK_INPUT_KEYBOARD_SCAN_CODE
static_assert(std::size(IDENTITY_SCAN_CODES) == LAST_KEYBOARD + 1, "one scan code per keyboard code");

struct CLayoutChange
{
    unsigned char m_uiScanCode;
    CType m_eKey;
};

// The keys a French keyboard prints where the identity layout has others.
constexpr CLayoutChange FRENCH_CHANGES[] = {
    {DIK_MINUS, KEY_RBRACKET},
    {DIK_RBRACKET, KEY_MINUS},
    {DIK_Q, KEY_A},
    {DIK_A, KEY_Q},
    {DIK_W, KEY_Z},
    {DIK_Z, KEY_W},
    {DIK_SEMICOLON, KEY_M},
    {DIK_M, KEY_COMMA},
    {DIK_COMMA, KEY_SEMICOLON},
    {DIK_PERIOD, KEY_COLON},
    {DIK_COLON, KEY_PERIOD},
};

struct CLayout
{
    std::array<CType, 256> m_aFromScanCode;
    std::array<int, LAST_KEYBOARD + 1> m_aToScanCode;
};

constexpr CLayout MakeLayout(bool bFrench)
{
    CLayout kLayout{};
    for (CType& eKey : kLayout.m_aFromScanCode)
    {
        eKey = NONE;
    }
    for (int iCode = 0; iCode <= LAST_KEYBOARD; ++iCode)
    {
        kLayout.m_aFromScanCode[IDENTITY_SCAN_CODES[iCode]] = static_cast<CType>(iCode);
    }
    if (bFrench)
    {
        for (const CLayoutChange& kChange : FRENCH_CHANGES)
        {
            kLayout.m_aFromScanCode[kChange.m_uiScanCode] = kChange.m_eKey;
        }
    }
    for (int iScanCode = 0; iScanCode < 256; ++iScanCode)
    {
        if (kLayout.m_aFromScanCode[iScanCode] != NONE)
        {
            kLayout.m_aToScanCode[kLayout.m_aFromScanCode[iScanCode]] = iScanCode;
        }
    }
    return kLayout;
}

constexpr CLayout IDENTITY_LAYOUT = MakeLayout(false);
constexpr CLayout FRENCH_LAYOUT = MakeLayout(true);

const CLayout& GetLayout(int iLayout)
{
    return iLayout == LAYOUT_FRENCH ? FRENCH_LAYOUT : IDENTITY_LAYOUT;
}

// The mouse record's first button byte: MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE,
// then MOUSE_3 to MOUSE_7 follow it.
constexpr int MOUSE_FIRST_OFFSET = 12;
constexpr CType MOUSE_BY_OFFSET[] = {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE, MOUSE_3,
                                     MOUSE_4,    MOUSE_5,     MOUSE_6,      MOUSE_7};

bool SameName(const char* szA, const char* szB)
{
    for (; *szA != '\0' && *szB != '\0'; ++szA, ++szB)
    {
        const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        if (fold(*szA) != fold(*szB))
        {
            return false;
        }
    }
    return *szA == *szB;
}
} // namespace

const char* GetName(int iCode)
{
    return iCode >= 0 && iCode < COUNT ? NAMES[iCode] : nullptr;
}

CType FromName(const char* szName)
{
    if (szName == nullptr)
    {
        return NONE;
    }
    for (int iCode = 0; iCode < COUNT; ++iCode)
    {
        if (SameName(szName, NAMES[iCode]))
        {
            return static_cast<CType>(iCode);
        }
    }
    return NONE;
}

CType FromScanCode(int iLayout, int iScanCode)
{
    if (iScanCode < 0 || iScanCode > 255)
    {
        return NONE;
    }
    return GetLayout(iLayout).m_aFromScanCode[static_cast<std::size_t>(iScanCode)];
}

int ToDeviceIndex(int iLayout, int iCode)
{
    if (iCode >= FIRST_KEYBOARD && iCode <= LAST_KEYBOARD)
    {
        return GetLayout(iLayout).m_aToScanCode[static_cast<std::size_t>(iCode)];
    }
    for (int i = 0; i < static_cast<int>(std::size(MOUSE_BY_OFFSET)); ++i)
    {
        if (MOUSE_BY_OFFSET[i] == iCode)
        {
            return MOUSE_FIRST_OFFSET + i;
        }
    }
    if (iCode >= FIRST_PAD && iCode <= LAST_PAD)
    {
        return iCode - FIRST_PAD;
    }
    return -1;
}

CType FromMouseOffset(int iOffset)
{
    const int iIndex = iOffset - MOUSE_FIRST_OFFSET;
    if (iIndex < 0 || iIndex >= static_cast<int>(std::size(MOUSE_BY_OFFSET)))
    {
        return NONE;
    }
    return MOUSE_BY_OFFSET[iIndex];
}
} // namespace EInputKey
} // namespace Sdk
