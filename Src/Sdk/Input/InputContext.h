#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Input/InputKey.h"

#include <vector>

namespace Sdk
{
class CDataTree;
class CInputManager;

// A named group of bindings loaded from one settings node: each child's name
// is a command, its value the binding text. Updating the context fires the
// commands whose bindings fired, by their mode.
class CInputContext
{
    SDK_CLASS_DESC_ROOT(CInputContext)

public:
    CInputContext() = default;
    virtual ~CInputContext();
    CInputContext(const CInputContext&) = delete;
    CInputContext& operator=(const CInputContext&) = delete;

    // False without a node; bindings that do not parse are skipped.
    bool Load(CInputManager* pManager, const CDataTree* pNode);
    // A null key is reported and left out.
    void Add(CInputKeyVirtual* pKey);
    void Clear();
    // dt in whole milliseconds.
    void Update(int iDt);
    void Step(int iDt);

    const std::vector<CInputKeyVirtual*>& GetKeys() const { return m_vpKeys; }

private:
    static bool Fires(const CInputKeyVirtual& kKey);

    std::vector<CInputKeyVirtual*> m_vpKeys;
};
} // namespace Sdk
