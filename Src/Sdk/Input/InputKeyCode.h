#pragma once

// Key codes: one small integer for every keyboard key (0 to 143), mouse
// button (144 to 151) and pad control (152 to 175); -1 is no key. Binding
// texts name them (GetName/FromName), the device states turn DirectInput scan
// codes and mouse record offsets into them and back.

namespace Sdk
{
// The keyboard codes in order, by their DirectInput constant's name without
// "DIK_"; a code's name is "KEY_" followed by it.
#define SDK_INPUT_KEYBOARD_CODES(ENTRY)                                                                                \
    ENTRY(0)                                                                                                           \
    ENTRY(1)                                                                                                           \
    ENTRY(2)                                                                                                           \
    ENTRY(3)                                                                                                           \
    ENTRY(4)                                                                                                           \
    ENTRY(5)                                                                                                           \
    ENTRY(6)                                                                                                           \
    ENTRY(7)                                                                                                           \
    ENTRY(8)                                                                                                           \
    ENTRY(9)                                                                                                           \
    ENTRY(A)                                                                                                           \
    ENTRY(B)                                                                                                           \
    ENTRY(C)                                                                                                           \
    ENTRY(D)                                                                                                           \
    ENTRY(E)                                                                                                           \
    ENTRY(F)                                                                                                           \
    ENTRY(G)                                                                                                           \
    ENTRY(H)                                                                                                           \
    ENTRY(I)                                                                                                           \
    ENTRY(J)                                                                                                           \
    ENTRY(K)                                                                                                           \
    ENTRY(L)                                                                                                           \
    ENTRY(M)                                                                                                           \
    ENTRY(N)                                                                                                           \
    ENTRY(O)                                                                                                           \
    ENTRY(P)                                                                                                           \
    ENTRY(Q)                                                                                                           \
    ENTRY(R)                                                                                                           \
    ENTRY(S)                                                                                                           \
    ENTRY(T)                                                                                                           \
    ENTRY(U)                                                                                                           \
    ENTRY(V)                                                                                                           \
    ENTRY(W)                                                                                                           \
    ENTRY(X)                                                                                                           \
    ENTRY(Y)                                                                                                           \
    ENTRY(Z)                                                                                                           \
    ENTRY(F1)                                                                                                          \
    ENTRY(F2)                                                                                                          \
    ENTRY(F3)                                                                                                          \
    ENTRY(F4)                                                                                                          \
    ENTRY(F5)                                                                                                          \
    ENTRY(F6)                                                                                                          \
    ENTRY(F7)                                                                                                          \
    ENTRY(F8)                                                                                                          \
    ENTRY(F9)                                                                                                          \
    ENTRY(F10)                                                                                                         \
    ENTRY(F11)                                                                                                         \
    ENTRY(F12)                                                                                                         \
    ENTRY(F13)                                                                                                         \
    ENTRY(F14)                                                                                                         \
    ENTRY(F15)                                                                                                         \
    ENTRY(NUMPAD0)                                                                                                     \
    ENTRY(NUMPAD1)                                                                                                     \
    ENTRY(NUMPAD2)                                                                                                     \
    ENTRY(NUMPAD3)                                                                                                     \
    ENTRY(NUMPAD4)                                                                                                     \
    ENTRY(NUMPAD5)                                                                                                     \
    ENTRY(NUMPAD6)                                                                                                     \
    ENTRY(NUMPAD7)                                                                                                     \
    ENTRY(NUMPAD8)                                                                                                     \
    ENTRY(NUMPAD9)                                                                                                     \
    ENTRY(NUMPADENTER)                                                                                                 \
    ENTRY(NUMPADEQUALS)                                                                                                \
    ENTRY(NUMPADCOMMA)                                                                                                 \
    ENTRY(ESCAPE)                                                                                                      \
    ENTRY(TAB)                                                                                                         \
    ENTRY(EQUALS)                                                                                                      \
    ENTRY(BACK)                                                                                                        \
    ENTRY(MINUS)                                                                                                       \
    ENTRY(LBRACKET)                                                                                                    \
    ENTRY(RBRACKET)                                                                                                    \
    ENTRY(SPACE)                                                                                                       \
    ENTRY(RETURN)                                                                                                      \
    ENTRY(LSHIFT)                                                                                                      \
    ENTRY(RSHIFT)                                                                                                      \
    ENTRY(LCONTROL)                                                                                                    \
    ENTRY(RCONTROL)                                                                                                    \
    ENTRY(LMENU)                                                                                                       \
    ENTRY(RMENU)                                                                                                       \
    ENTRY(LWIN)                                                                                                        \
    ENTRY(RWIN)                                                                                                        \
    ENTRY(SEMICOLON)                                                                                                   \
    ENTRY(APOSTROPHE)                                                                                                  \
    ENTRY(GRAVE)                                                                                                       \
    ENTRY(BACKSLASH)                                                                                                   \
    ENTRY(COMMA)                                                                                                       \
    ENTRY(PERIOD)                                                                                                      \
    ENTRY(SLASH)                                                                                                       \
    ENTRY(AT)                                                                                                          \
    ENTRY(COLON)                                                                                                       \
    ENTRY(UNDERLINE)                                                                                                   \
    ENTRY(ADD)                                                                                                         \
    ENTRY(SUBTRACT)                                                                                                    \
    ENTRY(MULTIPLY)                                                                                                    \
    ENTRY(DIVIDE)                                                                                                      \
    ENTRY(CAPITAL)                                                                                                     \
    ENTRY(NUMLOCK)                                                                                                     \
    ENTRY(SCROLL)                                                                                                      \
    ENTRY(DECIMAL)                                                                                                     \
    ENTRY(PRIOR)                                                                                                       \
    ENTRY(NEXT)                                                                                                        \
    ENTRY(HOME)                                                                                                        \
    ENTRY(END)                                                                                                         \
    ENTRY(INSERT)                                                                                                      \
    ENTRY(DELETE)                                                                                                      \
    ENTRY(LEFT)                                                                                                        \
    ENTRY(RIGHT)                                                                                                       \
    ENTRY(UP)                                                                                                          \
    ENTRY(DOWN)                                                                                                        \
    ENTRY(APPS)                                                                                                        \
    ENTRY(POWER)                                                                                                       \
    ENTRY(SLEEP)                                                                                                       \
    ENTRY(WAKE)                                                                                                        \
    ENTRY(WEBSEARCH)                                                                                                   \
    ENTRY(WEBFAVORITES)                                                                                                \
    ENTRY(WEBREFRESH)                                                                                                  \
    ENTRY(WEBSTOP)                                                                                                     \
    ENTRY(WEBFORWARD)                                                                                                  \
    ENTRY(WEBBACK)                                                                                                     \
    ENTRY(OEM_102)                                                                                                     \
    ENTRY(KANA)                                                                                                        \
    ENTRY(ABNT_C1)                                                                                                     \
    ENTRY(CONVERT)                                                                                                     \
    ENTRY(NOCONVERT)                                                                                                   \
    ENTRY(YEN)                                                                                                         \
    ENTRY(ABNT_C2)                                                                                                     \
    ENTRY(PREVTRACK)                                                                                                   \
    ENTRY(KANJI)                                                                                                       \
    ENTRY(STOP)                                                                                                        \
    ENTRY(AX)                                                                                                          \
    ENTRY(UNLABELED)                                                                                                   \
    ENTRY(NEXTTRACK)                                                                                                   \
    ENTRY(MUTE)                                                                                                        \
    ENTRY(CALCULATOR)                                                                                                  \
    ENTRY(PLAYPAUSE)                                                                                                   \
    ENTRY(MEDIASTOP)                                                                                                   \
    ENTRY(VOLUMEDOWN)                                                                                                  \
    ENTRY(VOLUMEUP)                                                                                                    \
    ENTRY(WEBHOME)                                                                                                     \
    ENTRY(SYSRQ)                                                                                                       \
    ENTRY(PAUSE)                                                                                                       \
    ENTRY(MYCOMPUTER)                                                                                                  \
    ENTRY(MAIL)                                                                                                        \
    ENTRY(MEDIASELECT)

// The mouse and pad codes in order, each named by its identifier.
#define SDK_INPUT_OTHER_CODES(ENTRY)                                                                                   \
    ENTRY(MOUSE_3)                                                                                                     \
    ENTRY(MOUSE_4)                                                                                                     \
    ENTRY(MOUSE_5)                                                                                                     \
    ENTRY(MOUSE_6)                                                                                                     \
    ENTRY(MOUSE_7)                                                                                                     \
    ENTRY(MOUSE_LEFT)                                                                                                  \
    ENTRY(MOUSE_RIGHT)                                                                                                 \
    ENTRY(MOUSE_MIDDLE)                                                                                                \
    ENTRY(PAD_RSTICK_LEFT)                                                                                             \
    ENTRY(PAD_RSTICK_RIGHT)                                                                                            \
    ENTRY(PAD_RSTICK_UP)                                                                                               \
    ENTRY(PAD_RSTICK_DOWN)                                                                                             \
    ENTRY(PAD_LSTICK_LEFT)                                                                                             \
    ENTRY(PAD_LSTICK_RIGHT)                                                                                            \
    ENTRY(PAD_LSTICK_UP)                                                                                               \
    ENTRY(PAD_LSTICK_DOWN)                                                                                             \
    ENTRY(PAD_RIGHT)                                                                                                   \
    ENTRY(PAD_LEFT)                                                                                                    \
    ENTRY(PAD_UP)                                                                                                      \
    ENTRY(PAD_DOWN)                                                                                                    \
    ENTRY(PAD_TRIANGLE)                                                                                                \
    ENTRY(PAD_CIRCLE)                                                                                                  \
    ENTRY(PAD_CROSS)                                                                                                   \
    ENTRY(PAD_SQUARE)                                                                                                  \
    ENTRY(PAD_L1)                                                                                                      \
    ENTRY(PAD_R1)                                                                                                      \
    ENTRY(PAD_L2)                                                                                                      \
    ENTRY(PAD_R2)                                                                                                      \
    ENTRY(PAD_L3)                                                                                                      \
    ENTRY(PAD_R3)                                                                                                      \
    ENTRY(PAD_START)                                                                                                   \
    ENTRY(PAD_SELECT)

namespace EInputKey
{
#define SDK_INPUT_KEYBOARD_ENUMERATOR(Name) KEY_##Name,
#define SDK_INPUT_OTHER_ENUMERATOR(Name) Name,
enum CType : int
{
    NONE = -1,
    SDK_INPUT_KEYBOARD_CODES(SDK_INPUT_KEYBOARD_ENUMERATOR) SDK_INPUT_OTHER_CODES(SDK_INPUT_OTHER_ENUMERATOR) COUNT
};
#undef SDK_INPUT_KEYBOARD_ENUMERATOR
#undef SDK_INPUT_OTHER_ENUMERATOR

constexpr int FIRST_KEYBOARD = KEY_0;
constexpr int LAST_KEYBOARD = KEY_MEDIASELECT;
constexpr int FIRST_MOUSE = MOUSE_3;
constexpr int LAST_MOUSE = MOUSE_MIDDLE;
constexpr int FIRST_PAD = PAD_RSTICK_LEFT;
constexpr int LAST_PAD = PAD_SELECT;

// Keyboard layouts: 0 is the French layout, every other index the identity.
constexpr int LAYOUT_FRENCH = 0;
constexpr int LAYOUT_IDENTITY = 1;

// The name of a code ("KEY_ESCAPE"), null outside 0 to 175.
const char* GetName(int iCode);
// The first code whose whole name matches without regard to ASCII case, or NONE.
CType FromName(const char* szName);
// A DirectInput scan code under a layout, or NONE when no key has it.
CType FromScanCode(int iLayout, int iScanCode);
// The scan code, mouse record offset (12 to 19) or pad index (0 to 23) a
// device reads for the code; -1 outside 0 to 175.
int ToDeviceIndex(int iLayout, int iCode);
// A button offset of the DirectInput mouse record (12 to 19), or NONE.
CType FromMouseOffset(int iOffset);
} // namespace EInputKey
} // namespace Sdk
