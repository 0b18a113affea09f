#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/Singleton.h"
#include "Sdk/Input/InputKey.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Sdk
{
// Maps command names (without regard to case) to the signals that bindings
// fire; every delegate registered under a name is called, in registration
// order, when one of its bindings fires.
class CInputCommandManager : public CSingleton<CInputCommandManager>
{
    SDK_CLASS_DESC_ROOT(CInputCommandManager)

public:
    // The kind of every entry: a signal the manager created and deletes.
    static constexpr int KIND_OWNED = 4;

    CInputCommandManager() = default;
    ~CInputCommandManager() override;

    virtual bool Init();
    // Deletes every signal; a later lookup makes the name's signal again.
    virtual void Release();

    // Never null: a name seen for the first time gets a new signal, with one
    // empty delegate connected.
    CInputCommandSignal* FindSignal(const std::string& strName);
    // The signal takes the delegate's slot over.
    bool AddCommand(const std::string& strName, const CInputCommandFunction& kFunction);
    // Disconnects every delegate of the name, of every owner.
    bool RemoveCommand(const std::string& strName);
    // Connects a slot that the caller keeps and destroys (command contexts).
    bool ConnectSlot(const std::string& strName, CInputCommandSlot& kSlot);

    static std::string GetCommandKey(const std::string& strName);

private:
    struct CEntry
    {
        std::unique_ptr<CInputCommandSignal> pSignal;
        int iKind = KIND_OWNED;
    };

    std::map<std::string, CEntry> m_mCommands;
};

// One owner's commands (a game state, an actor): the owner adds them when it
// starts and removes them with RemoveAll when it stops, which disconnects
// this owner's delegates only.
class CInputCommandContext
{
    SDK_CLASS_DESC_ROOT(CInputCommandContext)

public:
    CInputCommandContext() = default;
    virtual ~CInputCommandContext();
    CInputCommandContext(const CInputCommandContext&) = delete;
    CInputCommandContext& operator=(const CInputCommandContext&) = delete;

    // False without a manager.
    virtual bool Init(CInputCommandManager* pManager);
    virtual void Release();

    bool AddCommand(const std::string& strName, const CInputCommandFunction& kFunction);
    // A member function of the owner, void(CInputKey*).
    template <auto Function, class TObject> bool AddCommand(const std::string& strName, TObject* pObject)
    {
        return AddCommand(strName, CInputCommandFunction::Bind<Function>(pObject));
    }
    bool RemoveAll();

    const std::set<std::string>& GetNames() const { return m_sNames; }

private:
    CInputCommandManager* m_pManager = nullptr;
    std::set<std::string> m_sNames;
    std::vector<std::unique_ptr<CInputCommandSlot>> m_vpSlots;
};
} // namespace Sdk
