/*
 * Holds the built-in key bindings and keeps the player's input files on disk in step with them.
 * Two static tables are turned into data trees, one with the bindings of every context and one
 * with the commands a player may rebind. InitInputFiles compares the second with its stored copy,
 * writes the files that are absent or out of date, and then hands over to RepairInputFiles. That
 * step loads the results and makes again what cannot be used, laying the player's keys over the
 * built-in contexts.
 */
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/Data/DataTreeFormat.h"
#include "Sdk/Data/DocumentWriter.h"
#include "Sdk/File/FileOperations.h"
#include "Thalk/Game/Actors/Gui/Core/KeyBindings.h"
#include "Thalk/UserData/UserData.h"
#include "Thalk/UserData/UserFile.h"

#include <memory>

namespace Thalk
{
namespace
{
// The command becomes the name of a child node and the binding its value. Both point to string
// literals, so nothing here owns or frees them.
struct SBinding
{
    const char* szCommand;
    const char* szBinding;
};

// The list may be empty, as for "CameraMenus"; the context still gets a node in the file.
struct SContext
{
    const char* szName;
    std::vector<SBinding> vBindings;
};

// Every input context of the game with its built-in bindings, in file order.
// The texts are kept as they have always been written, blanks and repeated
// alternatives included: the input parser reads them all.
const std::vector<SContext>& DefaultContexts()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // InitInputFiles does not compare this table with the disk: a binding changed only here
    // reaches an existing contexts file when that file is next written for another reason. Within
    // one context a command name must appear once, because a second row would overwrite the value
    // of the first.
    static const std::vector<SContext> s_vContexts = {
        {"Video",
         {{"ExitVideo", "(SINGLE,KEY_ESCAPE) | (SINGLE,KEY_RETURN) | (SINGLE,KEY_SPACE) | (SINGLE,MOUSE_LEFT)"}}},
        {"Global",
         {{"TakeScreenshotEx", "(COMBO,500,(MOD,(SINGLE,KEY_P),(SINGLE,KEY_LMENU)),(SINGLE,KEY_J)) | "
                               "(COMBO,500,(MOD,(SINGLE,KEY_P),(SINGLE,KEY_LMENU)),(SINGLE,KEY_T)) | "
                               "(COMBO,500,(MOD,(SINGLE,KEY_P),(SINGLE,KEY_LMENU)),(SINGLE,KEY_P)) | "
                               "(COMBO,500,(MOD,(SINGLE,KEY_P),(SINGLE,KEY_LMENU)),(SINGLE,KEY_B))"},
          {"TakeScreenshot", "(MOD,(SINGLE,KEY_P),(SINGLE,KEY_LMENU))"},
          {"ToggleFullscreen",
           "(MOD,(SINGLE,KEY_RETURN),(SINGLE,KEY_LMENU)) | (MOD,(SINGLE,KEY_RETURN),(SINGLE,KEY_RMENU))"},
          {"ClipboardCopy", "(MOD,(SINGLE,KEY_C),(SINGLE,KEY_LCONTROL)) | (MOD,(SINGLE,KEY_C),(SINGLE,KEY_RCONTROL))"},
          {"ClipboardCut", "(MOD,(SINGLE,KEY_X),(SINGLE,KEY_LCONTROL)) | (MOD,(SINGLE,KEY_X),(SINGLE,KEY_RCONTROL))"},
          {"ClipboardPaste",
           "(MOD,(SINGLE,KEY_V),(SINGLE,KEY_LCONTROL)) | (MOD,(SINGLE,KEY_V),(SINGLE,KEY_RCONTROL))"}}},
        {"Gui",
         {{"MouseLeftDown", "(DOWN,MOUSE_LEFT)"},
          {"BuildingPick", "(DOWN,MOUSE_LEFT)"},
          {"MouseLeftUp", "(UP,MOUSE_LEFT)"},
          {"MouseRightDown", "(DOWN,MOUSE_RIGHT)"},
          {"MouseRightUp", "(UP,MOUSE_RIGHT)"},
          {"ToggleConsole", "(MOD,(SINGLE,KEY_F1),(SINGLE,KEY_LMENU))|(MOD,(SINGLE,KEY_F12),(SINGLE,KEY_LMENU))"},
          {"PrevDebugInfos", "(MOD,(SINGLE,KEY_F2),(SINGLE,KEY_LMENU))"},
          {"NextDebugInfos", "(MOD,(SINGLE,KEY_F3),(SINGLE,KEY_LMENU))"},
          {"ToggleGraphInfo", "(MOD,(SINGLE,KEY_F5),(SINGLE,KEY_LMENU)))"},
          {"NextTabWindow", "(SINGLE,KEY_TAB)|(SINGLE,PAD_R1)"},
          {"PreviousTabWindow",
           "(MOD,(SINGLE,KEY_TAB ),(SINGLE,KEY_LSHIFT)) | (MOD,(SINGLE,KEY_TAB ),(SINGLE,KEY_RSHIFT))"},
          {"KeyEnter", "(SINGLE,KEY_RETURN)|(SINGLE,KEY_NUMPADENTER)|(SINGLE,PAD_CROSS)"},
          {"KeyEscape", "(SINGLE,KEY_ESCAPE)|(SINGLE,PAD_TRIANGLE)"},
          {"ToggleGuiRendering", "(MOD,(SINGLE,KEY_W),(SINGLE,KEY_LMENU))"}}},
        {"CameraMenus", {}},
        {"CameraMatchDefault",
         {{"ZoomIn", "STATE(SINGLE,KEY_NUMPAD3)"},
          {"ZoomOut", "STATE(SINGLE,KEY_NUMPAD9)"},
          {"TranslateUp", "STATE(SINGLE,KEY_UP)"},
          {"TranslateDown", "STATE(SINGLE,KEY_DOWN)"},
          {"TranslateLeft", "STATE(SINGLE,KEY_LEFT)"},
          {"TranslateRight", "STATE(SINGLE,KEY_RIGHT)"},
          {"CameraDebug", "(SINGLE, KEY_F6)"},
          {"CameraFollowHero", "(SINGLE, KEY_F7)"}}},
        {"CameraFree",
         {{"RotateLeft", "STATE(SINGLE,KEY_D)"},
          {"RotateRight", "STATE(SINGLE,KEY_Q)"},
          {"RotateUp", "STATE(SINGLE,KEY_NUMPAD9)"},
          {"RotateDown", "STATE(SINGLE,KEY_NUMPAD3)"},
          {"ZoomIn", "STATE(SINGLE,KEY_Z)"},
          {"ZoomOut", "STATE(SINGLE,KEY_S)"},
          {"MouseRotate", "STATE(SINGLE,MOUSE_MIDDLE)"},
          {"InitPos", "STATE(SINGLE,KEY_NUMPAD0)"}}},
        {"Match",
         {{"SelectCharacter", "STATE(SINGLE,MOUSE_LEFT)"},
          {"AddToSelection", "STATE(SINGLE,KEY_LCONTROL) | STATE(SINGLE,KEY_LCONTROL)"}}},
        {"MarrakMouse",
         {{"MouseAction", "(DOWN,MOUSE_LEFT)"},
          {"MoveLockedOnMousePos", "STATE(SINGLE,MOUSE_RIGHT)"},
          {"MoveUnLocked", "(UP,MOUSE_RIGHT)"}}},
        {"MarrakKey",
         {{"OpenTeamChat", "(SINGLE,KEY_RETURN) | (SINGLE,KEY_NUMPADENTER)"},
          {"OpenAllChat",
           "(MOD,(SINGLE,KEY_RETURN),(SINGLE,KEY_RSHIFT)) | (MOD,(SINGLE,KEY_NUMPADENTER),(SINGLE,KEY_RSHIFT))"},
          {"MoveAction", "(SINGLE,KEY_R)"},
          {"StopAction", "(SINGLE,KEY_W)"},
          {"ManipulateAction", "(SINGLE,KEY_C)"},
          {"TeleportAction", "(SINGLE,KEY_P)"},
          {"RestAction", "(SINGLE,KEY_T)"},
          {"AttackAction", "(SINGLE,KEY_A)"},
          {"UseFx1", "(SINGLE,KEY_1)"},
          {"UseFx2", "(SINGLE,KEY_2)"},
          {"UseFx3", "(SINGLE,KEY_3)"},
          {"UseFx4", "(SINGLE,KEY_4)"},
          {"UseFx5", "(SINGLE,KEY_5)"},
          {"UseItem1", "(SINGLE,KEY_6)"},
          {"UseItem2", "(SINGLE,KEY_7)"},
          {"UseItem3", "(SINGLE,KEY_8)"},
          {"UseItem4", "(SINGLE,KEY_9)"},
          {"UseItem5", "(SINGLE,KEY_0)"},
          {"UseItem6", "(SINGLE,KEY_RBRACKET)"},
          {"OpenMap", "(DOWN,KEY_TAB)"},
          {"SendBlaze", "STATE(SINGLE,KEY_LCONTROL)"},
          {"HighLightsAndInfos", "STATE(SINGLE,KEY_LMENU)"}}},
        {"MarrakMenuKey", {{"SwitchMenu", "(SINGLE,KEY_ESCAPE)"}}},
        {"MarrakOptionMenuKey", {{"CloseMenu", "(SINGLE,KEY_ESCAPE)"}}},
        {"OnMenuChat",
         {{"OpenTeamChat", "(SINGLE,KEY_RETURN) | (SINGLE,KEY_NUMPADENTER)"},
          {"OpenAllChat",
           "(MOD,(SINGLE,KEY_RETURN),(SINGLE,KEY_RSHIFT)) | (MOD,(SINGLE,KEY_NUMPADENTER),(SINGLE,KEY_RSHIFT))"}}},
        {"SortShop", {{"Close", "(SINGLE,KEY_ESCAPE)"}}},
        {"ReplayWatching",
         {{"SwapViewToHero1", "(SINGLE,KEY_1)"},
          {"SwapViewToHero2", "(SINGLE,KEY_2)"},
          {"SwapViewToHero3", "(SINGLE,KEY_3)"},
          {"SwapViewToHero4", "(SINGLE,KEY_4)"},
          {"SwapViewToHero5", "(SINGLE,KEY_5)"},
          {"SwapViewToHero6", "(SINGLE,KEY_6)"},
          {"SwapViewToHero7", "(SINGLE,KEY_7)"},
          {"SwapViewToHero8", "(SINGLE,KEY_8)"},
          {"SwapViewToHero9", "(SINGLE,KEY_9)"},
          {"SwapViewToHero10", "(SINGLE,KEY_0)"},
          {"SpeedUp", "(SINGLE,KEY_ADD)"},
          {"SlowDown", "(SINGLE,KEY_SUBTRACT)"},
          {"Pause", "(SINGLE,KEY_MULTIPLY)"}}},
        {"Chat",
         {{"Send", "(SINGLE,KEY_RETURN) | (SINGLE,KEY_NUMPADENTER)"},
          {"CloseChat", "(SINGLE,KEY_ESCAPE)"},
          {"Macro", "(SINGLE,KEY_SPACE)"},
          {"OpenMap", "(DOWN,KEY_TAB)"}}},
        {"MiniMap", {{"CloseMap", "(UP,KEY_TAB)"}}},
        {"Votes", {{"VoteYes", "(SINGLE,KEY_F9)"}, {"VoteNo", "(SINGLE,KEY_F10)"}}},
    };
    return s_vContexts;
}

// The three numbers are written unchanged to the "Simple", "Need" and "State" nodes. In the table
// below, iState is 1 exactly for the keys that begin with STATE, so the two should be changed
// together.
struct SUserCommand
{
    const char* szName;
    const char* szKey;
    int iSimple;
    int iNeed;
    int iState;
};

// The category is the outer node and the context the node inside it. The context name has to be
// one from DefaultContexts, since it says where the commands belong.
struct SUserCategory
{
    const char* szCategory;
    const char* szContext;
    std::vector<SUserCommand> vCommands;
};

// The commands the player may rebind; each key is the built-in binding of
// the same command in the same context above.
const std::vector<SUserCategory>& DefaultUserInputs()
{
    // Any changed row, even just one of its numbers, alters the text that InitInputFiles compares,
    // and so resets the players' own bindings at the next start. The key texts are repeated from
    // DefaultContexts, so a new default key has to be entered in both tables; otherwise the two
    // files written from them disagree.
    static const std::vector<SUserCategory> s_vCategories = {
        {"CAMERACOMMAND",
         "CameraFree",
         {{"RotateLeft", "STATE(SINGLE,KEY_D)", 1, 1, 1},
          {"RotateRight", "STATE(SINGLE,KEY_Q)", 1, 1, 1},
          {"ZoomIn", "STATE(SINGLE,KEY_Z)", 1, 0, 1},
          {"ZoomOut", "STATE(SINGLE,KEY_S)", 1, 0, 1}}},
        {"HEROACTION",
         "MarrakKey",
         {{"MoveAction", "(SINGLE,KEY_R)", 0, 0, 0},
          {"StopAction", "(SINGLE,KEY_W)", 0, 0, 0},
          {"ManipulateAction", "(SINGLE,KEY_C)", 0, 0, 0},
          {"TeleportAction", "(SINGLE,KEY_P)", 0, 0, 0},
          {"RestAction", "(SINGLE,KEY_T)", 0, 0, 0},
          {"AttackAction", "(SINGLE,KEY_A)", 0, 0, 0},
          {"SendBlaze", "STATE(SINGLE,KEY_LCONTROL)", 0, 0, 1},
          {"UseFx1", "(SINGLE,KEY_1)", 0, 0, 0},
          {"UseFx2", "(SINGLE,KEY_2)", 0, 0, 0},
          {"UseFx3", "(SINGLE,KEY_3)", 0, 0, 0},
          {"UseFx4", "(SINGLE,KEY_4)", 0, 0, 0},
          {"UseFx5", "(SINGLE,KEY_5)", 0, 0, 0},
          {"UseItem1", "(SINGLE,KEY_6)", 0, 0, 0},
          {"UseItem2", "(SINGLE,KEY_7)", 0, 0, 0},
          {"UseItem3", "(SINGLE,KEY_8)", 0, 0, 0},
          {"UseItem4", "(SINGLE,KEY_9)", 0, 0, 0},
          {"UseItem5", "(SINGLE,KEY_0)", 0, 0, 0},
          {"UseItem6", "(SINGLE,KEY_RBRACKET)", 0, 0, 0}}},
        {"MOUSEOPTION",
         "MarrakMouse",
         {{"MouseAction", "(DOWN,MOUSE_LEFT)", 1, 1, 0},
          {"MoveLockedOnMousePos", "STATE(SINGLE,MOUSE_RIGHT)", 1, 1, 1},
          {"MoveUnLocked", "(UP,MOUSE_RIGHT)", 1, 1, 0}}},
    };
    return s_vCategories;
}

} // namespace

void CUserData::SetDefaultBinding(Sdk::CDataTree& context, const std::string& strCommand, const std::string& strBinding)
{
    // An existing child is reused, so a second call for the same command replaces its binding
    // instead of adding another node.
    context.GetOrCreateChild(strCommand)->m_Value.SetFromString(strBinding);
}

void CUserData::AddUserInputCommand(Sdk::CDataTree& context, const std::string& strName, const std::string& strKey,
                                    int iSimple, int iNeed, int iState, int iIndex)
{
    // All commands of a context are children with the same name, "Command", told apart only by
    // their index. Passing one index twice would write both commands into the same node.
    Sdk::CDataTree* pCommand = context.GetOrCreateChild("Command", iIndex);
    pCommand->GetOrCreateChild("Name")->m_Value.SetFromString(strName);
    pCommand->GetOrCreateChild("Key")->m_Value.SetFromString(strKey);
    pCommand->GetOrCreateChild("Simple")->SetInt(iSimple);
    pCommand->GetOrCreateChild("Need")->SetInt(iNeed);
    pCommand->GetOrCreateChild("State")->SetInt(iState);
}

void CUserData::BuildDefaultInputContexts(Sdk::CDataTree& tree)
{
    // The result is nested as context, then command: under "Contexts", the node "MiniMap" has a
    // child "CloseMap" with the value "(UP,KEY_TAB)". RepairInputFiles looks for the same
    // "Contexts" node to decide whether a file is usable.
    Sdk::CDataTree* pContexts = tree.GetOrCreateChild("Contexts");
    for (const SContext& context : DefaultContexts())
    {
        // The node is made before its bindings are looped over, so a context without bindings is
        // written too.
        Sdk::CDataTree* pContext = pContexts->GetOrCreateChild(context.szName);
        for (const SBinding& binding : context.vBindings)
            SetDefaultBinding(*pContext, binding.szCommand, binding.szBinding);
    }
}

void CUserData::BuildDefaultUserInputs(Sdk::CDataTree& tree)
{
    for (const SUserCategory& category : DefaultUserInputs())
    {
        // Unlike the contexts tree there is no common parent node here: the categories sit
        // directly under the root. The first hero command ends up as "HEROACTION", "MarrakKey",
        // "Command" number 0, with the name "MoveAction".
        Sdk::CDataTree* pContext = tree.GetOrCreateChild(category.szCategory)->GetOrCreateChild(category.szContext);
        // The numbering starts again at 0 for each category, as each one fills a context node of
        // its own.
        int iIndex = 0;
        for (const SUserCommand& command : category.vCommands)
            AddUserInputCommand(*pContext, command.szName, command.szKey, command.iSimple, command.iNeed,
                                command.iState, iIndex++);
    }
}

void CUserData::ApplyUserInputs(const Sdk::CDataTree& userInputs, Sdk::CDataTree& contexts)
{
    // The contexts tree is changed in place, so it must already hold the bindings that the
    // player's keys are laid over.
    KeyBindings::ApplyUserInputs(userInputs, contexts);
}

// A built-in bindable list that differs from the stored copy resets all
// three files. Each file is replaced whole, and the stored copy of the
// defaults last: a run stopped half-way finds the list changed again at its
// next start and finishes the job, and no file is ever missing or partial.
bool CUserData::InitInputFiles()
{
    const Sdk::CPath userInputs = m_inputsFolder / Sdk::CPath(USER_INPUTS_FILE);
    const Sdk::CPath defaults = m_inputsFolder / Sdk::CPath(USER_INPUTS_DEFAULT_FILE);
    const Sdk::CPath contexts = m_inputsFolder / Sdk::CPath(CONTEXTS_FILE);

    Sdk::CDataTree defaultInputs;
    BuildDefaultUserInputs(defaultInputs);
    std::string strDefaults;
    // The defaults are first written to a string, to be compared with the stored copy. A failure
    // here returns before any file has been touched.
    if (!Sdk::WriteDataTreeText(&defaultInputs, "UserInputsDefault", &strDefaults, Sdk::FORMAT_XML, false))
        return false;
    // Decided once, before the first save, so that all three saves below act on the same answer.
    const bool bChanged = !HoldsUserDocument(defaults, strDefaults);

    Sdk::CDataTree defaultContexts;
    BuildDefaultInputContexts(defaultContexts);
    // With a changed list the player's file is overwritten even if it exists. Otherwise an
    // existing file is left alone here, readable or not, and RepairInputFiles judges its content.
    if ((bChanged || !Sdk::Exists(userInputs)) && !SaveUserDocument(defaultInputs, "UserInputs", userInputs))
        return false;
    // An unchanged list with only this file missing writes just this one; the player's file and
    // the stored defaults stay as they are.
    if ((bChanged || !Sdk::Exists(contexts)) && !SaveUserDocument(defaultContexts, "Inputs", contexts))
        return false;
    if (bChanged && !SaveUserDocument(defaultInputs, "UserInputsDefault", defaults))
        return false;
    // Runs on every start that gets this far, including those where nothing had to be written,
    // because an existing file may have been damaged since the last run.
    return RepairInputFiles(userInputs, contexts);
}

// A player's file that no longer reads (edited by hand, say) would stop
// every start-up: it is kept aside under its name + ".bak" and made again,
// the contexts with the player's keys that still read.
bool CUserData::RepairInputFiles(const Sdk::CPath& userInputs, const Sdk::CPath& contexts)
{
    // The unique_ptr takes over the loaded tree, and a null result is treated as a file that
    // cannot be read.
    const auto load = [](const Sdk::CPath& path)
    {
        return std::unique_ptr<Sdk::CDataTree>(
            Sdk::CDataTreeFile::GetInstance().Load(nullptr, path, Sdk::FORMAT_XML, false, false));
    };
    // The file is copied and not moved, so the original stays in place until the save replaces it.
    // The result of the copy is not looked at: a failed backup does not stop the repair.
    const auto keepAside = [](const Sdk::CPath& path)
    { Sdk::Copy(path, Sdk::CPath(path.ToString() + BACKUP_SUFFIX), false); };
    // The player's file is dealt with first, because its tree is needed further down if the
    // contexts have to be rebuilt.
    std::unique_ptr<Sdk::CDataTree> pUser = load(userInputs);
    if (!pUser)
    {
        keepAside(userInputs);
        Sdk::CDataTree defaultInputs;
        BuildDefaultUserInputs(defaultInputs);
        if (!SaveUserDocument(defaultInputs, "UserInputs", userInputs))
            return false;
        // Loaded again so that the rebuild below works from what is now on disk. This can still
        // give null, which is why the pointer is tested again before use.
        pUser = load(userInputs);
    }
    const std::unique_ptr<Sdk::CDataTree> pContexts = load(contexts);
    // pList points into the tree owned by pContexts, so it is valid only as long as that pointer
    // lives.
    const Sdk::CDataTree* pList = pContexts ? pContexts->GetChild("Contexts") : nullptr;
    // The contexts file has to do more than load: a missing or empty "Contexts" node counts as
    // broken too, since the game would then have no bindings from it. The player's file only has
    // to load.
    if (pList != nullptr && pList->GetNbChildren() > 0)
        return true;
    keepAside(contexts);
    Sdk::CDataTree rebuilt;
    // The built-in bindings go in first and the player's keys second. In the other order
    // SetDefaultBinding would put the built-in keys back, for example "(SINGLE,KEY_R)" over a
    // MoveAction the player had rebound.
    BuildDefaultInputContexts(rebuilt);
    // Without a readable player's file the contexts are saved with the built-in bindings alone.
    if (pUser)
        ApplyUserInputs(*pUser, rebuilt);
    return SaveUserDocument(rebuilt, "Inputs", contexts);
}
} // namespace Thalk
