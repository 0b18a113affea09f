#pragma once

#include <CEGUI/GeometryBuffer.h>
#include <CEGUI/Quaternion.h>
#include <CEGUI/Rect.h>
#include <CEGUI/RenderTarget.h>
#include <CEGUI/Renderer.h>
#include <CEGUI/Texture.h>
#include <CEGUI/TextureTarget.h>
#include <CEGUI/Vector.h>
#include <CEGUI/Window.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class NiDX9Device;
class NiDX9Renderer;
class NiDX9TextureRenderTarget;

namespace Sdk
{
class NiCeguiRenderer;

// A GUI texture: pixels kept in memory (RGBA rows from the top) and their
// device texture, or the texture of a render target it only shows.
class NiCeguiTexture : public CEGUI::Texture
{
public:
    NiCeguiTexture(NiCeguiRenderer& owner, const CEGUI::String& strName);
    ~NiCeguiTexture() override;

    const CEGUI::String& getName() const override { return m_strName; }
    const CEGUI::Sizef& getSize() const override { return m_kSize; }
    const CEGUI::Sizef& getOriginalDataSize() const override { return m_kDataSize; }
    const CEGUI::Vector2f& getTexelScaling() const override { return m_kTexelScaling; }
    void loadFromFile(const CEGUI::String& strFileName, const CEGUI::String& strResourceGroup) override;
    void loadFromMemory(const void* pBuffer, const CEGUI::Sizef& kSize, PixelFormat eFormat) override;
    void blitFromMemory(const void* pSourceData, const CEGUI::Rectf& kArea) override;
    void blitToMemory(void* pTargetData) override;
    bool isPixelFormatSupported(const PixelFormat eFormat) const override;

    // A blank texture of that size.
    void SetSize(const CEGUI::Sizef& kSize);
    // Shows a device texture that another object owns.
    void SetExternal(uint32_t uiHandle, const CEGUI::Sizef& kSize);
    uint32_t GetHandle() const { return m_uiHandle; }
    // Uploads its kept pixels again on a device that replaced the old one.
    void Remake();
    const std::string& GetFileName() const { return m_strFileName; }

private:
    void Upload();
    void ReleaseHandle();
    void SetSizes(const CEGUI::Sizef& kSize);

    NiCeguiRenderer& m_kOwner;
    CEGUI::String m_strName;
    std::string m_strFileName;
    std::vector<uint8_t> m_vPixels;
    uint32_t m_uiHandle = 0;
    bool m_bExternal = false;
    CEGUI::Sizef m_kSize{0.0f, 0.0f};
    CEGUI::Sizef m_kDataSize{0.0f, 0.0f};
    CEGUI::Vector2f m_kTexelScaling{0.0f, 0.0f};
};

// What CEGUI draws one piece of a window with: vertices in batches of one
// texture and one clipping, moved, turned about a pivot and drawn through
// the device.
class NiCeguiGeometryBuffer : public CEGUI::GeometryBuffer
{
public:
    explicit NiCeguiGeometryBuffer(NiCeguiRenderer& owner);
    ~NiCeguiGeometryBuffer() override;

    void draw() const override;
    void setTranslation(const CEGUI::Vector3f& v) override;
    void setRotation(const CEGUI::Quaternion& r) override;
    void setPivot(const CEGUI::Vector3f& p) override;
    void setClippingRegion(const CEGUI::Rectf& region) override;
    void appendVertex(const CEGUI::Vertex& vertex) override;
    void appendGeometry(const CEGUI::Vertex* const vbuff, CEGUI::uint vertex_count) override;
    void setActiveTexture(CEGUI::Texture* texture) override;
    void reset() override;
    CEGUI::Texture* getActiveTexture() const override { return m_pActiveTexture; }
    CEGUI::uint getVertexCount() const override { return static_cast<CEGUI::uint>(m_vVertices.size() / FLOATS); }
    CEGUI::uint getBatchCount() const override { return static_cast<CEGUI::uint>(m_vBatches.size()); }
    void setRenderEffect(CEGUI::RenderEffect* effect) override { m_pEffect = effect; }
    CEGUI::RenderEffect* getRenderEffect() override { return m_pEffect; }
    void setClippingActive(const bool active) override;
    bool isClippingActive() const override { return m_bClipping; }

    // Device buffers go before a device reset and are made again on the next draw.
    void DropDeviceBuffers() const;
    // The transform of a point of the buffer into pixels of its target.
    CEGUI::Vector2f Transform(const CEGUI::Vector2f& kPoint) const;

    static constexpr size_t FLOATS = 9;

private:
    struct CBatch
    {
        NiCeguiTexture* pTexture = nullptr;
        size_t uiFirst = 0;
        size_t uiCount = 0;
        bool bClip = true;
        mutable uint32_t uiBuffer = 0;
    };
    void UpdateMatrix() const;

    NiCeguiRenderer& m_kOwner;
    std::vector<float> m_vVertices;
    std::vector<CBatch> m_vBatches;
    NiCeguiTexture* m_pActiveTexture = nullptr;
    CEGUI::Vector3f m_kTranslation{0.0f, 0.0f, 0.0f};
    CEGUI::Quaternion m_kRotation = CEGUI::Quaternion::IDENTITY;
    CEGUI::Vector3f m_kPivot{0.0f, 0.0f, 0.0f};
    CEGUI::Rectf m_kClip{0.0f, 0.0f, 0.0f, 0.0f};
    bool m_bClipping = true;
    CEGUI::RenderEffect* m_pEffect = nullptr;
    mutable bool m_bDirty = true;
    mutable bool m_bMatrixValid = false;
    mutable float m_afMatrix[16] = {};
};

// Where geometry goes: the frame buffer, or a texture CEGUI draws windows into.
class NiCeguiRenderTarget : public CEGUI::TextureTarget
{
public:
    NiCeguiRenderTarget(NiCeguiRenderer& owner, bool bTexture);
    ~NiCeguiRenderTarget() override;

    void draw(const CEGUI::GeometryBuffer& buffer) override;
    void draw(const CEGUI::RenderQueue& queue) override;
    void setArea(const CEGUI::Rectf& area) override;
    const CEGUI::Rectf& getArea() const override { return m_kArea; }
    bool isImageryCache() const override { return m_bTexture; }
    void activate() override;
    void deactivate() override;
    void unprojectPoint(const CEGUI::GeometryBuffer& buff, const CEGUI::Vector2f& p_in,
                        CEGUI::Vector2f& p_out) const override;
    void clear() override;
    CEGUI::Texture& getTexture() const override;
    void declareRenderSize(const CEGUI::Sizef& sz) override;
    // Makes its device target again on a device that replaced the old one.
    void Remake();
    bool isRenderingInverted() const override { return m_bTexture; }

private:
    NiCeguiRenderer& m_kOwner;
    bool m_bTexture;
    CEGUI::Rectf m_kArea{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_uiTarget = 0;
    std::unique_ptr<NiCeguiTexture> m_pTexture;
};

// CEGUI's renderer on the engine's DX9-style renderer and its device: the
// GUI draws over the scene in the frame the engine has open, every state it
// changes is put back after, textures keep their pixels across a device
// reset and geometry is rebuilt around it.
class NiCeguiRenderer : public CEGUI::Renderer
{
public:
    ~NiCeguiRenderer() override;

    // Null when the engine renderer has no device or the GUI program cannot be made.
    static std::unique_ptr<NiCeguiRenderer> Create(NiDX9Renderer& kEngine);

    CEGUI::RenderTarget& getDefaultRenderTarget() override { return *m_pDefaultTarget; }
    CEGUI::GeometryBuffer& createGeometryBuffer() override;
    void destroyGeometryBuffer(const CEGUI::GeometryBuffer& buffer) override;
    void destroyAllGeometryBuffers() override;
    CEGUI::TextureTarget* createTextureTarget() override;
    void destroyTextureTarget(CEGUI::TextureTarget* target) override;
    void destroyAllTextureTargets() override;
    CEGUI::Texture& createTexture(const CEGUI::String& name) override;
    CEGUI::Texture& createTexture(const CEGUI::String& name, const CEGUI::String& filename,
                                  const CEGUI::String& resourceGroup) override;
    CEGUI::Texture& createTexture(const CEGUI::String& name, const CEGUI::Sizef& size) override;
    void destroyTexture(CEGUI::Texture& texture) override;
    void destroyTexture(const CEGUI::String& name) override;
    void destroyAllTextures() override;
    CEGUI::Texture& getTexture(const CEGUI::String& name) const override;
    bool isTextureDefined(const CEGUI::String& name) const override;
    void beginRendering() override;
    void endRendering() override;
    void setDisplaySize(const CEGUI::Sizef& size) override;
    const CEGUI::Sizef& getDisplaySize() const override { return m_kDisplaySize; }
    const CEGUI::Vector2f& getDisplayDPI() const override { return m_kDpi; }
    CEGUI::uint getMaxTextureSize() const override { return 4096; }
    const CEGUI::String& getIdentifierString() const override { return m_strIdentifier; }

    // A GUI texture over a device texture another object owns (a render
    // target's); null for no texture.
    NiCeguiTexture* CreateTextureFromDevice(uint32_t uiHandle, const CEGUI::Sizef& kSize);

    NiDX9Device& GetDevice() const;
    NiDX9Renderer& GetEngine() const { return m_kEngine; }
    // The program and the target area the next draws use.
    void PrepareDraw(const float* pfMatrix, NiCeguiTexture* pTexture);
    void SetActiveTarget(const CEGUI::Rectf& kArea, uint32_t uiTarget);
    const CEGUI::Rectf& GetActiveArea() const { return m_kActiveArea; }
    uint32_t GetActiveTarget() const { return m_uiActiveTarget; }

    // Translucent clock overlays over windows, drawn each frame where the
    // marker window stands in the drawing order (over what is behind it).
    int AddCooldownOverlay(const CEGUI::Window* pWindow, float fRed, float fGreen, float fBlue, float fAlpha);
    void SetCooldownOverlayRatio(int iIndex, float fRatio);
    void ClearCooldownOverlays();
    void SetOverlayMarker(CEGUI::Window* pWindow);
    bool IsOverlayMarker(const NiCeguiGeometryBuffer* pBuffer) const { return pBuffer == m_pMarkerBuffer; }
    void DrawCooldownOverlays();
    // The 24 vertices (x, y, then the colour) of one overlay's covered turn; empty for none.
    static std::vector<float> OverlayTriangles(float fX, float fY, float fWidth, float fHeight, float fRatio);

    // Statistics of the frames drawn since the last reset of the counters.
    unsigned int GetDrawCount() const { return m_uiDraws; }
    void ResetCounters();
    void CountDraw() { ++m_uiDraws; }

    // Where the GUI's drawing time goes, kept only while timing is on (the
    // clock reads cost more than a cached frame): the time spent in this
    // renderer's operations, and the part of it spent in device calls.
    struct CTimeShares
    {
        double m_dRendererSeconds = 0.0;
        double m_dDeviceSeconds = 0.0;
    };
    void SetTiming(bool bOn) { m_bTiming = bOn; }
    const CTimeShares& GetTimeShares() const { return m_kTimes; }

    // Adds the time of its scope to one share, once however deeply the
    // renderer's operations call each other.
    class CScopedTime
    {
    public:
        CScopedTime(const NiCeguiRenderer& kRenderer, bool bDevice);
        ~CScopedTime();
        CScopedTime(const CScopedTime&) = delete;
        CScopedTime& operator=(const CScopedTime&) = delete;

    private:
        const NiCeguiRenderer* m_pRenderer = nullptr;
        bool m_bDevice = false;
        std::chrono::steady_clock::time_point m_kStart;
    };

private:
    explicit NiCeguiRenderer(NiDX9Renderer& kEngine);
    bool Init();
    // The program and the white texture, made again on a device that
    // replaced the one they were made on.
    bool CreateDeviceObjects();
    static bool OnReset(bool bBeforeReset, void* pvData);
    NiCeguiTexture& AddTexture(const CEGUI::String& name);

    NiDX9Renderer& m_kEngine;
    CEGUI::String m_strIdentifier = "GameBryo CEGUI Renderer";
    CEGUI::Sizef m_kDisplaySize{0.0f, 0.0f};
    CEGUI::Vector2f m_kDpi{96.0f, 96.0f};
    std::unique_ptr<NiCeguiRenderTarget> m_pDefaultTarget;
    std::set<NiCeguiGeometryBuffer*> m_kBuffers;
    std::set<NiCeguiRenderTarget*> m_kTargets;
    std::map<CEGUI::String, std::unique_ptr<NiCeguiTexture>> m_kTextures;
    std::vector<std::unique_ptr<NiCeguiTexture>> m_vExternalTextures;
    uint32_t m_uiProgram = 0;
    int m_iMatrix = -1;
    int m_iArea = -1;
    int m_iSampler = -1;
    uint32_t m_uiWhite = 0;
    unsigned int m_uiDeviceGeneration = 0;
    CEGUI::Rectf m_kActiveArea{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_uiActiveTarget = 0;
    bool m_bSavedDepth = true;
    bool m_bSavedBlend = false;
    NiDX9TextureRenderTarget* m_pSavedTarget = nullptr;
    unsigned int m_uiDraws = 0;
    bool m_bTiming = false;
    // Kept by the const operations CEGUI calls too.
    mutable int m_aiTimingDepth[2] = {0, 0};
    mutable CTimeShares m_kTimes;

    struct CCooldownOverlay
    {
        float fX, fY, fWidth, fHeight;
        float fRed, fGreen, fBlue, fAlpha;
        float fRatio;
    };
    std::vector<CCooldownOverlay> m_vOverlays;
    const CEGUI::GeometryBuffer* m_pMarkerBuffer = nullptr;
    uint32_t m_uiOverlayBuffer = 0;
    friend class NiCeguiGeometryBuffer;
};
} // namespace Sdk
