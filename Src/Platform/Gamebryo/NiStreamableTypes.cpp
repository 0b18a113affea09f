/*
 * Builds the table from block type names to functions that each make an empty object of that type.
 * Entry takes the name from the class's RTTI, the same source NiStream uses for the names it
 * writes, so a saved name matches its key here.
 */
#include "Platform/Gamebryo/NiStreamableTypes.h"

#include "Platform/Gamebryo/NiAnimation.h"
#include "Platform/Gamebryo/NiCamera.h"
#include "Platform/Gamebryo/NiExtraData.h"
#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiLight.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Platform/Gamebryo/NiProperty.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

namespace
{
template <class T> NiObject* CreateBlock()
{
    // The object is handed out as a plain pointer, so the receiver has to take a reference to it.
    return new T;
}

template <class T> std::pair<std::string, NiFactoryRegistry::CreateFunction> Entry()
{
    return {NiGetRTTI(T)->GetName(), &CreateBlock<T>};
}
} // namespace

std::map<std::string, NiFactoryRegistry::CreateFunction> NiGetEngineBlockTypes()
{
    // Listed classes must be default constructible, and their RTTI names must differ, since the
    // map keeps one entry for each name.
    return {
        Entry<NiNode>(),
        Entry<NiCamera>(),
        Entry<NiAmbientLight>(),
        Entry<NiDirectionalLight>(),
        Entry<NiTriShape>(),
        Entry<NiTriShapeData>(),
        Entry<NiLines>(),
        Entry<NiLinesData>(),
        Entry<NiSkinInstance>(),
        Entry<NiSkinData>(),
        Entry<NiSkinPartition>(),
        Entry<NiAlphaProperty>(),
        Entry<NiFogProperty>(),
        Entry<NiMaterialProperty>(),
        Entry<NiVertexColorProperty>(),
        Entry<NiZBufferProperty>(),
        Entry<NiStencilProperty>(),
        Entry<NiTexturingProperty>(),
        Entry<NiSourceTexture>(),
        Entry<NiPixelData>(),
        Entry<NiStringExtraData>(),
        Entry<NiFloatsExtraData>(),
        Entry<NiColorExtraData>(),
        Entry<NiIntegerExtraData>(),
        Entry<NiTextKeyExtraData>(),
        Entry<NiTransformData>(),
        Entry<NiTransformInterpolator>(),
        Entry<NiTransformController>(),
        Entry<NiStringPalette>(),
        Entry<NiDefaultAVObjectPalette>(),
        Entry<NiControllerSequence>(),
        Entry<NiControllerManager>(),
    };
}
