#include "Platform/Gamebryo/NiDX9Device.h"

#include <SDL2/SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <map>

namespace
{

// OpenGL 3.3 core through SDL. The frame buffer is itself an off-screen
// target, so that reading it back works on every video driver (SDL's
// "offscreen" one included); presenting copies it to the window.
class CGLDevice final : public NiDX9Device
{
public:
    ~CGLDevice() override { Close(); }

    bool Open(unsigned int uiWidth, unsigned int uiHeight, bool bFullScreen, std::string& strError) override
    {
        if (uiWidth == 0 || uiHeight == 0)
        {
            strError = "Creation failed: empty frame buffer";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            strError = std::string("Creation failed: ") + SDL_GetError();
            return false;
        }
        m_bVideo = true;
        // The GL library is loaded once and kept for the process: unloading
        // the GL driver and loading it again at each re-creation costs time
        // and loses what the driver keeps for itself.
        static bool s_bLibrary = false;
        if (!s_bLibrary && SDL_GL_LoadLibrary(nullptr) == 0)
            s_bLibrary = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!s_bLibrary)
        {
            strError = std::string("Creation failed: no OpenGL library: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 uiFlags = SDL_WINDOW_OPENGL | (bFullScreen ? SDL_WINDOW_FULLSCREEN : 0);
        const char* pcDriver = SDL_GetCurrentVideoDriver();
        if (pcDriver != nullptr && SDL_strcmp(pcDriver, "offscreen") == 0)
            uiFlags |= SDL_WINDOW_HIDDEN;
        m_pWindow = SDL_CreateWindow("Skarvel", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     static_cast<int>(uiWidth), static_cast<int>(uiHeight), uiFlags);
        if (m_pWindow != nullptr)
            m_pContext = SDL_GL_CreateContext(m_pWindow);
        if (m_pContext == nullptr)
        {
            strError = std::string("Creation failed: no OpenGL 3.3 context: ") + SDL_GetError();
            Close();
            return false;
        }
        SDL_GL_MakeCurrent(m_pWindow, m_pContext);
        SDL_GL_SetSwapInterval(0);
        m_uiBackBuffer = CreateTarget(uiWidth, uiHeight);
        if (m_uiBackBuffer == 0 || !BindTarget(0))
        {
            strError = "Creation failed: the frame buffer is incomplete";
            Close();
            return false;
        }
        glGenVertexArrays(1, &m_uiVertexArray);
        glBindVertexArray(m_uiVertexArray);
        glEnable(GL_DEPTH_TEST);
        return true;
    }

    bool IsNull() const override { return false; }
    const char* GetDescription() const override
    {
        const GLubyte* pucName = glGetString(GL_RENDERER);
        return pucName != nullptr ? reinterpret_cast<const char*>(pucName) : "OpenGL";
    }

    uint32_t CreateTexture(unsigned int uiWidth, unsigned int uiHeight, const uint8_t* pucRGBA) override
    {
        if (uiWidth == 0 || uiHeight == 0 || m_pContext == nullptr)
            return 0;
        GLuint uiTexture = 0;
        glGenTextures(1, &uiTexture);
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(uiWidth), static_cast<GLsizei>(uiHeight), 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, pucRGBA);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        if (glGetError() != GL_NO_ERROR)
        {
            glDeleteTextures(1, &uiTexture);
            return 0;
        }
        m_kTextureSizes[uiTexture] = {uiWidth, uiHeight};
        return uiTexture;
    }

    void DestroyTexture(uint32_t uiTexture) override
    {
        if (m_kTextureSizes.erase(uiTexture) == 0)
            return;
        GLuint uiName = uiTexture;
        glDeleteTextures(1, &uiName);
    }

    uint32_t CreateTarget(unsigned int uiWidth, unsigned int uiHeight) override
    {
        CTarget kTarget;
        kTarget.m_uiTexture = CreateTexture(uiWidth, uiHeight, nullptr);
        if (kTarget.m_uiTexture == 0)
            return 0;
        kTarget.m_uiWidth = uiWidth;
        kTarget.m_uiHeight = uiHeight;
        glGenFramebuffers(1, &kTarget.m_uiFrameBuffer);
        glGenRenderbuffers(1, &kTarget.m_uiDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, kTarget.m_uiDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(uiWidth),
                              static_cast<GLsizei>(uiHeight));
        glBindFramebuffer(GL_FRAMEBUFFER, kTarget.m_uiFrameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kTarget.m_uiTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, kTarget.m_uiDepth);
        bool bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, FrameBufferOf(m_uiBound));
        if (!bComplete)
        {
            DeleteTarget(kTarget);
            return 0;
        }
        m_kTargets[kTarget.m_uiFrameBuffer] = kTarget;
        return kTarget.m_uiFrameBuffer;
    }

    void DestroyTarget(uint32_t uiTarget) override
    {
        auto it = m_kTargets.find(uiTarget);
        if (it == m_kTargets.end() || uiTarget == m_uiBackBuffer)
            return;
        if (m_uiBound == uiTarget)
            BindTarget(0);
        DeleteTarget(it->second);
        m_kTargets.erase(it);
    }

    uint32_t GetTargetTexture(uint32_t uiTarget) const override
    {
        auto it = m_kTargets.find(uiTarget);
        return it == m_kTargets.end() ? 0 : it->second.m_uiTexture;
    }

    bool BindTarget(uint32_t uiTarget) override
    {
        uint32_t uiName = uiTarget == 0 ? m_uiBackBuffer : uiTarget;
        auto it = m_kTargets.find(uiName);
        if (it == m_kTargets.end())
            return false;
        glBindFramebuffer(GL_FRAMEBUFFER, uiName);
        glViewport(0, 0, static_cast<GLsizei>(it->second.m_uiWidth), static_cast<GLsizei>(it->second.m_uiHeight));
        m_uiBound = uiTarget;
        return true;
    }

    void Clear(const float afColor[4], float fDepth, unsigned int uiFlags) override
    {
        GLbitfield uiMask = 0;
        if ((uiFlags & CLEAR_COLOR) != 0)
        {
            glClearColor(afColor[0], afColor[1], afColor[2], afColor[3]);
            uiMask |= GL_COLOR_BUFFER_BIT;
        }
        if ((uiFlags & CLEAR_DEPTH) != 0)
        {
            glClearDepth(fDepth);
            glDepthMask(GL_TRUE);
            uiMask |= GL_DEPTH_BUFFER_BIT;
        }
        if ((uiFlags & CLEAR_STENCIL) != 0)
        {
            glClearStencil(0);
            uiMask |= GL_STENCIL_BUFFER_BIT;
        }
        if (uiMask != 0)
            glClear(uiMask);
    }

    void Present() override
    {
        const CTarget& kBack = m_kTargets[m_uiBackBuffer];
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_uiBackBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        int iWidth = 0;
        int iHeight = 0;
        SDL_GL_GetDrawableSize(m_pWindow, &iWidth, &iHeight);
        glBlitFramebuffer(0, 0, static_cast<GLint>(kBack.m_uiWidth), static_cast<GLint>(kBack.m_uiHeight), 0, 0, iWidth,
                          iHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        SDL_GL_SwapWindow(m_pWindow);
        BindTarget(m_uiBound);
    }

    bool ReadPixels(unsigned int uiX, unsigned int uiY, unsigned int uiWidth, unsigned int uiHeight,
                    std::vector<uint8_t>& vucRGBA) override
    {
        auto it = m_kTargets.find(m_uiBound == 0 ? m_uiBackBuffer : m_uiBound);
        if (it == m_kTargets.end() || uiWidth == 0 || uiHeight == 0 || uiX >= it->second.m_uiWidth ||
            uiY >= it->second.m_uiHeight || uiWidth > it->second.m_uiWidth - uiX ||
            uiHeight > it->second.m_uiHeight - uiY)
            return false;
        // GL counts rows from the bottom; callers count them from the top.
        std::vector<uint8_t> vucRows(static_cast<size_t>(uiWidth) * uiHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(static_cast<GLint>(uiX), static_cast<GLint>(it->second.m_uiHeight - uiY - uiHeight),
                     static_cast<GLsizei>(uiWidth), static_cast<GLsizei>(uiHeight), GL_RGBA, GL_UNSIGNED_BYTE,
                     vucRows.data());
        size_t uiRow = static_cast<size_t>(uiWidth) * 4;
        vucRGBA.resize(vucRows.size());
        for (unsigned int y = 0; y < uiHeight; ++y)
            std::copy_n(vucRows.data() + (uiHeight - 1 - y) * uiRow, uiRow, vucRGBA.data() + y * uiRow);
        return glGetError() == GL_NO_ERROR;
    }

    bool ReadTexture(uint32_t uiTexture, std::vector<uint8_t>& vucRGBA) override
    {
        auto it = m_kTextureSizes.find(uiTexture);
        if (it == m_kTextureSizes.end())
            return false;
        vucRGBA.resize(static_cast<size_t>(it->second.first) * it->second.second * 4);
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, vucRGBA.data());
        return glGetError() == GL_NO_ERROR;
    }

    bool SetGammaRamp(const uint16_t* pusRamp) override
    {
        return m_pWindow != nullptr && SDL_SetWindowGammaRamp(m_pWindow, pusRamp, pusRamp, pusRamp) == 0;
    }

private:
    struct CTarget
    {
        GLuint m_uiFrameBuffer = 0;
        GLuint m_uiDepth = 0;
        uint32_t m_uiTexture = 0;
        unsigned int m_uiWidth = 0;
        unsigned int m_uiHeight = 0;
    };

    GLuint FrameBufferOf(uint32_t uiTarget) const { return uiTarget == 0 ? m_uiBackBuffer : uiTarget; }

    void DeleteTarget(CTarget& kTarget)
    {
        glDeleteFramebuffers(1, &kTarget.m_uiFrameBuffer);
        glDeleteRenderbuffers(1, &kTarget.m_uiDepth);
        DestroyTexture(kTarget.m_uiTexture);
    }

    void Close()
    {
        if (m_pContext != nullptr)
        {
            for (auto& kEntry : m_kTargets)
                DeleteTarget(kEntry.second);
            m_kTargets.clear();
            while (!m_kTextureSizes.empty())
                DestroyTexture(m_kTextureSizes.begin()->first);
            if (m_uiVertexArray != 0)
                glDeleteVertexArrays(1, &m_uiVertexArray);
            SDL_GL_DeleteContext(m_pContext);
            m_pContext = nullptr;
        }
        if (m_pWindow != nullptr)
        {
            SDL_DestroyWindow(m_pWindow);
            m_pWindow = nullptr;
        }
        if (m_bVideo)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_bVideo = false;
        }
    }

    bool m_bVideo = false;
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    GLuint m_uiVertexArray = 0;
    uint32_t m_uiBackBuffer = 0;
    uint32_t m_uiBound = 0;
    std::map<uint32_t, CTarget> m_kTargets;
    std::map<uint32_t, std::pair<unsigned int, unsigned int>> m_kTextureSizes;
};

} // namespace

std::unique_ptr<NiDX9Device> NiDX9Device::CreateGL()
{
    return std::make_unique<CGLDevice>();
}
