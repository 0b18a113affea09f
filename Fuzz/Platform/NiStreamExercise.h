#pragma once

// What the model fuzzing does with any bytes: reads them as a KFM and as a NIF
// file; what loads must save and load again, and a loaded scene is then
// updated, cloned, culled and written again, so that whatever the readers
// accept is also safe to use. Answers whether the NIF reader took the bytes.

#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiCloningProcess.h"
#include "Platform/Gamebryo/NiCullingProcess.h"
#include "Platform/Gamebryo/NiKFMTool.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Fuzz
{
// Stops at a broken rule, leaving the input in "model-fuzz-failure.bin".
inline void Require(bool bHolds, const char* pcWhat, const std::string& strDetail, const uint8_t* pucData,
                    size_t uiSize)
{
    if (bHolds)
        return;
    std::fprintf(stderr, "model fuzzing: %s: %s\n", pcWhat, strDetail.c_str());
    if (FILE* pkFile = std::fopen("model-fuzz-failure.bin", "wb"))
    {
        std::fwrite(pucData, 1, uiSize, pkFile);
        std::fclose(pkFile);
    }
    std::abort();
}

inline bool ExerciseModelBytes(const uint8_t* pucData, size_t uiSize)
{
    NiKFMToolPtr spTool = new NiKFMTool;
    if (spTool->Load(pucData, uiSize) == NiKFMTool::KFM_SUCCESS)
    {
        std::vector<uint8_t> vucSaved;
        spTool->Save(vucSaved);
        NiKFMToolPtr spReloaded = new NiKFMTool;
        Require(spReloaded->Load(vucSaved.data(), vucSaved.size()) == NiKFMTool::KFM_SUCCESS,
                "a saved KFM does not load", "", pucData, uiSize);
    }

    NiStream kStream;
    if (!kStream.Load(pucData, uiSize))
        return false;
    // What loads saves, and what it saves loads.
    std::vector<uint8_t> vucSaved;
    Require(kStream.Save(vucSaved), "a loaded file does not save", kStream.GetLastError(), pucData, uiSize);
    NiStream kReloaded;
    Require(kReloaded.Load(vucSaved.data(), vucSaved.size()), "a saved file does not load", kReloaded.GetLastError(),
            pucData, uiSize);

    // Animation may take finite keys out of range (huge scales multiplied,
    // rotations of no length), so the scene saved after it need not load.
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
        spClone->UpdateProperties();
        spClone->UpdateEffects();
        NiCullingProcess kCuller;
        NiVisibleArray kVisible;
        kCuller.Cull(spCamera, spClone, &kVisible);
    }
    kStream.Save(vucSaved);
    return true;
}
} // namespace Fuzz
