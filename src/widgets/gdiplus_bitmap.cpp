#include "widgets/gdiplus_bitmap.h"

#include <objidl.h>

#include <cstring>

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
    // The bitmap may still read from the buffer: it goes first.
    m_pBitmap.reset();
    if (m_hBuffer) {
        ::GlobalUnlock(m_hBuffer);
        ::GlobalFree(m_hBuffer);
        m_hBuffer = nullptr;
    }
}

BOOL CGdiPlusBitmapResource::LoadFromResource(UINT id)
{
    Clear();
    HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(id), kPngType);
    if (!resource) return FALSE;
    const DWORD size = ::SizeofResource(nullptr, resource);
    if (size == 0) return FALSE;
    HGLOBAL loaded = ::LoadResource(nullptr, resource);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return FALSE;

    m_hBuffer = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!m_hBuffer) return FALSE;
    if (void* buffer = ::GlobalLock(m_hBuffer)) {
        std::memcpy(buffer, bytes, size);
        StreamRef stream;
        if (::CreateStreamOnHGlobal(m_hBuffer, FALSE, stream.put()) == S_OK) {
            m_pBitmap.reset(new Gdiplus::Bitmap(stream.get(), FALSE));
            if (m_pBitmap && m_pBitmap->GetLastStatus() == Gdiplus::Ok) return TRUE;
            m_pBitmap.reset();
        }
        ::GlobalUnlock(m_hBuffer);
    }
    ::GlobalFree(m_hBuffer);
    m_hBuffer = nullptr;
    return FALSE;
}

}  // namespace widgets
