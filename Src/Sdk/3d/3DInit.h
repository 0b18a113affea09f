#pragma once

#include "Sdk/Common/ClassDesc.h"

namespace Sdk
{
class CDataTree;

// Base of the kit's 3D init records: the settings node (may be null).
class C3DInit
{
    SDK_CLASS_DESC_ROOT(C3DInit)

public:
    explicit C3DInit(const CDataTree* pSettings = nullptr) : m_pSettings(pSettings) {}
    virtual ~C3DInit() = default;
    const CDataTree* m_pSettings;
};
} // namespace Sdk
