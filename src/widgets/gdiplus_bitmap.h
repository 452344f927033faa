// GDI+ bitmaps decoded from the program's own "PNG" resources.
#pragma once
#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "framework/handle.h"

namespace widgets {

// Owns at most one GDI+ bitmap; users draw from m_pBitmap directly.
class CGdiPlusBitmap {
public:
    CGdiPlusBitmap() = default;
    virtual ~CGdiPlusBitmap() = default;
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

    Gdiplus::Bitmap* Get() const { return m_pBitmap.get(); }

protected:
    std::unique_ptr<Gdiplus::Bitmap> m_pBitmap;
};

// A bitmap decoded from a "PNG" resource, or copied from a 32-bit bitmap
// resource whose fourth byte is alpha (which needs no decoder: the image
// button's pictures when they are scaled to another DPI). GDI+ may read a PNG's encoded bytes at any time, so
// they are kept in a locked global block that is released only after the
// bitmap.
class CGdiPlusBitmapResource : public CGdiPlusBitmap {
public:
    CGdiPlusBitmapResource() = default;
    ~CGdiPlusBitmapResource() override;

    // Replaces what the holder had with bitmap or PNG resource `id` of the
    // program. FALSE leaves the holder empty: missing or empty resource, a
    // bitmap of fewer than 32 bits, no memory, no stream, or bytes that do
    // not decode.
    BOOL LoadFromResource(UINT id);
    void Clear();

    HGLOBAL Buffer() const { return m_buffer; }

private:
    BOOL LoadFromAlphaBitmap(UINT id);

    fw::GlobalMemory m_buffer;
    std::unique_ptr<fw::GlobalLockGuard> m_lock;  // held while the bitmap exists
};

}  // namespace widgets
