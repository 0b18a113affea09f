/*
 * Stands in for the graphics device where nothing is to be drawn, and chooses which device a
 * renderer gets. The null device gives out handles from one counter and remembers which textures
 * and targets exist, so a bad handle or an empty size is refused although no pixel is stored.
 * Handle 0 means failure when something is created and the default frame buffer when a target is
 * bound. The factory at the end looks first at an explicit choice in the environment, then at the
 * SDL video driver, and otherwise asks for the GL device.
 */
#include "Platform/Gamebryo/NiDX9Device.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <map>

namespace
{

// Draws nothing; keeps the sizes of its objects so that every call is
// checked as the real device checks it.
class CNullDevice final : public NiDX9Device
{
public:
    bool Open(unsigned int uiWidth, unsigned int uiHeight, bool, std::string& strError) override
    {
        if (uiWidth == 0 || uiHeight == 0)
        {
            strError = "Creation failed: empty frame buffer";
            return false;
        }
        return true;
    }
    bool IsNull() const override { return true; }
    const char* GetDescription() const override { return "null device"; }

    uint32_t CreateTexture(unsigned int uiWidth, unsigned int uiHeight, const uint8_t*) override
    {
        if (uiWidth == 0 || uiHeight == 0)
            return 0;
        // Incrementing first means that numbering starts at 1, which leaves 0 free as the failure
        // value.
        m_kTextures[++m_uiLast] = true;
        return m_uiLast;
    }
    uint32_t CreateVolumeTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiDepth,
                                 const uint8_t* pucRGBA) override
    {
        // The depth is tested here and the other two sizes in CreateTexture, so a zero in one of
        // the three gives 0.
        return uiDepth == 0 ? 0 : CreateTexture(uiWidth, uiHeight, pucRGBA);
    }
    void DestroyTexture(uint32_t uiTexture) override { m_kTextures.erase(uiTexture); }
    uint32_t CreateTarget(unsigned int uiWidth, unsigned int uiHeight) override
    {
        // A target owns a texture of its own and both take a number: on a fresh device the texture
        // gets 1 and the target 2. GetTargetTexture(2) then gives 1.
        uint32_t uiTexture = CreateTexture(uiWidth, uiHeight, nullptr);
        if (uiTexture == 0)
            return 0;
        m_kTargets[++m_uiLast] = uiTexture;
        return m_uiLast;
    }
    void DestroyTarget(uint32_t uiTarget) override
    {
        // Unknown handles, 0 among them, are ignored, so a target whose creation failed may be
        // passed in.
        auto it = m_kTargets.find(uiTarget);
        if (it == m_kTargets.end())
            return;
        // The texture goes first, because its handle is read through the iterator that the erase
        // invalidates.
        DestroyTexture(it->second);
        m_kTargets.erase(it);
    }
    uint32_t GetTargetTexture(uint32_t uiTarget) const override
    {
        auto it = m_kTargets.find(uiTarget);
        return it == m_kTargets.end() ? 0 : it->second;
    }
    bool BindTarget(uint32_t uiTarget) override { return uiTarget == 0 || m_kTargets.count(uiTarget) != 0; }
    bool StretchRect(uint32_t uiSource, const CRect&, uint32_t uiDest, const CRect&, bool) override
    {
        return BindTarget(uiSource) && BindTarget(uiDest);
    }
    bool SetCursorProperties(unsigned int uiHotX, unsigned int uiHotY, unsigned int uiWidth, unsigned int uiHeight,
                             const uint8_t* pucRGBA) override
    {
        // The hot spot has to lie inside the image: with a width of 32, uiHotX may be 0 to 31.
        return pucRGBA != nullptr && uiWidth > 0 && uiHeight > 0 && uiHotX < uiWidth && uiHotY < uiHeight;
    }
    void ShowCursor(bool) override {}
    void Clear(const float*, float, unsigned int) override {}
    void Present() override {}
    bool ReadPixels(unsigned int, unsigned int, unsigned int, unsigned int, std::vector<uint8_t>&) override
    {
        return false;
    }
    bool ReadTexture(uint32_t, std::vector<uint8_t>&) override { return false; }
    bool SetGammaRamp(const uint16_t*) override { return false; }
    uint32_t CreateProgram(const std::string&, const std::string&, const std::vector<std::string>&,
                           std::string&) override
    {
        return ++m_uiLast;
    }
    void DestroyProgram(uint32_t) override {}
    bool UseProgram(uint32_t) override { return true; }
    // The renderer's program proxy skips locations below 0, so -1 turns later uniform and sampler
    // calls into no-ops.
    int GetUniform(uint32_t, const std::string&) override { return -1; }
    void SetUniform(int, unsigned int, const float*) override {}
    void SetSampler(int, unsigned int, uint32_t) override {}
    // An empty buffer gets handle 0, which both draw calls below refuse.
    uint32_t CreateVertexBuffer(const float*, size_t uiCount) override { return uiCount == 0 ? 0 : ++m_uiLast; }
    void DestroyVertexBuffer(uint32_t) override {}
    bool DrawTriangles(uint32_t uiBuffer, const std::vector<unsigned int>&, unsigned int) override
    {
        return uiBuffer != 0;
    }
    bool DrawLines(uint32_t uiBuffer, const std::vector<unsigned int>&, unsigned int) override { return uiBuffer != 0; }
    void SetDepthTest(bool) override {}

private:
    std::map<uint32_t, bool> m_kTextures;
    std::map<uint32_t, uint32_t> m_kTargets;
    uint32_t m_uiLast = 0;
};

} // namespace

std::unique_ptr<NiDX9Device> NiDX9Device::CreateNull()
{
    return std::make_unique<CNullDevice>();
}

std::unique_ptr<NiDX9Device> NiDX9Device::CreateFromEnvironment()
{
    const char* pcChoice = std::getenv("SKARVEL_DEVICE");
    if (pcChoice != nullptr && std::strcmp(pcChoice, "null") == 0)
        return CreateNull();
    // SDL's "dummy" video driver makes no GL context: nothing is shown there.
    // The driver running is the one that counts: without a display the
    // window took "dummy" though the environment names none.
    const char* pcDriver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    // Before SDL's video part is started there is no running driver to ask, so the environment
    // variable decides.
    if (pcDriver == nullptr)
        pcDriver = std::getenv("SDL_VIDEODRIVER");
    // The value "gl" overrules the dummy driver. A value other than "null" or "gl" acts as if none
    // were set.
    if ((pcChoice == nullptr || std::strcmp(pcChoice, "gl") != 0) && pcDriver != nullptr &&
        std::strcmp(pcDriver, "dummy") == 0)
        return CreateNull();
    return CreateGL();
}
