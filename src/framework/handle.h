// RAII for kernel, registry and global-memory handles.
#pragma once
#include <windows.h>

namespace fw {

// Owns one handle of type T, freed with Free.
template <class T, auto Free>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept { if (this != &o) { reset(); h_ = o.release(); } return *this; }
    explicit operator bool() const { return h_ != nullptr; }
    T get() const { return h_; }
    T release() { T h = h_; h_ = nullptr; return h; }
    void reset() { if (h_) Free(h_); h_ = nullptr; }
private:
    T h_ = nullptr;
};

// File handles report failure as INVALID_HANDLE_VALUE, other kernel handles
// as null: both are held as none.
class KernelHandle : public UniqueHandle<HANDLE, ::CloseHandle> {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE h) : UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
};
// A global memory block: GlobalMemory(GlobalAlloc(flags, bytes)).
using GlobalMemory = UniqueHandle<HGLOBAL, ::GlobalFree>;

class RegKey {
public:
    RegKey() = default;
    ~RegKey() { reset(); }
    RegKey(RegKey&& o) noexcept : key_(o.key_) { o.key_ = nullptr; }
    RegKey& operator=(RegKey&& o) noexcept { if (this != &o) { reset(); key_ = o.key_; o.key_ = nullptr; } return *this; }
    explicit operator bool() const { return key_ != nullptr; }
    operator HKEY() const { return key_; }
    // For RegOpenKeyExW / RegCreateKeyExW to fill in.
    HKEY* put() { reset(); return &key_; }
    void reset() { if (key_) ::RegCloseKey(key_); key_ = nullptr; }
private:
    HKEY key_ = nullptr;
};

// GlobalLock ... GlobalUnlock for one scope.
class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL h) : h_(h), p_(h ? ::GlobalLock(h) : nullptr) {}
    ~GlobalLockGuard() { if (p_) ::GlobalUnlock(h_); }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
    void* get() const { return p_; }
private:
    HGLOBAL h_;
    void* p_;
};

}  // namespace fw
