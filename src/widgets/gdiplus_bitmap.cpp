/*
 * Loads a program resource into the held GDI+ bitmap: a 32-bit bitmap resource under the id wins,
 * otherwise a PNG resource is decoded. The PNG path copies the resource bytes into a movable
 * global block, locks it, opens an IStream over it and has GDI+ decode from the stream; block and
 * lock are stored only on success. Each load starts with Clear, so failure leaves the holder
 * empty.
 */
#include "widgets/gdiplus_bitmap.h"

#include <objidl.h>

#include <cstring>

#include "framework/gdi.h"
#include "widgets/gdiplus_session.h"

namespace widgets {
namespace {

constexpr wchar_t kPngType[] = L"PNG";

// Releases an IStream at scope end.
class StreamRef {
public:
    StreamRef() = default;
    ~StreamRef() { if (stream_) stream_->Release(); }
    StreamRef(const StreamRef&) = delete;
    StreamRef& operator=(const StreamRef&) = delete;
    IStream* get() const { return stream_; }
    IStream** put() { return &stream_; }
private:
    IStream* stream_ = nullptr;
};

}  // namespace

CGdiPlusBitmapResource::~CGdiPlusBitmapResource()
{
    Clear();
}

void CGdiPlusBitmapResource::Clear()
{
    // The bitmap may still read from the buffer: it goes first, then the
    // lock, then the block.
    m_pBitmap.reset();
    m_lock.reset();
    m_buffer.reset();
}

BOOL CGdiPlusBitmapResource::LoadFromResource(UINT id)
{
    Clear();
    // GDI+ must be running before any Gdiplus::Bitmap is made.
    if (!StartGdiPlus()) return FALSE;
    // A bitmap resource under the same id is checked first, so a PNG with that id is then never
    // read, even when the bitmap load fails.
    if (::FindResourceW(nullptr, MAKEINTRESOURCEW(id), RT_BITMAP)) return LoadFromAlphaBitmap(id);
    HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), kPngType);
    if (!resource) return FALSE;
    const DWORD size = ::SizeofResource(nullptr, resource);
    if (size == 0) return FALSE;
    HGLOBAL loaded = ::LoadResource(nullptr, resource);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return FALSE;

    // Kept only when the picture decodes; otherwise unlocked and freed here.
    fw::GlobalMemory buffer(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!buffer) return FALSE;
    auto lock = std::make_unique<fw::GlobalLockGuard>(buffer);
    if (!lock->get()) return FALSE;
    std::memcpy(lock->get(), bytes, size);

    StreamRef stream;
    // FALSE: releasing the stream leaves the block alone; m_buffer keeps owning it.
    if (::CreateStreamOnHGlobal(buffer, FALSE, stream.put()) != S_OK) return FALSE;
    m_pBitmap.reset(new Gdiplus::Bitmap(stream.get(), FALSE));
    if (!m_pBitmap || m_pBitmap->GetLastStatus() != Gdiplus::Ok) {
        m_pBitmap.reset();
        return FALSE;
    }
    m_buffer = std::move(buffer);
    m_lock = std::move(lock);
    return TRUE;
}

// The rows are copied as they are: GDI+ gets the very pixels a PNG of the
// picture decodes to, with no decoder to load.
BOOL CGdiPlusBitmapResource::LoadFromAlphaBitmap(UINT id)
{
    fw::Bitmap dib(static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    DIBSECTION section{};
    if (!dib || ::GetObjectW(dib, sizeof section, &section) != sizeof section || section.dsBm.bmBitsPixel != 32 ||
        !section.dsBm.bmBits)
        return FALSE;
    const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData target{};
    if (bitmap->GetLastStatus() != Gdiplus::Ok ||
        bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &target) != Gdiplus::Ok)
        return FALSE;
    // A positive biHeight means the DIB is stored bottom-up, so target row y comes from source row
    // height - 1 - y: with height 3, row 0 reads stored row 2.
    const bool bottomUp = section.dsBmih.biHeight > 0;
    const auto* rows = static_cast<const BYTE*>(section.dsBm.bmBits);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = rows + static_cast<size_t>(bottomUp ? height - 1 - y : y) * section.dsBm.bmWidthBytes;
        // Each row is copied as 4 * width bytes; the source steps by bmWidthBytes and the target
        // by Stride, which may differ from that width.
        std::memcpy(static_cast<BYTE*>(target.Scan0) + static_cast<ptrdiff_t>(y) * target.Stride, row,
                    static_cast<size_t>(width) * 4);
    }
    bitmap->UnlockBits(&target);
    m_pBitmap = std::move(bitmap);
    return TRUE;
}

}  // namespace widgets
