// The functions of gdiplus.dll the program and its tests call, defined here
// in place of its import library (the build links this wherever "gdiplus" is
// named): the DLL is loaded from the system folder at the first call instead
// of being mapped before WinMain, as the panel's first paint draws no GDI+.
// Without the DLL every call reports GdiplusNotInitialized and nothing is
// drawn with it; the memory functions fall back to the C heap so that the
// C++ classes still construct.
#include <windows.h>
#include <gdiplus.h>

#include <cstdlib>

#include "framework/system_library.h"

namespace {

HMODULE GdiPlus()
{
    static const HMODULE module = fw::LoadSystemLibrary(L"gdiplus.dll");
    return module;
}

}  // namespace

// Function types as the headers declare them: a definition here that
// differs does not compile.
#define LUMI_GDIPLUS_BIND(name)                        \
    static std::atomic<decltype(&name)> slot{nullptr}; \
    const auto function = fw::BoundFunction(slot, GdiPlus(), #name)

#define LUMI_GDIPLUS(name, parameters, arguments)                              \
    GpStatus WINGDIPAPI name parameters                                        \
    {                                                                          \
        LUMI_GDIPLUS_BIND(name);                                               \
        return function ? function arguments : Gdiplus::GdiplusNotInitialized; \
    }

namespace Gdiplus {

GpStatus WINGDIPAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    LUMI_GDIPLUS_BIND(GdiplusStartup);
    return function ? function(token, input, output) : GdiplusNotInitialized;
}

VOID WINGDIPAPI GdiplusShutdown(ULONG_PTR token)
{
    LUMI_GDIPLUS_BIND(GdiplusShutdown);
    if (function) function(token);
}

namespace DllExports {

VOID* WINGDIPAPI GdipAlloc(size_t size)
{
    LUMI_GDIPLUS_BIND(GdipAlloc);
    return function ? function(size) : std::malloc(size);
}

VOID WINGDIPAPI GdipFree(VOID* block)
{
    LUMI_GDIPLUS_BIND(GdipFree);
    if (function) function(block);
    else std::free(block);
}

LUMI_GDIPLUS(GdipBitmapGetPixel, (GpBitmap* a, INT b, INT c, ARGB* d), (a, b, c, d))
LUMI_GDIPLUS(GdipBitmapLockBits, (GpBitmap* a, const GpRect* b, UINT c, PixelFormat d, BitmapData* e), (a, b, c, d, e))
LUMI_GDIPLUS(GdipBitmapUnlockBits, (GpBitmap* a, BitmapData* b), (a, b))
LUMI_GDIPLUS(GdipCloneBitmapAreaI, (INT a, INT b, INT c, INT d, PixelFormat e, GpBitmap* f, GpBitmap** g),
             (a, b, c, d, e, f, g))
LUMI_GDIPLUS(GdipCloneBrush, (GpBrush* a, GpBrush** b), (a, b))
LUMI_GDIPLUS(GdipCloneImage, (GpImage* a, GpImage** b), (a, b))
LUMI_GDIPLUS(GdipCreateBitmapFromFile, (const WCHAR* a, GpBitmap** b), (a, b))
LUMI_GDIPLUS(GdipCreateBitmapFromHBITMAP, (HBITMAP a, HPALETTE b, GpBitmap** c), (a, b, c))
LUMI_GDIPLUS(GdipCreateBitmapFromScan0, (INT a, INT b, INT c, PixelFormat d, BYTE* e, GpBitmap** f), (a, b, c, d, e, f))
LUMI_GDIPLUS(GdipCreateBitmapFromStream, (IStream* a, GpBitmap** b), (a, b))
LUMI_GDIPLUS(GdipCreateFont, (const GpFontFamily* a, REAL b, INT c, Unit d, GpFont** e), (a, b, c, d, e))
LUMI_GDIPLUS(GdipCreateFontFamilyFromName, (const WCHAR* a, GpFontCollection* b, GpFontFamily** c), (a, b, c))
LUMI_GDIPLUS(GdipCreateImageAttributes, (GpImageAttributes** a), (a))
LUMI_GDIPLUS(GdipCreateSolidFill, (ARGB a, GpSolidFill** b), (a, b))
LUMI_GDIPLUS(GdipDeleteBrush, (GpBrush* a), (a))
LUMI_GDIPLUS(GdipDeleteFont, (GpFont* a), (a))
LUMI_GDIPLUS(GdipDeleteFontFamily, (GpFontFamily* a), (a))
LUMI_GDIPLUS(GdipDeleteGraphics, (GpGraphics* a), (a))
LUMI_GDIPLUS(GdipDisposeImage, (GpImage* a), (a))
LUMI_GDIPLUS(GdipDisposeImageAttributes, (GpImageAttributes* a), (a))
LUMI_GDIPLUS(GdipDrawImageRectI, (GpGraphics* a, GpImage* b, INT c, INT d, INT e, INT f), (a, b, c, d, e, f))
LUMI_GDIPLUS(GdipDrawImageRectRectI,
             (GpGraphics* a, GpImage* b, INT c, INT d, INT e, INT f, INT g, INT h, INT i, INT j, GpUnit k,
              const GpImageAttributes* l, DrawImageAbort m, VOID* n),
             (a, b, c, d, e, f, g, h, i, j, k, l, m, n))
LUMI_GDIPLUS(GdipDrawString,
             (GpGraphics* a, const WCHAR* b, INT c, const GpFont* d, const RectF* e, const GpStringFormat* f,
              const GpBrush* g),
             (a, b, c, d, e, f, g))
LUMI_GDIPLUS(GdipFlush, (GpGraphics* a, GpFlushIntention b), (a, b))
LUMI_GDIPLUS(GdipGetImageGraphicsContext, (GpImage* a, GpGraphics** b), (a, b))
LUMI_GDIPLUS(GdipGetImageHeight, (GpImage* a, UINT* b), (a, b))
LUMI_GDIPLUS(GdipGetImagePixelFormat, (GpImage* a, PixelFormat* b), (a, b))
LUMI_GDIPLUS(GdipGetImageWidth, (GpImage* a, UINT* b), (a, b))
LUMI_GDIPLUS(GdipSaveImageToFile, (GpImage* a, const WCHAR* b, const CLSID* c, const EncoderParameters* d),
             (a, b, c, d))
LUMI_GDIPLUS(GdipSetCompositingMode, (GpGraphics* a, CompositingMode b), (a, b))
LUMI_GDIPLUS(GdipSetImageAttributesWrapMode, (GpImageAttributes* a, WrapMode b, ARGB c, BOOL d), (a, b, c, d))
LUMI_GDIPLUS(GdipSetInterpolationMode, (GpGraphics* a, InterpolationMode b), (a, b))
LUMI_GDIPLUS(GdipSetPixelOffsetMode, (GpGraphics* a, PixelOffsetMode b), (a, b))
LUMI_GDIPLUS(GdipSetTextRenderingHint, (GpGraphics* a, TextRenderingHint b), (a, b))

}  // namespace DllExports
}  // namespace Gdiplus

#undef LUMI_GDIPLUS
#undef LUMI_GDIPLUS_BIND
