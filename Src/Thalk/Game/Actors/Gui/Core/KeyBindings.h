#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CPath;
} // namespace Sdk

namespace Thalk
{
// One row of the options screen's control list: a context's header, or one
// bindable command with its key and modifier names (without "KEY_").
struct CBindingEntry
{
    CBindingEntry() = default;
    CBindingEntry(std::string strContext, std::string strGroup, std::string strCommand, std::string strKey,
                  std::string strModifier, std::string strBinding, bool bHeader, bool bState, bool bNeed, bool bSimple);

    std::string m_strContext;
    std::string m_strGroup;
    std::string m_strCommand;
    std::string m_strKey;
    std::string m_strModifier;
    std::string m_strBinding;
    bool m_bHeader = false;
    bool m_bState = false;
    bool m_bNeed = false;
    bool m_bSimple = false;
};
using CBindingEntries = std::vector<CBindingEntry>;

// The key-binding documents of the user folder: "UserInputs.xml" (groups of
// one context of "Command" nodes, the mouse group last) and "Inputs.xml"
// (the game's input contexts), edited by the options screen.
namespace KeyBindings
{
constexpr const char* MOUSE_GROUP = "MOUSEOPTION";
constexpr const char* MOUSE_CONTEXT = "MarrakMouse";

// The entries of a key-binding document, in its order: per keyboard context
// a header, then one entry per command whose binding names a key (the
// first key of alternatives joined by "|"); mouse and pad bindings give none.
CBindingEntries ReadEntries(const Sdk::CDataTree& userInputs);
// The entries of a file; none when it does not read.
CBindingEntries ReadFile(const Sdk::CPath& file);

// The binding text of one entry; the old text keeps an UP or DOWN trigger.
std::string BindingText(const CBindingEntry& entry, const std::string& strOld);

enum class ESave
{
    SAVED,
    // A command that needs a key has none: nothing was written.
    NEED_KEY,
    // The document did not reach the disk: the old file stays whole.
    NOT_WRITTEN,
    // No user document to write.
    NO_FILE,
};
// Writes the entries' keys into the keyboard groups' command nodes, each
// matched by its group, context and command name; a node without an entry
// keeps its text. The document is written whole through the safe writer.
ESave SaveEntries(const CBindingEntries& vEntries, const Sdk::CPath& userInputs);
// Sets the commands of the tree's keyboard groups from the entries (the
// matching rule of SaveEntries); NEED_KEY, leaving the tree unchanged, when
// a command that needs a key has none.
ESave WriteEntries(const CBindingEntries& vEntries, Sdk::CDataTree& userInputs);

// Every command of the user document sets the binding of the command of the
// same name in the context of the same name of "Contexts" (names compared
// without case); what the contexts lack is skipped.
void ApplyUserInputs(const Sdk::CDataTree& userInputs, Sdk::CDataTree& contexts);
// The same between the two files, "Inputs.xml" written through the safe
// writer; false only when a loaded document could not be written.
bool ApplyUserInputFiles(const Sdk::CPath& userInputs, const Sdk::CPath& contexts);

// The first mouse command is not the left button's: the buttons are swapped.
bool IsMouseSwapped(const Sdk::CPath& userInputs);
// The three mouse commands from the swapped flag, written and applied.
bool SaveMouseBindings(const Sdk::CPath& userInputs, bool bSwapped);

// "KEY_" and the DirectInput 8 name of a scan code; "Error" for a code it
// does not name.
std::string ScanCodeName(int iScanCode);
// Keys a command may not take (the name without "KEY_").
bool IsRefusedKey(const std::string& strKey);
bool IsModifierKey(const std::string& strKey);

// The key text of a command row: a missing needed key, a combination, a
// key by its label or by its own one character.
std::string KeyText(const CBindingEntry& entry, const std::function<std::string(const std::string&)>& localise);
} // namespace KeyBindings

// The key-registration pop-up's capture and conflict rules over the entries
// of the control list, apart from its windows: each call leaves what the
// pop-up shows in the view, which the screen copies into its windows.
class CKeyRegister
{
public:
    using CLocalise = std::function<std::string(const std::string&)>;

    struct CView
    {
        // "KeyRegister/text".
        std::string m_strText;
        bool m_bTextVisible = true;
        // The command the pressed key is taken from: empty without a question.
        std::string m_strConflictCommand;
        // The yes/no buttons (the question asked).
        bool m_bButtonsVisible = false;
        bool m_bClosed = false;
    };

    CKeyRegister(CBindingEntries& vEntries, CLocalise localise) : m_vEntries(vEntries), m_localise(std::move(localise))
    {
    }

    // False for an index that is no command row.
    bool Open(std::size_t uiEntry);
    void KeyDown(int iScanCode);
    void KeyUp();
    // The key taken from every other command that held it; the pop-up closes.
    void Ok();
    // The question withdrawn: the pop-up captures again.
    void Cancel();
    // Whether another command holds the key and modifier; with bForce they lose it.
    bool RegisterKey(const std::string& strKey, const std::string& strModifier, bool bForce);

    const CView& GetView() const { return m_kView; }
    bool IsOpen() const { return m_bOpen; }
    bool IsModifierPending() const { return m_bModifierPending; }
    // Set once a key was accepted or taken from another command.
    bool HasChanged() const { return m_bChanged; }
    std::size_t GetEntry() const { return m_uiEntry; }
    const std::string& GetPreviousKey() const { return m_strPreviousKey; }
    const std::string& GetPreviousModifier() const { return m_strPreviousModifier; }

private:
    CBindingEntry& Selected() { return m_vEntries[m_uiEntry]; }
    std::string Displayed(const std::string& strKey) const;
    void Unavailable();
    void TestOrAccept(const std::string& strKey, const std::string& strModifier);
    void Accept();

    CBindingEntries& m_vEntries;
    CLocalise m_localise;
    CView m_kView;
    std::size_t m_uiEntry = 0;
    std::string m_strPreviousKey;
    std::string m_strPreviousModifier;
    bool m_bOpen = false;
    bool m_bModifierPending = false;
    bool m_bChanged = false;
};
} // namespace Thalk
