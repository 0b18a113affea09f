/*
 * Keeps bitmaps and memory contexts in two lists that own them, and hands out the addresses of the
 * entries as handles. A handle is looked up by comparing addresses in its list before it is
 * followed, so an unknown one is simply not found. The usual path is LoadImageA,
 * CreateCompatibleDC and SelectObject, then BitBlt, which copies the selected bitmap to the
 * window's surface. The lists take no lock, so the calls belong on one thread.
 */
#include "Platform/Win32/Gdi.h"

#include "Platform/Win32/Error.h"
#include "Platform/Win32/WindowSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Platform
{
namespace Win32
{
namespace
{
// Owns the SDL surface: erasing the record from the list frees it.
struct CBitmapRecord
{
    SDL_Surface* m_pSurface = nullptr;
    ~CBitmapRecord()
    {
        if (m_pSurface != nullptr)
            SDL_FreeSurface(m_pSurface);
    }
};

// A memory context and the bitmap it holds; a window's context is the
// window's handle itself.
struct CMemoryContext
{
    HBITMAP m_hBitmap = nullptr;
};

// Each record is allocated on its own, so its address, which is the handle, stays the same when
// the vector grows.
std::vector<std::unique_ptr<CBitmapRecord>>& Bitmaps()
{
    static std::vector<std::unique_ptr<CBitmapRecord>> s_bitmaps;
    return s_bitmaps;
}

std::vector<std::unique_ptr<CMemoryContext>>& MemoryContexts()
{
    static std::vector<std::unique_ptr<CMemoryContext>> s_contexts;
    return s_contexts;
}

template <class T>
typename std::vector<std::unique_ptr<T>>::iterator FindIn(std::vector<std::unique_ptr<T>>& v, const void* p)
{
    return std::find_if(v.begin(), v.end(), [p](const std::unique_ptr<T>& pEntry) { return pEntry.get() == p; });
}

CBitmapRecord* FindBitmap(HGDIOBJ object)
{
    auto& bitmaps = Bitmaps();
    const auto it = FindIn(bitmaps, object);
    return it != bitmaps.end() ? it->get() : nullptr;
}

CMemoryContext* FindMemoryContext(HDC dc)
{
    auto& contexts = MemoryContexts();
    const auto it = FindIn(contexts, dc);
    return it != contexts.end() ? it->get() : nullptr;
}
} // namespace

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int, int, UINT flags)
{
    // The width and height asked for are not used: the bitmap keeps the size it has in the file.
    if (name == nullptr || type != IMAGE_BITMAP || (flags & LR_LOADFROMFILE) == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SDL_Surface* pSurface = SDL_LoadBMP(name);
    if (pSurface == nullptr)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto pRecord = std::make_unique<CBitmapRecord>();
    pRecord->m_pSurface = pSurface;
    Bitmaps().push_back(std::move(pRecord));
    // pRecord is empty after the move, so the handle is read from the list.
    return Bitmaps().back().get();
}

int GetObjectA(HGDIOBJ object, int size, void* out)
{
    // A buffer smaller than a BITMAP gets nothing at all rather than a part of one.
    const CBitmapRecord* pBitmap = FindBitmap(object);
    if (pBitmap == nullptr || out == nullptr || size < static_cast<int>(sizeof(BITMAP)))
    {
        return 0;
    }
    BITMAP& bitmap = *static_cast<BITMAP*>(out);
    // The pitch is the length of a row in bytes, padding included. The pixels are not handed out,
    // so bmBits is null.
    bitmap = BITMAP{0,
                    pBitmap->m_pSurface->w,
                    pBitmap->m_pSurface->h,
                    pBitmap->m_pSurface->pitch,
                    1,
                    static_cast<WORD>(pBitmap->m_pSurface->format->BitsPerPixel),
                    nullptr};
    return static_cast<int>(sizeof(BITMAP));
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto& bitmaps = Bitmaps();
    const auto it = FindIn(bitmaps, object);
    if (it == bitmaps.end())
    {
        return FALSE;
    }
    // Contexts that still hold the bitmap are emptied before it is freed. A later BitBlt from such
    // a context finds no bitmap and answers FALSE.
    for (const auto& pContext : MemoryContexts())
    {
        if (pContext->m_hBitmap == object)
            pContext->m_hBitmap = nullptr;
    }
    bitmaps.erase(it);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (Detail::FindWindowRecord(window) == nullptr || paint == nullptr)
    {
        return nullptr;
    }
    *paint = PAINTSTRUCT{reinterpret_cast<HDC>(window), FALSE, RECT{}};
    // The whole client area is given as the part to paint, not just what was uncovered.
    GetClientRect(window, &paint->rcPaint);
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    return Detail::FindWindowRecord(window) != nullptr && paint != nullptr ? TRUE : FALSE;
}

HDC CreateCompatibleDC(HDC)
{
    MemoryContexts().push_back(std::make_unique<CMemoryContext>());
    return reinterpret_cast<HDC>(MemoryContexts().back().get());
}

BOOL DeleteDC(HDC dc)
{
    auto& contexts = MemoryContexts();
    const auto it = FindIn(contexts, dc);
    if (it == contexts.end())
    {
        return FALSE;
    }
    // Only the context goes; the bitmap it held stays in its own list until DeleteObject.
    contexts.erase(it);
    return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    CMemoryContext* pContext = FindMemoryContext(dc);
    // Null is not in the bitmap list, so handing back the null that a first selection answered
    // changes nothing: the bitmap stays selected until another one replaces it or it is deleted.
    if (pContext == nullptr || FindBitmap(object) == nullptr)
    {
        return nullptr;
    }
    HGDIOBJ previous = pContext->m_hBitmap;
    pContext->m_hBitmap = static_cast<HBITMAP>(object);
    return previous;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD operation)
{
    const CMemoryContext* pSource = FindMemoryContext(source);
    const CBitmapRecord* pBitmap = pSource != nullptr ? FindBitmap(pSource->m_hBitmap) : nullptr;
    const Detail::CWindowRecord* pWindow = Detail::FindWindowRecord(reinterpret_cast<HWND>(target));
    if (operation != SRCCOPY || pBitmap == nullptr || pWindow == nullptr)
    {
        return FALSE;
    }
    // SDL owns this surface, so it is not freed here. It is asked for at each copy, because a
    // resized window gets a new one.
    SDL_Surface* pSurface = SDL_GetWindowSurface(pWindow->m_pSdlWindow);
    if (pSurface == nullptr)
    {
        return FALSE;
    }
    SDL_Rect from{sourceX, sourceY, width, height};
    SDL_Rect to{x, y, width, height};
    if (SDL_BlitSurface(pBitmap->m_pSurface, &from, pSurface, &to) != 0)
    {
        return FALSE;
    }
    // The copy has so far reached memory only; this call brings it to the screen.
    return SDL_UpdateWindowSurface(pWindow->m_pSdlWindow) == 0 ? TRUE : FALSE;
}
} // namespace Win32
} // namespace Platform
