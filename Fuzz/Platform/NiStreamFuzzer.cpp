// Loads any bytes as a NIF file; a loaded scene is updated, cloned, culled
// and written again, so that whatever the reader accepts is also safe to use.

#include "Platform/Gamebryo/NiCloningProcess.h"
#include "Platform/Gamebryo/NiCullingProcess.h"
#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    spTool->Load(pucData, uiSize);

    NiStream kStream;
    if (!kStream.Load(pucData, uiSize))
        return 0;
    NiCameraPtr spCamera = new NiCamera;
    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
    {
        NiAVObject* pkObject = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(i));
        if (!pkObject)
            continue;
        pkObject->Update(0.5f);
        NiCloningProcess kProcess;
        NiAVObjectPtr spClone = static_cast<NiAVObject*>(pkObject->Clone(kProcess));
        spClone->Update(1.0f);
        NiCullingProcess kCuller;
        NiVisibleArray kVisible;
        kCuller.Cull(spCamera, spClone, &kVisible);
    }
    std::vector<uint8_t> vucOut;
    kStream.Save(vucOut);
    return 0;
}
