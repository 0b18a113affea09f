#pragma once

#include "Platform/Gamebryo/NiDX9SystemDesc.h"
#include "Sdk/3d/3DSystemDesc.h"

namespace Sdk
{
namespace Gb
{
class C3DModeDesc : public Sdk::C3DModeDesc
{
    SDK_CLASS_DESC(C3DModeDesc, Sdk::C3DModeDesc)

public:
    using Sdk::C3DModeDesc::Init;
    // The engine mode at one of its refresh rates.
    virtual bool Init(const NiDX9AdapterDesc::ModeDesc* pData, uint32_t uiRefreshRate);
};

class C3DAdapterDesc : public Sdk::C3DAdapterDesc
{
    SDK_CLASS_DESC(C3DAdapterDesc, Sdk::C3DAdapterDesc)

public:
    using Sdk::C3DAdapterDesc::Init;
    // One mode description per refresh rate of every mode whose format the
    // hardware device shows both full screen and in a window.
    virtual bool Init(const NiDX9AdapterDesc* pNiDX9AdapterDesc);
};

class C3DSystemDesc : public Sdk::C3DSystemDesc
{
    SDK_CLASS_DESC(C3DSystemDesc, Sdk::C3DSystemDesc)

public:
    // The adapters of the engine's description that have a hardware device.
    bool Enumerate() override;
    // The same from a given engine description; false for none.
    bool Enumerate(const NiDX9SystemDesc* pNiSystemDesc);
};
} // namespace Gb
} // namespace Sdk
