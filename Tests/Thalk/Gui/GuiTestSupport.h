#pragma once

#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/FileTestSupport.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiInputs.h"
#include "Sdk/Input/InputManager.h"
#include "Sdk/Input/Win32/InputStateKeyboard.h"
#include "Sdk/Input/Win32/InputStateMouse.h"
#include "Thalk/Gui/ProjectFile.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace Test
{
// The game's GUI data copied under "<folder>/Data/Gui", a file system on that
// data folder, and the game's configuration. The test layout is only in the
// archive "Data/Gui/Tests.zip" (an archive stands for the folder that holds
// it), so it loads as "Data/Gui/Tests/AllTypes.layout" or not at all.
inline std::unique_ptr<Sdk::CDataTree> LoadGameData(Sdk::CFileSystem& fileSystem, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder / "Data");
    std::filesystem::copy(std::string(SKARVEL_PROJECT_DIR) + "/Data/Gui", folder / "Data/Gui",
                          std::filesystem::copy_options::recursive);
    fileSystem.Init();
    fileSystem.GetConfig()->SetCurrentDirectory(folder.string());
    fileSystem.GetConfig()->SetDataDirectory("Data");
    FileTest::WriteZip((folder / "Data/Gui/Tests.zip").string(),
                       {{"Tests/AllTypes.layout", ReadProjectFile("Tests/Thalk/Gui/Data/AllTypes.layout")}});
    if (!fileSystem.AddArchive(Sdk::CPath((folder / "Data/Gui/Tests.zip").string())))
        return nullptr;
    return std::unique_ptr<Sdk::CDataTree>(Sdk::CDataTreeFile::GetInstance().LoadFromString(
        &fileSystem, ReadProjectFile("Data/Config.xml"), false, false));
}

inline Sdk::CPath TestLayoutPath(const std::filesystem::path& folder)
{
    return Sdk::CPath((folder / "Data/Gui/Tests/AllTypes.layout").string());
}

// The input layer's keyboard and mouse signals bound to the GUI's injections,
// as the game's GUI input actor binds them: characters, keys and mouse buttons.
class CGuiInputBinding
{
public:
    CGuiInputBinding(Sdk::CInputManager& manager, Sdk::CGuiInputs& inputs) : m_inputs(inputs)
    {
        using KeyFunction = Sdk::CFunction<void(const Sdk::EInputKey::CType&)>;
        m_char.SetFunction(Sdk::CFunction<void(unsigned int)>::Bind<&CGuiInputBinding::OnChar>(this));
        m_keyDown.SetFunction(KeyFunction::Bind<&CGuiInputBinding::OnKeyDown>(this));
        m_keyUp.SetFunction(KeyFunction::Bind<&CGuiInputBinding::OnKeyUp>(this));
        m_buttonDown.SetFunction(KeyFunction::Bind<&CGuiInputBinding::OnButtonDown>(this));
        m_buttonUp.SetFunction(KeyFunction::Bind<&CGuiInputBinding::OnButtonUp>(this));
        Sdk::CInputStateDevice* pKeyboard = manager.GetKeyboardState();
        Sdk::CInputStateDevice* pMouse = manager.GetMouseState();
        pKeyboard->GetCharSignal()->Connect(&m_char, Sdk::CONNECT_KEEP_SLOT);
        pKeyboard->GetKeyDownSignal()->Connect(&m_keyDown, Sdk::CONNECT_KEEP_SLOT);
        pKeyboard->GetKeyUpSignal()->Connect(&m_keyUp, Sdk::CONNECT_KEEP_SLOT);
        pMouse->GetKeyDownSignal()->Connect(&m_buttonDown, Sdk::CONNECT_KEEP_SLOT);
        pMouse->GetKeyUpSignal()->Connect(&m_buttonUp, Sdk::CONNECT_KEEP_SLOT);
    }

private:
    void OnChar(unsigned int uiCode) { m_inputs.InjectChar(static_cast<int>(uiCode)); }
    void OnKeyDown(const Sdk::EInputKey::CType& eKey) { m_inputs.InjectKeyDown(eKey); }
    void OnKeyUp(const Sdk::EInputKey::CType& eKey) { m_inputs.InjectKeyUp(eKey); }
    void OnButtonDown(const Sdk::EInputKey::CType& eKey) { m_inputs.InjectMouseButtonDown(eKey); }
    void OnButtonUp(const Sdk::EInputKey::CType& eKey) { m_inputs.InjectMouseButtonUp(eKey); }

    Sdk::CGuiInputs& m_inputs;
    Sdk::CSlotInputCode m_char;
    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_keyDown;
    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_keyUp;
    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_buttonDown;
    Sdk::CSlotInputKey<Sdk::EInputKey::CType> m_buttonUp;
};

} // namespace Test
