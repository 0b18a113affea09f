// Binding texts come from data files and the user's key-binding file: any
// text must parse to a key tree or to nothing, within bounded time and stack,
// and the tree must survive a few frames of evaluation.

#include "Sdk/Input/InputCommand.h"
#include "Sdk/Input/InputKeyManager.h"
#include "Sdk/Input/Win32/InputStatePad.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace
{
struct CParserWorld
{
    CParserWorld()
    {
        m_kKeys.Init(&m_kKeyboard, &m_kMouse, &m_kPad);
        m_kCommands.Init();
    }

    // Device states that read nothing: every key is up.
    Sdk::Win32::CInputStatePad m_kKeyboard;
    Sdk::Win32::CInputStatePad m_kMouse;
    Sdk::Win32::CInputStatePad m_kPad;
    Sdk::CInputKeyVirtualManager m_kKeys;
    Sdk::CInputCommandManager m_kCommands;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t uiSize)
{
    static CParserWorld s_world;
    const std::string strText(reinterpret_cast<const char*>(pData), uiSize);
    std::unique_ptr<Sdk::CInputKeyVirtual> pKey(
        s_world.m_kKeys.CreateVirtualKey(&s_world.m_kCommands, "Fuzz", strText));
    if (pKey)
    {
        for (int iFrame = 0; iFrame < 3; ++iFrame)
        {
            Sdk::CInputKey::UpdateOnce(*pKey, 20);
            pKey->IsDown();
            pKey->IsReleased();
            pKey->GetValue();
            pKey->UsesKey(Sdk::EInputKey::KEY_A);
            pKey->Clear();
        }
        pKey->Release();
    }
    std::unique_ptr<Sdk::CInputKey> pPlain(s_world.m_kKeys.CreateKeyFromText(strText));
    return 0;
}
