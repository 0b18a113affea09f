/*
 * Turns the key bindings of a user input tree into a flat list of rows and writes edited rows
 * back. ReadEntries yields a header row per keyboard context followed by its commands;
 * WriteEntries finds the commands again by group, context and name. The mouse context stays out of
 * the rows and has its own functions. CKeyRegister edits such rows: Open selects one, KeyDown puts
 * the pressed key into it and looks for another holder, and Ok takes the key from other holders
 * and closes. ApplyUserInputs copies the key texts into the contexts tree, a separate step from
 * saving.
 */
#include "Thalk/Game/Actors/Gui/Core/KeyBindings.h"

#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/DocumentWriter.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/Path.h"
#include "Sdk/Input/InputKeyCode.h"

#include <algorithm>
#include <array>
#include <memory>

namespace Thalk
{
CBindingEntry::CBindingEntry(std::string strContext, std::string strGroup, std::string strCommand, std::string strKey,
                             std::string strModifier, std::string strBinding, bool bHeader, bool bState, bool bNeed,
                             bool bSimple)
    : m_strContext(std::move(strContext)), m_strGroup(std::move(strGroup)), m_strCommand(std::move(strCommand)),
      m_strKey(std::move(strKey)), m_strModifier(std::move(strModifier)), m_strBinding(std::move(strBinding)),
      m_bHeader(bHeader), m_bState(bState), m_bNeed(bNeed), m_bSimple(bSimple)
{
}

namespace KeyBindings
{
namespace
{
// A hand-edited file of many thousands of commands would make as many rows.
constexpr std::size_t MAX_ENTRIES = 512;

std::unique_ptr<Sdk::CDataTree> LoadDocument(const Sdk::CPath& path)
{
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().Load(nullptr, path, Sdk::FORMAT_XML, false, false));
}

bool SaveDocument(const Sdk::CDataTree& tree, const std::string& strRoot, const Sdk::CPath& path)
{
    std::string strText;
    // The whole text is built in memory first, so a failed conversion leaves the file as it was.
    if (!Sdk::WriteDataTreeText(&tree, strRoot, &strText, Sdk::FORMAT_XML, false) ||
        !Sdk::SaveWholeFile(path, strText.data(), strText.size()))
    {
        SDK_WARNING("Could not save configuration file : %s", path.ToString().c_str());
        return false;
    }
    return true;
}

std::string Trim(const std::string& strText)
{
    const std::size_t uiFirst = strText.find_first_not_of(" \t\r\n");
    if (uiFirst == std::string::npos)
        return std::string();
    return strText.substr(uiFirst, strText.find_last_not_of(" \t\r\n") - uiFirst + 1);
}

// The name from 4 past the "KEY" found at uiFrom up to the next ")".
std::string NameAfter(const std::string& strText, std::size_t uiKey)
{
    // Four characters skip "KEY_". In "(SINGLE,KEY_W)" the "KEY" is at 8, so the name starts at 12
    // and ends before the ")" at 13, which gives "W".
    const std::size_t uiStart = uiKey + 4;
    // With npos the sum wraps round to 3, so the size test alone would not catch a missing "KEY".
    if (uiKey == std::string::npos || uiStart > strText.size())
        return std::string();
    const std::size_t uiEnd = strText.find(')', uiStart);
    return Trim(strText.substr(uiStart, uiEnd == std::string::npos ? std::string::npos : uiEnd - uiStart));
}

// A missing node, an empty value and "0" are false; other text is true, even "false".
bool ReadFlag(const Sdk::CDataTree& command, const char* szName)
{
    const Sdk::CDataTree* pNode = command.GetChild(szName);
    return pNode != nullptr && pNode->m_Value.ToString() != "0" && !pNode->m_Value.ToString().empty();
}

bool IsMouseContext(const Sdk::CDataTree& context)
{
    return context.m_strName == MOUSE_CONTEXT;
}

// Every context of every group but the mouse one; TTree is const or not.
template <class TTree, class TVisit> void ForEachKeyboardCommand(TTree& userInputs, TVisit&& visit)
{
    for (int iGroup = 0; iGroup < userInputs.GetNbChildren(); ++iGroup)
    {
        TTree* pGroup = userInputs.GetChildAt(iGroup);
        for (int iContext = 0; iContext < pGroup->GetNbChildren(); ++iContext)
        {
            TTree* pContext = pGroup->GetChildAt(iContext);
            if (!IsMouseContext(*pContext))
                visit(*pGroup, *pContext);
        }
    }
}
} // namespace

// Rows follow the order of the tree, and a header stands before its commands even when none of
// them can be shown.
CBindingEntries ReadEntries(const Sdk::CDataTree& userInputs)
{
    CBindingEntries vEntries;
    bool bFull = false;
    ForEachKeyboardCommand(
        userInputs,
        [&](const Sdk::CDataTree& group, const Sdk::CDataTree& context)
        {
            if (vEntries.size() >= MAX_ENTRIES)
            {
                bFull = true;
                return;
            }
            vEntries.emplace_back(context.m_strName, group.m_strName, "", "", "", "", true, false, false, false);
            const int iCount = context.CountChildren("Command");
            for (int i = 0; i < iCount && vEntries.size() < MAX_ENTRIES; ++i)
            {
                const Sdk::CDataTree* pCommand = context.GetChild("Command", i);
                const Sdk::CDataTree* pName = pCommand->GetChild("Name");
                const Sdk::CDataTree* pKey = pCommand->GetChild("Key");
                // A command without its name or key cannot be written back.
                if (pName == nullptr || pKey == nullptr || pName->m_Value.ToString().empty())
                    continue;
                const std::string strText = pKey->m_Value.ToString();
                std::string strKey;
                std::string strModifier;
                // BindingText writes "()" for a command without a key; it still gets a row, with
                // an empty key, so that it can be bound.
                if (strText != "()")
                {
                    const std::size_t uiFirst = strText.find("KEY");
                    // A text without "KEY", such as "(DOWN,MOUSE_LEFT)", gets no row, since there
                    // is no key name to show.
                    if (uiFirst == std::string::npos)
                        continue;
                    strKey = NameAfter(strText, uiFirst);
                    // In "(MOD,(SINGLE,KEY_W),(SINGLE,KEY_LSHIFT))" the first name, W, is the key
                    // and the second, LSHIFT, the modifier. Searching from uiFirst + 1 steps over
                    // the first "KEY"; if there is no second, NameAfter gets npos and the modifier
                    // stays empty.
                    if (strText.find("MOD") != std::string::npos)
                        strModifier = NameAfter(strText, strText.find("KEY", uiFirst + 1));
                }
                vEntries.emplace_back(context.m_strName, group.m_strName, pName->m_Value.ToString(), strKey,
                                      strModifier, strText, false, ReadFlag(*pCommand, "State"),
                                      ReadFlag(*pCommand, "Need"), ReadFlag(*pCommand, "Simple"));
            }
            bFull = bFull || vEntries.size() >= MAX_ENTRIES;
        });
    if (bFull)
        SDK_WARNING("Too many key bindings: only the first %zu are shown", MAX_ENTRIES);
    return vEntries;
}

CBindingEntries ReadFile(const Sdk::CPath& file)
{
    const std::unique_ptr<Sdk::CDataTree> pTree = LoadDocument(file);
    return pTree ? ReadEntries(*pTree) : CBindingEntries();
}

// Builds text that ReadEntries can parse again. The old text matters just for a plain key, where
// it decides between UP, DOWN and SINGLE; a modifier or the state flag comes first and ignores it.
std::string BindingText(const CBindingEntry& entry, const std::string& strOld)
{
    const std::string& strKey = entry.m_strKey;
    const std::string& strModifier = entry.m_strModifier;
    if (strKey.empty())
        return "()";
    if (!strModifier.empty())
    {
        // The key must stand before the modifier because ReadEntries takes the first name as the
        // key. W with LSHIFT and the state flag gives
        // "STATE(MOD,(SINGLE,KEY_W),(SINGLE,KEY_LSHIFT))".
        const std::string strMod = "(MOD,(SINGLE,KEY_" + strKey + "),(SINGLE,KEY_" + strModifier + "))";
        return entry.m_bState ? "STATE" + strMod : strMod;
    }
    if (entry.m_bState)
        return "STATE(SINGLE,KEY_" + strKey + ")";
    if (strOld.find("(UP") != std::string::npos)
        return "(UP,KEY_" + strKey + ")";
    if (strOld.find("(DOWN") != std::string::npos)
        return "(DOWN,KEY_" + strKey + ")";
    return "(SINGLE,KEY_" + strKey + ")";
}

ESave WriteEntries(const CBindingEntries& vEntries, Sdk::CDataTree& userInputs)
{
    // All rows are checked before the tree is touched, so a required command without a key leaves
    // it unchanged.
    for (const CBindingEntry& entry : vEntries)
        if (!entry.m_bHeader && entry.m_bNeed && entry.m_strKey.empty())
            return ESave::NEED_KEY;
    // Marks rows already written, so that two commands with the same group, context and name take
    // two different rows, in order, rather than both taking the first.
    std::vector<bool> vUsed(vEntries.size(), false);
    ForEachKeyboardCommand(userInputs,
                           [&](const Sdk::CDataTree& group, Sdk::CDataTree& context)
                           {
                               const int iCount = context.CountChildren("Command");
                               for (int i = 0; i < iCount; ++i)
                               {
                                   Sdk::CDataTree* pCommand = context.GetChild("Command", i);
                                   const Sdk::CDataTree* pName = pCommand->GetChild("Name");
                                   Sdk::CDataTree* pKey = pCommand->GetChild("Key");
                                   if (pName == nullptr || pKey == nullptr)
                                       continue;
                                   const std::string strName = pName->m_Value.ToString();
                                   for (std::size_t j = 0; j < vEntries.size(); ++j)
                                   {
                                       const CBindingEntry& entry = vEntries[j];
                                       if (vUsed[j] || entry.m_bHeader || entry.m_strCommand != strName ||
                                           entry.m_strContext != context.m_strName ||
                                           entry.m_strGroup != group.m_strName)
                                           continue;
                                       vUsed[j] = true;
                                       pKey->m_Value.SetFromString(BindingText(entry, pKey->m_Value.ToString()));
                                       break;
                                   }
                               }
                           });
    return ESave::SAVED;
}

ESave SaveEntries(const CBindingEntries& vEntries, const Sdk::CPath& userInputs)
{
    // The file is loaded afresh and changed in place, so nodes that the rows do not carry, such as
    // the mouse context, are written back too.
    const std::unique_ptr<Sdk::CDataTree> pTree = LoadDocument(userInputs);
    if (!pTree)
        return ESave::NO_FILE;
    const ESave eResult = WriteEntries(vEntries, *pTree);
    if (eResult != ESave::SAVED)
        return eResult;
    return SaveDocument(*pTree, "UserInputs", userInputs) ? ESave::SAVED : ESave::NOT_WRITTEN;
}

// Contexts are looked up by name alone, so if two groups hold a context of the same name, the
// later one's keys win. The mouse context is not left out here, which lets a swap of the buttons
// reach the contexts tree.
void ApplyUserInputs(const Sdk::CDataTree& userInputs, Sdk::CDataTree& contexts)
{
    Sdk::CDataTree* pContexts = contexts.GetChild("Contexts");
    if (pContexts == nullptr)
        return;
    for (int iGroup = 0; iGroup < userInputs.GetNbChildren(); ++iGroup)
    {
        const Sdk::CDataTree* pGroup = userInputs.GetChildAt(iGroup);
        for (int iContext = 0; iContext < pGroup->GetNbChildren(); ++iContext)
        {
            const Sdk::CDataTree* pUserContext = pGroup->GetChildAt(iContext);
            Sdk::CDataTree* pContext = pContexts->GetChild(pUserContext->m_strName);
            if (pContext == nullptr)
                continue;
            const int iCount = pUserContext->CountChildren("Command");
            for (int i = 0; i < iCount; ++i)
            {
                const Sdk::CDataTree* pCommand = pUserContext->GetChild("Command", i);
                const Sdk::CDataTree* pName = pCommand->GetChild("Name");
                const Sdk::CDataTree* pKey = pCommand->GetChild("Key");
                // A command that context does not have is left out; a name
                // is one node's, never a path into others.
                if (pName == nullptr || pKey == nullptr ||
                    pName->m_Value.ToString().find_first_of("/\\") != std::string::npos)
                    continue;
                Sdk::CDataTree* pTarget = pContext->GetChild(pName->m_Value.ToString());
                if (pTarget != nullptr)
                    pTarget->m_Value.SetFromString(pKey->m_Value.ToString());
            }
        }
    }
}

bool ApplyUserInputFiles(const Sdk::CPath& userInputs, const Sdk::CPath& contexts)
{
    const std::unique_ptr<Sdk::CDataTree> pContexts = LoadDocument(contexts);
    const std::unique_ptr<Sdk::CDataTree> pUser = LoadDocument(userInputs);
    // Nothing to apply counts as success; false is kept for a file that could not be written.
    if (!pContexts || !pUser || pContexts->GetChild("Contexts") == nullptr)
        return true;
    ApplyUserInputs(*pUser, *pContexts);
    return SaveDocument(*pContexts, "Inputs", contexts);
}

// Judged by one command's key alone: text other than "(DOWN,MOUSE_LEFT)" counts as swapped, while
// a missing file or node counts as not swapped.
bool IsMouseSwapped(const Sdk::CPath& userInputs)
{
    const std::unique_ptr<Sdk::CDataTree> pTree = LoadDocument(userInputs);
    const Sdk::CDataTree* pKey = pTree ? pTree->GetChild(MOUSE_GROUP, MOUSE_CONTEXT) : nullptr;
    pKey = pKey ? pKey->GetChild("Command") : nullptr;
    pKey = pKey ? pKey->GetChild("Key") : nullptr;
    return pKey != nullptr && pKey->m_Value.ToString() != "(DOWN,MOUSE_LEFT)";
}

bool SaveMouseBindings(const Sdk::CPath& userInputs, bool bSwapped)
{
    struct SMouseCommand
    {
        const char* szName;
        const char* szNormal;
        const char* szSwapped;
        const char* szState;
    };
    // The action sits on one button and both move commands on the other, so the three keys must
    // change together. The first row's normal key is the text IsMouseSwapped compares with.
    static constexpr std::array<SMouseCommand, 3> s_kCommands = {{
        {"MouseAction", "(DOWN,MOUSE_LEFT)", "(DOWN,MOUSE_RIGHT)", "0"},
        {"MoveLockedOnMousePos", "STATE(SINGLE,MOUSE_RIGHT)", "STATE(SINGLE,MOUSE_LEFT)", "1"},
        {"MoveUnLocked", "(UP,MOUSE_RIGHT)", "(UP,MOUSE_LEFT)", "0"},
    }};
    const std::unique_ptr<Sdk::CDataTree> pTree = LoadDocument(userInputs);
    Sdk::CDataTree* pContext = pTree ? pTree->GetChild(MOUSE_GROUP, MOUSE_CONTEXT) : nullptr;
    if (pContext == nullptr)
        return false;
    for (int i = 0; i < static_cast<int>(s_kCommands.size()); ++i)
    {
        // Commands are taken by position, not by name, and their names are rewritten, so the order
        // of the table must match the order in the file. A missing command is passed over, not
        // created.
        Sdk::CDataTree* pCommand = pContext->GetChild("Command", i);
        if (pCommand == nullptr)
            continue;
        const SMouseCommand& kCommand = s_kCommands[static_cast<std::size_t>(i)];
        pCommand->GetOrCreateChild("Name")->m_Value.SetFromString(kCommand.szName);
        pCommand->GetOrCreateChild("Key")->m_Value.SetFromString(bSwapped ? kCommand.szSwapped : kCommand.szNormal);
        pCommand->GetOrCreateChild("Simple")->m_Value.SetFromString("1");
        pCommand->GetOrCreateChild("Need")->m_Value.SetFromString("1");
        pCommand->GetOrCreateChild("State")->m_Value.SetFromString(kCommand.szState);
    }
    return SaveDocument(*pTree, "UserInputs", userInputs);
}

std::string ScanCodeName(int iScanCode)
{
    const Sdk::EInputKey::CType eKey = Sdk::EInputKey::FromScanCode(Sdk::EInputKey::LAYOUT_IDENTITY, iScanCode);
    // "Error" lacks the "KEY_" prefix, and KeyDown relies on that to turn the code away.
    if (eKey < Sdk::EInputKey::FIRST_KEYBOARD || eKey > Sdk::EInputKey::LAST_KEYBOARD)
        return "Error";
    const char* szName = Sdk::EInputKey::GetName(eKey);
    return szName != nullptr ? std::string(szName) : std::string("Error");
}

bool IsRefusedKey(const std::string& strKey)
{
    static const std::array<const char*, 26> s_kRefused = {
        "BACK", "TAB", "GRAVE", "CAPITAL", "F1",  "F2",  "F3",      "F4",     "F5",    "F6",    "F7",   "F8",   "F9",
        "F10",  "F11", "F12",   "F13",     "F14", "F15", "NUMLOCK", "SCROLL", "SYSRQ", "PAUSE", "LWIN", "RWIN", "APPS"};
    return std::any_of(s_kRefused.begin(), s_kRefused.end(), [&](const char* sz) { return strKey == sz; });
}

bool IsModifierKey(const std::string& strKey)
{
    static const std::array<const char*, 6> s_kModifiers = {"LCONTROL", "RCONTROL", "LSHIFT",
                                                            "RSHIFT",   "LMENU",    "RMENU"};
    return std::any_of(s_kModifiers.begin(), s_kModifiers.end(), [&](const char* sz) { return strKey == sz; });
}

std::string KeyText(const CBindingEntry& entry, const std::function<std::string(const std::string&)>& localise)
{
    // Names of one character, such as W, are shown as they are; longer ones, such as LSHIFT, are
    // looked up.
    const auto shown = [&](const std::string& strKey) { return strKey.size() > 1 ? localise(strKey) : strKey; };
    if (entry.m_strKey.empty() && entry.m_bNeed)
        return "#color#bc4c00FF" + localise("MUSTBEDEFINE") + "#/color#";
    if (!entry.m_strModifier.empty())
        return localise(entry.m_strModifier) + " + " + shown(entry.m_strKey);
    return shown(entry.m_strKey);
}
} // namespace KeyBindings

bool CKeyRegister::Open(std::size_t uiEntry)
{
    if (uiEntry >= m_vEntries.size() || m_vEntries[uiEntry].m_bHeader)
        return false;
    m_uiEntry = uiEntry;
    // Kept so that ESCAPE in KeyDown can put the old binding back.
    m_strPreviousKey = Selected().m_strKey;
    m_strPreviousModifier = Selected().m_strModifier;
    m_kView = CView();
    m_bOpen = true;
    m_bModifierPending = false;
    m_bChanged = false;
    return true;
}

std::string CKeyRegister::Displayed(const std::string& strKey) const
{
    return strKey.size() < 2 ? strKey : m_localise(strKey);
}

void CKeyRegister::Unavailable()
{
    m_kView.m_strText = m_localise("UNAVAILABLE");
}

// Looks for another command with the same key and modifier, whatever its context. Without bForce
// the rows stay unchanged and the search ends at the first holder; with it all other holders are
// cleared. W and LSHIFT + W do not clash, and unbound rows are passed over, so two empty keys are
// no conflict.
bool CKeyRegister::RegisterKey(const std::string& strKey, const std::string& strModifier, bool bForce)
{
    m_kView.m_strConflictCommand.clear();
    bool bFound = false;
    for (std::size_t i = 0; i < m_vEntries.size(); ++i)
    {
        CBindingEntry& other = m_vEntries[i];
        if (i == m_uiEntry || other.m_bHeader || other.m_strKey.empty() || other.m_strKey != strKey ||
            other.m_strModifier != strModifier)
            continue;
        if (!bFound)
            m_kView.m_strConflictCommand = other.m_strCommand;
        bFound = true;
        if (!bForce)
            break;
        // Every other holder loses the key: two commands never share one.
        other.m_strKey.clear();
        other.m_strModifier.clear();
        m_bChanged = true;
    }
    return bFound;
}

// Reached when no other command holds the key, so the forced RegisterKey in Ok finds nothing to
// clear.
void CKeyRegister::Accept()
{
    m_kView.m_bTextVisible = false;
    m_bModifierPending = false;
    m_bChanged = true;
    Ok();
}

// The row must already hold the key, because Ok reads it from there. On a conflict the register
// stays open with its buttons shown, waiting for Ok, Cancel or another key.
void CKeyRegister::TestOrAccept(const std::string& strKey, const std::string& strModifier)
{
    if (RegisterKey(strKey, strModifier, false))
        m_kView.m_bButtonsVisible = true;
    else
        Accept();
}

void CKeyRegister::KeyDown(int iScanCode)
{
    if (!m_bOpen)
        return;
    const std::string strName = KeyBindings::ScanCodeName(iScanCode);
    // A code without a name is no key the bindings can hold.
    if (strName.rfind("KEY_", 0) != 0)
    {
        Unavailable();
        return;
    }
    const std::string strKey = strName.substr(4);
    CBindingEntry& entry = Selected();
    // With a conflict on display ESCAPE just withdraws the question and the register stays open;
    // otherwise it restores the binding from before Open and closes.
    if (strKey == "ESCAPE")
    {
        if (m_kView.m_bButtonsVisible)
        {
            Cancel();
            return;
        }
        entry.m_strKey = m_strPreviousKey;
        entry.m_strModifier = m_strPreviousModifier;
        Ok();
        return;
    }
    if (KeyBindings::IsRefusedKey(strKey))
    {
        Unavailable();
        return;
    }
    if (strKey == "RETURN" || strKey == "NUMPADENTER")
    {
        if (m_kView.m_bButtonsVisible)
            Ok();
        else
            Unavailable();
        return;
    }
    if (KeyBindings::IsModifierKey(strKey))
    {
        if (entry.m_bSimple)
            return;
        m_kView.m_strText = Displayed(strKey);
        entry.m_strKey = strKey;
        entry.m_strModifier.clear();
        // Set before the test because Accept clears it. A free modifier is accepted at once and
        // closes the register; if another command holds it, the register stays open and a second
        // key can join it.
        m_bModifierPending = true;
        TestOrAccept(strKey, "");
        return;
    }
    if (m_bModifierPending)
    {
        // LMENU or RMENU with W or P is refused. The row keeps the modifier and m_bModifierPending
        // stays set, so another key can follow while it is held.
        if ((entry.m_strKey == "RMENU" || entry.m_strKey == "LMENU") && (strKey == "W" || strKey == "P"))
        {
            Unavailable();
            m_kView.m_strConflictCommand.clear();
            m_kView.m_bButtonsVisible = false;
            return;
        }
        m_kView.m_strText += " + " + Displayed(strKey);
        // The held key moves to the modifier before the new key replaces it: LSHIFT then W becomes
        // key W with modifier LSHIFT.
        entry.m_strModifier = entry.m_strKey;
        entry.m_strKey = strKey;
        TestOrAccept(strKey, entry.m_strModifier);
        return;
    }
    m_kView.m_strText = Displayed(strKey);
    entry.m_strKey = strKey;
    entry.m_strModifier.clear();
    TestOrAccept(strKey, "");
}

// Takes no key code, so letting go of any key ends the wait for a second one.
void CKeyRegister::KeyUp()
{
    // The combination already formed keeps its modifier; a modifier let go
    // alone stays the key itself.
    m_bModifierPending = false;
}

void CKeyRegister::Ok()
{
    if (!m_bOpen)
        return;
    // Forced, so other holders lose the key here. An empty key takes nothing from the others, as
    // RegisterKey passes over unbound rows.
    RegisterKey(Selected().m_strKey, Selected().m_strModifier, true);
    m_bModifierPending = false;
    m_bOpen = false;
    m_kView.m_bButtonsVisible = false;
    m_kView.m_bClosed = true;
}

// Clears the question but not the row: the key just tried stays in it, and the register stays open
// for another key or a second ESCAPE.
void CKeyRegister::Cancel()
{
    m_kView.m_strText.clear();
    m_kView.m_strConflictCommand.clear();
    m_kView.m_bButtonsVisible = false;
}
} // namespace Thalk
