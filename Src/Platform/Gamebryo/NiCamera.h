#pragma once

#include "Platform/Gamebryo/NiAVObject.h"

NiSmartPointer(NiCamera);

class NiCamera : public NiAVObject
{
    NiDeclareRTTI;
};
