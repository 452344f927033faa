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
    // The bitmap may still read from the buffer: it goes first, then the
    // lock, then the block.
    m_pBitmap.reset();
    m_lock.reset();
    m_buffer.reset();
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

    // Kept only when the picture decodes; otherwise unlocked and freed here.
    fw::GlobalMemory buffer(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!buffer) return FALSE;
    auto lock = std::make_unique<fw::GlobalLockGuard>(buffer);
    if (!lock->get()) return FALSE;
    std::memcpy(lock->get(), bytes, size);

    StreamRef stream;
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

}  // namespace widgets
