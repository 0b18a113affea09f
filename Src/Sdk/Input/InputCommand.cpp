/*
 * Connects named input commands to the signals that run their handlers. The manager finds or
 * creates one signal per upper-cased name, and adding, removing and connecting all go through that
 * lookup. A context owns its slots and only lends them to the manager's signals, so it can
 * withdraw its own handlers without disturbing others.
 */
#include "Sdk/Input/InputCommand.h"

#include <cctype>

namespace Sdk
{
// ---- CInputCommandManager ----

CInputCommandManager::~CInputCommandManager()
{
    Release();
    m_mCommands.clear();
}

bool CInputCommandManager::Init()
{
    return true;
}

void CInputCommandManager::Release()
{
    for (auto& kEntry : m_mCommands)
    {
        if (kEntry.second.iKind == KIND_OWNED)
        {
            // The map entry stays with an empty signal, which FindSignal refills on the next
            // lookup; pointers it returned earlier are now invalid.
            kEntry.second.pSignal.reset();
        }
    }
}

std::string CInputCommandManager::GetCommandKey(const std::string& strName)
{
    std::string strKey = strName;
    for (char& c : strKey)
    {
        // The cast to unsigned char is needed because toupper is undefined for negative char
        // values.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return strKey;
}

CInputCommandSignal* CInputCommandManager::FindSignal(const std::string& strName)
{
    CEntry& kEntry = m_mCommands[GetCommandKey(strName)];
    if (!kEntry.pSignal)
    {
        kEntry.pSignal = std::make_unique<CInputCommandSignal>();
        kEntry.iKind = KIND_OWNED;
        kEntry.pSignal->Connect(new CInputCommandSlot(), CONNECT_GIVE_SLOT);
    }
    return kEntry.pSignal.get();
}

bool CInputCommandManager::AddCommand(const std::string& strName, const CInputCommandFunction& kFunction)
{
    FindSignal(strName)->Connect(new CInputCommandSlot(kFunction), CONNECT_GIVE_SLOT);
    return true;
}

bool CInputCommandManager::RemoveCommand(const std::string& strName)
{
    // Removing an unknown name creates its signal first, so this succeeds too.
    CInputCommandSignal::Connection().DisconnectAll(FindSignal(strName));
    return true;
}

bool CInputCommandManager::ConnectSlot(const std::string& strName, CInputCommandSlot& kSlot)
{
    return FindSignal(strName)->Connect(&kSlot, CONNECT_KEEP_SLOT);
}

// ---- CInputCommandContext ----

CInputCommandContext::~CInputCommandContext() = default;

bool CInputCommandContext::Init(CInputCommandManager* pManager)
{
    if (pManager == nullptr)
    {
        return false;
    }
    m_pManager = pManager;
    m_sNames.clear();
    return true;
}

// Call RemoveAll before this: with the manager cleared, RemoveAll returns false and leaves the
// slots connected.
void CInputCommandContext::Release()
{
    m_pManager = nullptr;
    m_sNames.clear();
}

bool CInputCommandContext::AddCommand(const std::string& strName, const CInputCommandFunction& kFunction)
{
    if (m_pManager == nullptr)
    {
        return false;
    }
    m_sNames.insert(strName);
    // Each slot has its own allocation, so its address, which the signal is given, survives growth
    // of the vector.
    m_vpSlots.push_back(std::make_unique<CInputCommandSlot>(kFunction));
    return m_pManager->ConnectSlot(strName, *m_vpSlots.back());
}

bool CInputCommandContext::RemoveAll()
{
    if (m_pManager == nullptr)
    {
        return false;
    }
    // Destroying a slot disconnects it from its signal; other owners keep theirs.
    m_vpSlots.clear();
    return true;
}
} // namespace Sdk
