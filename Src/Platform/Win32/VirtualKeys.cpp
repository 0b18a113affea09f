/*
 * Translates SDL key codes into the virtual-key codes that key messages carry. Letters, digits and
 * F1 to F12 are runs of consecutive codes on both sides, so an offset converts them; other keys
 * are looked up in a table. The translation cannot be reversed, since left and right modifiers
 * share one code, as do Return and the keypad's Enter.
 */
#include "Platform/Win32/WinMessages.h"
#include "Platform/Win32/WindowSystem.h"

namespace Platform
{
namespace Win32
{

namespace
{
struct CKeyMapping
{
    SDL_Keycode m_sdlKey;
    UINT m_uiVirtualKey;
};

// Keys whose virtual-key code is not the upper-case form of their character.
constexpr CKeyMapping KEYS[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
};
} // namespace

namespace Detail
{
UINT VirtualKeyFromSdl(SDL_Keycode key)
{
    // SDL names letter keys by their lower-case character, so SDLK_c is 2 past SDLK_a and gives
    // 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
    {
        return static_cast<UINT>('A' + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return static_cast<UINT>('0' + (key - SDLK_0));
    }
    // The run stops at F12 because SDL's code for F13 does not follow directly.
    if (key >= SDLK_F1 && key <= SDLK_F12)
    {
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    }
    // The keypad digits are here because SDL numbers KP_0 after KP_9, which rules out an offset
    // from KP_0.
    for (const CKeyMapping& mapping : KEYS)
    {
        if (mapping.m_sdlKey == key)
        {
            return mapping.m_uiVirtualKey;
        }
    }
    // 0 stands for a key without a mapping; no table entry uses it.
    return 0;
}
} // namespace Detail
} // namespace Win32
} // namespace Platform
