/*
 * Writes on the HUD's spell and item slots a short text for the key that triggers each one.
 * WriteShortcutLabels walks a table of label windows and action names; for each row the action
 * name becomes an index, the actors host gives the key code bound to that index, and GetKeyLabel
 * shortens the key's name to fit. The windows found are kept in m_apShortcutLabels. The labels are
 * a snapshot of the bindings, so they have to be written again after a binding changes.
 */
#include "Thalk/Gui/Match/GuiShortcutLabels.h"

#include "Sdk/Common/Log.h"
#include "Sdk/GUI/GuiGuard.h"
#include "Sdk/Input/InputKeyCode.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/Match/GuiMatch.h"

#include <CEGUI/CEGUI.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

namespace Thalk
{
namespace
{
// The position of a name is the action index handed to the host, so the order matters: "UseFX1" is
// 6 and "UseItem1" is 11. The last name stands for any action not found.
constexpr const char* ACTION_NAMES[SHORTCUT_ACTION_COUNT] = {
    "OpenMap",  "OpenChat", "MoveAction", "StopAction",       "RestAction", "AttackAction", "UseFX1",
    "UseFX2",   "UseFX3",   "UseFX4",     "UseFX5",           "UseItem1",   "UseItem2",     "UseItem3",
    "UseItem4", "UseItem5", "UseItem6",   "ManipulateAction", "Unknown"};

// The key is spelled without its "KEY_" prefix, and must match exactly, case included.
struct CKeyLabel
{
    const char* m_szKey;
    const char* m_szLabel;
};

// The keys whose label is not the first four letters of their name.
constexpr CKeyLabel SPECIAL_LABELS[] = {
    {"NUMPAD0", "0"},      {"NUMPAD1", "1"},      {"NUMPAD2", "2"},        {"NUMPAD3", "3"},
    {"NUMPAD4", "4"},      {"NUMPAD5", "5"},      {"NUMPAD6", "6"},        {"NUMPAD7", "7"},
    {"NUMPAD8", "8"},      {"NUMPAD9", "9"},      {"NUMPADENTER", "ENTR"}, {"RETURN", "ENTR"},
    {"NUMPADEQUALS", "="}, {"EQUALS", "="},       {"NUMPADCOMMA", ","},    {"COMMA", ","},
    {"MINUS", "-"},        {"SUBTRACT", "-"},     {"SLASH", "/"},          {"DIVIDE", "/"},
    {"ADD", "+"},          {"MULTIPLY", "*"},     {"LBRACKET", "["},       {"RBRACKET", "]"},
    {"SEMICOLON", ";"},    {"APOSTROPHE", "'"},   {"GRAVE", "`"},          {"BACKSLASH", "\\"},
    {"AT", "@"},           {"COLON", ":"},        {"UNDERLINE", "_"},      {"LCONTROL", "LCTR"},
    {"RCONTROL", "RCTR"},  {"PRIOR", "PGUP"},     {"NEXT", "PGDN"},        {"DELETE", "SUPP"},
    {"OEM_102", "OEM"},    {"ABNT_C1", "ABC1"},   {"ABNT_C2", "ABC2"},     {"PREVTRACK", "PTRA"},
    {"NEXTTRACK", "NTRA"}, {"MEDIASTOP", "MSTO"}, {"VOLUMEDOWN", "VOLD"},  {"MEDIASELECT", "MSEL"},
};

constexpr std::size_t LABEL_LENGTH = 4;
} // namespace

// Ignores case, so "usefx1" also gives 6. A null or unlisted name gives the last index, which
// means the result can always be used with ACTION_NAMES.
std::int32_t GetShortcutActionIndex(const char* szName)
{
    if (szName == nullptr)
        return SHORTCUT_ACTION_COUNT - 1;
    for (std::int32_t i = 0; i < SHORTCUT_ACTION_COUNT - 1; ++i)
        if (strcasecmp(szName, ACTION_NAMES[i]) == 0)
            return i;
    return SHORTCUT_ACTION_COUNT - 1;
}

// Returns null for an index outside the table.
const char* GetShortcutActionIndexName(std::int32_t iIndex)
{
    return iIndex >= 0 && iIndex < SHORTCUT_ACTION_COUNT ? ACTION_NAMES[iIndex] : nullptr;
}

// Takes the label from the special table, or else the first four letters of the key's name:
// "KEY_NUMPAD1" gives "1" and "KEY_SPACE" gives "SPAC". A code outside the keyboard range, or a
// name without the prefix, gives an empty text.
std::string CGuiMatch::GetKeyLabel(std::int32_t iCode)
{
    if (iCode < Sdk::EInputKey::FIRST_KEYBOARD || iCode > Sdk::EInputKey::LAST_KEYBOARD)
        return std::string();
    const char* szName = Sdk::EInputKey::GetName(iCode);
    constexpr const char PREFIX[] = "KEY_";
    if (szName == nullptr || std::strncmp(szName, PREFIX, sizeof(PREFIX) - 1) != 0)
        return std::string();
    const char* szKey = szName + sizeof(PREFIX) - 1;
    for (const CKeyLabel& kLabel : SPECIAL_LABELS)
        if (std::strcmp(szKey, kLabel.m_szKey) == 0)
            return kLabel.m_szLabel;
    // The minimum keeps the copy within names shorter than four letters, such as "F1".
    return std::string(szKey, std::min(std::strlen(szKey), LABEL_LENGTH));
}

void CGuiMatch::SetShortcutLabel(const char* szWindow, const char* szAction, CEGUI::Window*& pSlot)
{
    // The caller's pointer is overwritten even when the window is missing, so it never keeps a
    // window from an earlier call.
    pSlot = GuiData::GetWindow(szWindow);
    if (pSlot == nullptr)
    {
        // Reported each time: a missing label is a fault of the layout.
        Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "invalid GUI: no shortcut label \"%s\"", szWindow);
        return;
    }
    // An action without a key shows nothing rather than the first key's label.
    const CGameActorsHost* pHost = GetGameActorsHost();
    const std::int32_t iCode = pHost ? pHost->GetShortcutKey(GetShortcutActionIndex(szAction)) : -1;
    const std::string strLabel = GetKeyLabel(iCode);
    Sdk::GuiGuard("writing a shortcut label",
                  [&]
                  {
                      // An empty label is written too, which clears the text of a key that is no
                      // longer bound.
                      pSlot->setText(strLabel);
                      if (CEGUI::FontManager::getSingleton().isDefined("Typo_SC"))
                          pSlot->setProperty("Font", "Typo_SC");
                  });
}

void CGuiMatch::WriteShortcutLabels()
{
    // Row i fills m_apShortcutLabels[i], so the row order decides which label sits at which index:
    // spells at 0 to 4, items at 5 to 10.
    static constexpr const char* WINDOWS[SHORTCUT_LABEL_COUNT][2] = {
        {"Match/Sort1_Img/ShortCut1", "UseFX1"}, {"Match/Sort2_Img/ShortCut2", "UseFX2"},
        {"Match/Sort3_Img/ShortCut3", "UseFX3"}, {"Match/Sort4_Img/ShortCut4", "UseFX4"},
        {"Match/Sort5_Img/ShortCut5", "UseFX5"}, {"Match/Invent1/ShortCut1", "UseItem1"},
        {"Match/Invent2/ShortCut2", "UseItem2"}, {"Match/Invent3/ShortCut3", "UseItem3"},
        {"Match/Invent4/ShortCut4", "UseItem4"}, {"Match/Invent5/ShortCut5", "UseItem5"},
        {"Match/Invent6/ShortCut6", "UseItem6"}};
    for (std::size_t i = 0; i < SHORTCUT_LABEL_COUNT; ++i)
        SetShortcutLabel(WINDOWS[i][0], WINDOWS[i][1], m_apShortcutLabels[i]);
}
} // namespace Thalk
