/*
 * Pins the numeric key codes and their translation to names, scan codes and device offsets. A
 * table of sample keys is checked by value, and loops over whole ranges then show that each
 * translation can be undone. Both keyboard layouts are covered, as are the values just outside the
 * valid ranges, which have to give NONE, -1 or null.
 */
#include "Platform/DirectInput/DirectInput.h"
#include "Sdk/Input/InputKeyCode.h"
#include "Sdk/Input/InputKeyManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace K = Sdk::EInputKey;

namespace
{
// One expected row: a name, its code and its scan code. The numbers are written out instead of
// taken from the enum, so a shift in the enum makes the test fail.
struct CNamedKey
{
    const char* szName;
    int iCode;
    int iScanCode; // under the identity layout, -1 for mouse and pad
};

// Codes the game's data and peers rely on, with their DirectInput scan codes.
constexpr CNamedKey NAMED_KEYS[] = {
    {"KEY_0", 0, DIK_0},
    {"KEY_9", 9, DIK_9},
    {"KEY_A", 10, DIK_A},
    {"KEY_J", 19, DIK_J},
    {"KEY_P", 25, DIK_P},
    {"KEY_T", 29, DIK_T},
    {"KEY_Z", 35, DIK_Z},
    {"KEY_F1", 36, DIK_F1},
    {"KEY_F4", 39, DIK_F4},
    {"KEY_F15", 50, DIK_F15},
    {"KEY_NUMPAD0", 51, DIK_NUMPAD0},
    {"KEY_NUMPADENTER", 61, DIK_NUMPADENTER},
    {"KEY_ESCAPE", 64, DIK_ESCAPE},
    {"KEY_SPACE", 71, DIK_SPACE},
    {"KEY_RETURN", 72, DIK_RETURN},
    {"KEY_LMENU", 77, DIK_LMENU},
    {"KEY_UP", 107, DIK_UP},
    {"KEY_OEM_102", 119, DIK_OEM_102},
    {"KEY_MEDIASELECT", 143, DIK_MEDIASELECT},
    {"MOUSE_3", 144, -1},
    {"MOUSE_LEFT", 149, -1},
    {"MOUSE_RIGHT", 150, -1},
    {"MOUSE_MIDDLE", 151, -1},
    {"PAD_RSTICK_LEFT", 152, -1},
    {"PAD_LSTICK_LEFT", 156, -1},
    {"PAD_LSTICK_RIGHT", 157, -1},
    {"PAD_CROSS", 166, -1},
    {"PAD_SELECT", 175, -1},
};

TEST(KeyCode, NamesAndCodesAndScanCodesInBothDirections)
{
    for (const CNamedKey& kKey : NAMED_KEYS)
    {
        SCOPED_TRACE(kKey.szName);
        EXPECT_EQ(K::FromName(kKey.szName), kKey.iCode);
        EXPECT_STREQ(K::GetName(kKey.iCode), kKey.szName);
        // Mouse and pad rows are left out here: ToDeviceIndex gives an offset for them, not a scan
        // code, and FromScanCode does not lead back to them.
        if (kKey.iScanCode >= 0)
        {
            EXPECT_EQ(K::ToDeviceIndex(K::LAYOUT_IDENTITY, kKey.iCode), kKey.iScanCode);
            EXPECT_EQ(K::FromScanCode(K::LAYOUT_IDENTITY, kKey.iScanCode), kKey.iCode);
        }
    }
}

// Shows that codes and scan codes pair up one to one. A duplicate scan code would make the lookup
// from scan code to key ambiguous, and one of the two keys could never be reported.
TEST(KeyCode, EveryKeyboardCodeHasItsOwnScanCodeUnderBothLayouts)
{
    for (int iLayout : {K::LAYOUT_FRENCH, K::LAYOUT_IDENTITY})
    {
        std::set<int> sScanCodes;
        for (int iCode = K::FIRST_KEYBOARD; iCode <= K::LAST_KEYBOARD; ++iCode)
        {
            const int iScanCode = K::ToDeviceIndex(iLayout, iCode);
            // Zero is excluded too, since scan code 0 belongs to no key.
            ASSERT_GT(iScanCode, 0) << K::GetName(iCode);
            // insert reports false in second when the scan code was already used by an earlier
            // key, and the message then names the later one.
            EXPECT_TRUE(sScanCodes.insert(iScanCode).second) << K::GetName(iCode);
            EXPECT_EQ(K::FromScanCode(iLayout, iScanCode), iCode) << K::GetName(iCode);
        }
        // The keyboard codes run from 0 to 143, which makes 144 different scan codes.
        EXPECT_EQ(sScanCodes.size(), 144u);
    }
}

TEST(KeyCode, NameLookupIgnoresCaseButNotBlanks)
{
    EXPECT_EQ(Sdk::CInputKeyManager::GetKeyCode("key_a"), K::KEY_A);
    EXPECT_EQ(Sdk::CInputKeyManager::GetKeyCode("Mouse_Left"), K::MOUSE_LEFT);
    // A trailing blank is not trimmed, and the bare prefix on the next line does not match the
    // first name that begins with it. Names read from data have to be complete.
    EXPECT_EQ(Sdk::CInputKeyManager::GetKeyCode("KEY_A "), K::NONE);
    EXPECT_EQ(Sdk::CInputKeyManager::GetKeyCode("KEY_"), K::NONE);
    EXPECT_EQ(Sdk::CInputKeyManager::GetKeyCode(""), K::NONE);
    EXPECT_EQ(K::GetName(-1), nullptr);
    // The codes end at 175, so 176 is the first one outside, as -1 is at the other end. Both give
    // a null pointer, which a caller has to check before using the name as text.
    EXPECT_EQ(K::GetName(176), nullptr);
}

TEST(KeyCode, FrenchLayoutFollowsThePrintedKeys)
{
    struct CChange
    {
        int iScanCode;
        int iFrench;
        int iIdentity;
    };
    // Four pairs simply swap: minus with right bracket, Q with A, W with Z, period with colon. The
    // other three move in a circle: the semicolon key gives M, the M key gives comma and the comma
    // key gives semicolon. Changing one row alone would leave two scan codes with the same key.
    const CChange aChanges[] = {
        {DIK_MINUS, K::KEY_RBRACKET, K::KEY_MINUS},
        {DIK_RBRACKET, K::KEY_MINUS, K::KEY_RBRACKET},
        {DIK_Q, K::KEY_A, K::KEY_Q},
        {DIK_A, K::KEY_Q, K::KEY_A},
        {DIK_W, K::KEY_Z, K::KEY_W},
        {DIK_Z, K::KEY_W, K::KEY_Z},
        {DIK_SEMICOLON, K::KEY_M, K::KEY_SEMICOLON},
        {DIK_M, K::KEY_COMMA, K::KEY_M},
        {DIK_COMMA, K::KEY_SEMICOLON, K::KEY_COMMA},
        {DIK_PERIOD, K::KEY_COLON, K::KEY_PERIOD},
        {DIK_COLON, K::KEY_PERIOD, K::KEY_COLON},
    };
    for (const CChange& kChange : aChanges)
    {
        EXPECT_EQ(K::FromScanCode(K::LAYOUT_FRENCH, kChange.iScanCode), kChange.iFrench);
        EXPECT_EQ(K::FromScanCode(K::LAYOUT_IDENTITY, kChange.iScanCode), kChange.iIdentity);
        // The way back has to use the same layout: French KEY_A leads to DIK_Q, while under the
        // identity layout it leads to DIK_A.
        EXPECT_EQ(K::ToDeviceIndex(K::LAYOUT_FRENCH, kChange.iFrench), kChange.iScanCode);
    }
    // Any index but 0 is the identity layout; other keys do not move.
    EXPECT_EQ(K::FromScanCode(7, DIK_Q), K::KEY_Q);
    EXPECT_EQ(K::FromScanCode(K::LAYOUT_FRENCH, DIK_SPACE), K::KEY_SPACE);
}

TEST(KeyCode, GapsAndDeviceIndexes)
{
    for (int iLayout : {K::LAYOUT_FRENCH, K::LAYOUT_IDENTITY})
    {
        // This key lies between unused codes: 0x54 and 0x55 below it and 0x59 above it give NONE.
        EXPECT_EQ(K::FromScanCode(iLayout, 0x56), K::KEY_OEM_102);
        // 256 and -1 do not fit in a byte, so the range has to be checked before any table is
        // indexed.
        for (int iGap : {0x00, 0x54, 0x55, 0x59, 0x63, 0x67, 0x6F, 0xFF, 256, -1})
        {
            EXPECT_EQ(K::FromScanCode(iLayout, iGap), K::NONE) << iGap;
        }
    }
    // Pad codes count from PAD_RSTICK_LEFT: 175 - 152 = 23.
    EXPECT_EQ(K::ToDeviceIndex(1, K::PAD_SELECT), 23);
    EXPECT_EQ(K::ToDeviceIndex(1, K::PAD_RSTICK_LEFT), 0);
    // In DirectInput's mouse data the buttons follow three four-byte axes, so button 0 has offset
    // 12. The codes are ordered differently: MOUSE_LEFT is 149 and maps to 12, while MOUSE_3 is
    // 144 and maps to 15.
    EXPECT_EQ(K::ToDeviceIndex(1, K::MOUSE_LEFT), 12);
    EXPECT_EQ(K::ToDeviceIndex(1, K::MOUSE_3), 15);
    EXPECT_EQ(K::ToDeviceIndex(1, K::MOUSE_7), 19);
    EXPECT_EQ(K::ToDeviceIndex(1, 176), -1);
    EXPECT_EQ(K::ToDeviceIndex(1, -1), -1);
    // Goes through all eight button offsets, because the codes do not rise with the offsets and a
    // plain subtraction would not undo the translation.
    for (int iOffset = 12; iOffset <= 19; ++iOffset)
    {
        EXPECT_EQ(K::ToDeviceIndex(1, K::FromMouseOffset(iOffset)), iOffset);
    }
    EXPECT_EQ(K::FromMouseOffset(12), K::MOUSE_LEFT);
    EXPECT_EQ(K::FromMouseOffset(13), K::MOUSE_RIGHT);
    // Offsets 11 and 20 are the neighbours of the valid range from 12 to 19; 11 still belongs to
    // the last axis.
    EXPECT_EQ(K::FromMouseOffset(11), K::NONE);
    EXPECT_EQ(K::FromMouseOffset(20), K::NONE);
}
} // namespace
