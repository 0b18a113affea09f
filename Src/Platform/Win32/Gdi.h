#pragma once

// Bitmaps and the few drawing calls a window procedure makes to show one: a
// bitmap loads from a ".bmp" file, a memory context selects it and BitBlt
// copies it to the window, whose surface then shows it.

#include "Platform/Win32/WinTypes.h"

namespace Platform
{
namespace Win32
{
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x00000010;
constexpr DWORD SRCCOPY = 0x00CC0020;

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

struct PAINTSTRUCT
{
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue)
{
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}

// Only bitmaps from files: null for any other kind, or a file that is no bitmap.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags);
// For a bitmap: fills a BITMAP and answers its size; 0 for anything else.
int GetObjectA(HGDIOBJ object, int size, void* out);
BOOL DeleteObject(HGDIOBJ object);

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selecting a bitmap answers the one selected before (null for none).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// SRCCOPY from a memory context's bitmap to a window's context.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD operation);
} // namespace Win32
} // namespace Platform
