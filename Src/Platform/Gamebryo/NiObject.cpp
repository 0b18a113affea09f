#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiNode.h"

NiImplementRootRTTI(NiObject);
NiImplementRTTI(NiObjectNET, NiObject);
NiImplementRTTI(NiAVObject, NiObjectNET);
NiImplementRTTI(NiNode, NiAVObject);
NiImplementRTTI(NiCamera, NiAVObject);
