/*
 * Declares the render-state properties an object can carry, with their defaults and accessors.
 * Type gives a property's place in EType, so code holding an NiProperty can tell which kind it
 * has. Several classes pack switches into m_usFlags, and their setters change just the bits they
 * own. NiTexturingProperty also owns objects: a fixed array and a growing list of maps, each map
 * holding a reference to its texture. The Stream methods carry the fields in file order, so
 * defaults matter for objects made in code and for fields a file leaves out.
 */
#pragma once

#include "Platform/Gamebryo/NiMath.h"
#include "Platform/Gamebryo/NiObject.h"
#include "Platform/Gamebryo/NiSourceTexture.h"

#include <cstdint>
#include <memory>
#include <vector>

NiSmartPointer(NiProperty);

// Render state attached to an object; one of each type per object. Models
// and their clones share their properties.
class NiProperty : public NiObjectNET
{
    NiDeclareRTTI;

public:
    // The values run from 0 without a gap, so MAX_TYPES can size an array indexed by Type().
    enum EType
    {
        ALPHA = 0,
        DITHER = 1,
        FOG = 2,
        MATERIAL = 3,
        REND_SPEC = 4,
        SHADE = 5,
        SPECULAR = 6,
        STENCIL = 7,
        TEXTURING = 8,
        VERTEX_COLOR = 9,
        WIREFRAME = 10,
        ZBUFFER = 11,
        MAX_TYPES = 12,
    };
    virtual int Type() const = 0;
    // Changing a property through one model therefore changes it for its clones too.
    bool IsSharedOnClone() const override { return true; }
};

NiSmartPointer(NiAlphaProperty);
class NiAlphaProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    int Type() const override { return ALPHA; }
    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t us) { m_usFlags = us; }
    bool GetAlphaBlending() const { return (m_usFlags & 1) != 0; }
    // The arithmetic is done in int after promotion, hence the cast back; bits 1 to 15 keep their
    // values.
    void SetAlphaBlending(bool b) { m_usFlags = static_cast<uint16_t>(b ? (m_usFlags | 1) : (m_usFlags & ~1)); }
    // The blend factors of the source and of what is drawn over, four bits
    // each above the enable bit.
    enum AlphaFunction : uint16_t
    {
        // The values count up from 0 and are stored in the flags as they stand, so inserting or
        // reordering a name would change the meaning of saved files.
        ALPHA_ONE = 0,
        ALPHA_ZERO,
        ALPHA_SRCCOLOR,
        ALPHA_INVSRCCOLOR,
        ALPHA_DESTCOLOR,
        ALPHA_INVDESTCOLOR,
        ALPHA_SRCALPHA,
        ALPHA_INVSRCALPHA,
        ALPHA_DESTALPHA,
        ALPHA_INVDESTALPHA,
        ALPHA_SRCALPHASAT
    };
    // Bit 0 is the enable bit, bits 1 to 4 hold the source factor and bits 5 to 8 the destination
    // factor.
    AlphaFunction GetSrcBlendMode() const { return static_cast<AlphaFunction>((m_usFlags >> 1) & 0xF); }
    // 0x1E covers bits 1 to 4. Setting ALPHA_ONE on 0xED gives 0xE1. The new value isn't masked,
    // so it must fit in four bits.
    void SetSrcBlendMode(AlphaFunction e) { m_usFlags = static_cast<uint16_t>((m_usFlags & ~0x1E) | (e << 1)); }
    AlphaFunction GetDestBlendMode() const { return static_cast<AlphaFunction>((m_usFlags >> 5) & 0xF); }
    // 0x1E0 covers bits 5 to 8. Setting ALPHA_ONE on 0xED gives 0x0D, with the source factor and
    // enable bit unchanged.
    void SetDestBlendMode(AlphaFunction e) { m_usFlags = static_cast<uint16_t>((m_usFlags & ~0x1E0) | (e << 5)); }
    uint8_t GetTestRef() const { return m_ucThreshold; }
    void SetTestRef(uint8_t uc) { m_ucThreshold = uc; }
    void Stream(NiArchive& kArchive) override;

private:
    // 0xED has bit 0 set, 6 in the source bits and 7 in the destination bits: blending on,
    // ALPHA_SRCALPHA over ALPHA_INVSRCALPHA.
    uint16_t m_usFlags = 0x00ED;
    uint8_t m_ucThreshold = 0;
};

NiSmartPointer(NiFogProperty);
class NiFogProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    int Type() const override { return FOG; }
    bool GetFog() const { return (m_usFlags & 1) != 0; }
    // Bit 0 is the switch; the other bits pass through as loaded.
    void SetFog(bool b) { m_usFlags = static_cast<uint16_t>(b ? (m_usFlags | 1) : (m_usFlags & ~1)); }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float f) { m_fDepth = f; }
    const NiColor& GetFogColor() const { return m_kColor; }
    void SetFogColor(const NiColor& k) { m_kColor = k; }
    void Stream(NiArchive& kArchive) override;

private:
    uint16_t m_usFlags = 0;
    float m_fDepth = 1.0f;
    NiColor m_kColor;
};

NiSmartPointer(NiMaterialProperty);
// Has no flags or accessors: callers read and write the fields directly.
class NiMaterialProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    int Type() const override { return MATERIAL; }
    NiColor m_kAmbient{0.5f, 0.5f, 0.5f};
    NiColor m_kDiffuse{0.5f, 0.5f, 0.5f};
    NiColor m_kSpecular{0.0f, 0.0f, 0.0f};
    NiColor m_kEmissive{0.0f, 0.0f, 0.0f};
    float m_fShininess = 4.0f;
    float m_fAlpha = 1.0f;
    void Stream(NiArchive& kArchive) override;
};

NiSmartPointer(NiVertexColorProperty);
class NiVertexColorProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    enum ESourceVertexMode
    {
        SOURCE_IGNORE = 0,
        SOURCE_EMISSIVE = 1,
        SOURCE_AMB_DIFF = 2,
    };
    enum ELightingMode
    {
        LIGHTING_E = 0,
        LIGHTING_E_A_D = 1,
    };
    int Type() const override { return VERTEX_COLOR; }
    // Both modes are kept as plain integers, so a file value outside the enums comes back
    // unchanged and callers must be ready for it.
    uint32_t GetSourceMode() const { return m_uiSourceMode; }
    void SetSourceMode(uint32_t ui) { m_uiSourceMode = ui; }
    uint32_t GetLightingMode() const { return m_uiLightingMode; }
    void SetLightingMode(uint32_t ui) { m_uiLightingMode = ui; }
    void Stream(NiArchive& kArchive) override;

private:
    // Carried by Stream alone, so a loaded value is saved again as it was.
    uint16_t m_usFlags = 0;
    uint32_t m_uiSourceMode = SOURCE_AMB_DIFF;
    uint32_t m_uiLightingMode = LIGHTING_E_A_D;
};

NiSmartPointer(NiZBufferProperty);
class NiZBufferProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    int Type() const override { return ZBUFFER; }
    bool GetZBufferTest() const { return (m_usFlags & 1) != 0; }
    void SetZBufferTest(bool b) { m_usFlags = static_cast<uint16_t>(b ? (m_usFlags | 1) : (m_usFlags & ~1)); }
    // Bit 1 is the write switch and bit 0 the test switch, each changed without touching the
    // other: turning writing off on 3 leaves 1.
    bool GetZBufferWrite() const { return (m_usFlags & 2) != 0; }
    void SetZBufferWrite(bool b) { m_usFlags = static_cast<uint16_t>(b ? (m_usFlags | 2) : (m_usFlags & ~2)); }
    uint32_t GetTestFunction() const { return m_uiFunction; }
    void SetTestFunction(uint32_t ui) { m_uiFunction = ui; }
    void Stream(NiArchive& kArchive) override;

private:
    // Test and write both on.
    uint16_t m_usFlags = 3;
    uint32_t m_uiFunction = 3;
};

NiSmartPointer(NiStencilProperty);
class NiStencilProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    enum EDrawMode
    {
        DRAW_CCW_OR_BOTH = 0,
        DRAW_CCW = 1,
        DRAW_CW = 2,
        DRAW_BOTH = 3,
    };
    int Type() const override { return STENCIL; }
    uint32_t GetDrawMode() const { return m_uiDrawMode; }
    void SetDrawMode(uint32_t ui) { m_uiDrawMode = ui; }
    // Any nonzero byte from a file counts as on, while SetStencilOn stores just 0 or 1.
    bool GetStencilOn() const { return m_ucEnabled != 0; }
    void SetStencilOn(bool b) { m_ucEnabled = b ? 1 : 0; }
    void Stream(NiArchive& kArchive) override;

private:
    uint8_t m_ucEnabled = 0;
    // The fields from here to m_uiPassAction have no accessors and travel between file and object
    // uninterpreted.
    uint32_t m_uiFunction = 0;
    uint32_t m_uiReference = 0;
    uint32_t m_uiMask = 0xFFFFFFFF;
    uint32_t m_uiFailAction = 0;
    uint32_t m_uiZFailAction = 0;
    uint32_t m_uiPassAction = 0;
    uint32_t m_uiDrawMode = DRAW_CCW_OR_BOTH;
};

NiSmartPointer(NiTexturingProperty);
class NiTexturingProperty : public NiProperty
{
    NiDeclareRTTI;

public:
    enum EClampMode : uint32_t
    {
        // The values work as two bits: bit 0 wraps T and bit 1 wraps S, so 3 wraps both.
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T = 1,
        WRAP_S_CLAMP_T = 2,
        WRAP_S_WRAP_T = 3,
    };
    enum EFilterMode : uint32_t
    {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
    };
    // Map slots in file order.
    enum EMap
    {
        // The values index m_apkMaps and give the order in the stream. FIXED_MAP_COUNT is also the
        // count a loaded file must state, so adding a slot changes the format.
        BASE_INDEX = 0,
        DARK_INDEX = 1,
        DETAIL_INDEX = 2,
        GLOSS_INDEX = 3,
        GLOW_INDEX = 4,
        BUMP_INDEX = 5,
        DECAL_BASE = 6,
        FIXED_MAP_COUNT = 7,
    };

    // A texture reference with its sampling settings and an optional texture transform. Stream
    // isn't virtual, so it knows nothing of fields added by ShaderMap.
    class Map
    {
    public:
        Map() = default;
        Map(NiTexture* pkTexture, uint32_t uiTextureIndex, EClampMode eClamp = WRAP_S_WRAP_T,
            EFilterMode eFilter = FILTER_TRILERP)
            : m_spTexture(pkTexture), m_eClampMode(eClamp), m_eFilterMode(eFilter), m_uiTextureIndex(uiTextureIndex)
        {
        }
        NiTexture* GetTexture() const { return m_spTexture; }
        void SetTexture(NiTexture* pk) { m_spTexture = pk; }
        EClampMode GetClampMode() const { return m_eClampMode; }
        EFilterMode GetFilterMode() const { return m_eFilterMode; }
        uint32_t GetTextureIndex() const { return m_uiTextureIndex; }
        void Stream(NiArchive& kArchive);

        NiPointer<NiTexture> m_spTexture;
        EClampMode m_eClampMode = WRAP_S_WRAP_T;
        EFilterMode m_eFilterMode = FILTER_TRILERP;
        uint32_t m_uiTextureIndex = 0;
        int16_t m_sPS2L = 0;
        int16_t m_sPS2K = -75;
        bool m_bHasTransform = false;
        // The fields from here to m_kCenter are streamed just when m_bHasTransform is set;
        // otherwise a loaded map keeps these defaults.
        NiPoint2 m_kTranslation;
        NiPoint2 m_kTiling{1.0f, 1.0f};
        float m_fRotation = 0.0f;
        uint32_t m_uiTransformMethod = 0;
        NiPoint2 m_kCenter;
    };
    // A map with an ID. The property keeps these in a list of their own type, so each is deleted
    // as a ShaderMap, and streams m_uiID itself after the Map part.
    class ShaderMap : public Map
    {
    public:
        ShaderMap() = default;
        ShaderMap(NiTexture* pkTexture, uint32_t uiTextureIndex, EClampMode eClamp, EFilterMode eFilter, uint32_t uiID)
            : Map(pkTexture, uiTextureIndex, eClamp, eFilter), m_uiID(uiID)
        {
        }
        uint32_t GetID() const { return m_uiID; }
        uint32_t m_uiID = 0;
    };

    int Type() const override { return TEXTURING; }

    // Null means either an empty slot or an index of 7 and above.
    Map* GetMap(unsigned int uiIndex) const { return uiIndex < FIXED_MAP_COUNT ? m_apkMaps[uiIndex].get() : nullptr; }
    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    Map* GetGlossMap() const { return GetMap(GLOSS_INDEX); }
    Map* GetGlowMap() const { return GetMap(GLOW_INDEX); }
    // Maps are owned by the property: setting one takes it over.
    void SetMap(unsigned int uiIndex, Map* pkMap);
    // The map must come from new. The caller must not delete it or put it in a second slot, since
    // the slot's unique_ptr deletes it.
    void SetBaseMap(Map* pkMap) { SetMap(BASE_INDEX, pkMap); }
    void SetGlossMap(Map* pkMap) { SetMap(GLOSS_INDEX, pkMap); }
    void SetGlowMap(Map* pkMap) { SetMap(GLOW_INDEX, pkMap); }
    // Null when there is no base map and also when the base map has no texture.
    NiTexture* GetBaseTexture() const { return GetBaseMap() ? GetBaseMap()->GetTexture() : nullptr; }

    unsigned int GetShaderArrayCount() const { return static_cast<unsigned int>(m_vpkShaderMaps.size()); }
    ShaderMap* GetShaderMap(unsigned int uiIndex) const
    {
        // A slot inside the list can be empty as well, so a valid index may still answer null.
        return uiIndex < m_vpkShaderMaps.size() ? m_vpkShaderMaps[uiIndex].get() : nullptr;
    }
    // Takes ownership; replaces a map already in the slot.
    void SetShaderMap(unsigned int uiIndex, ShaderMap* pkMap);

    void Stream(NiArchive& kArchive) override;

private:
    uint32_t m_uiApplyMode = 2;
    // Luma scale 1 and offset 0, then an identity matrix. Streamed together with the bump map, so
    // without one these defaults stay.
    float m_afBumpValues[6] = {1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<Map> m_apkMaps[FIXED_MAP_COUNT];
    // The position in the list is the slot number, so empty entries are kept.
    std::vector<std::unique_ptr<ShaderMap>> m_vpkShaderMaps;
};
