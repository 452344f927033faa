// RAII for kernel, registry and global-memory handles.
#pragma once
#include <windows.h>

namespace fw {

class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    ~KernelHandle() { reset(); }
    KernelHandle(KernelHandle&& o) noexcept : h_(o.release()) {}
    KernelHandle& operator=(KernelHandle&& o) noexcept { if (this != &o) { reset(); h_ = o.release(); } return *this; }
    explicit operator bool() const { return h_ != nullptr; }
    HANDLE get() const { return h_; }
    HANDLE release() { HANDLE h = h_; h_ = nullptr; return h; }
    void reset() { if (h_) ::CloseHandle(h_); h_ = nullptr; }
private:
    HANDLE h_ = nullptr;
};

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

// A global memory block (GlobalAlloc ... GlobalFree).
class GlobalMemory {
public:
    GlobalMemory() = default;
    GlobalMemory(UINT flags, SIZE_T bytes) : h_(::GlobalAlloc(flags, bytes)) {}
    ~GlobalMemory() { reset(); }
    GlobalMemory(GlobalMemory&& o) noexcept : h_(o.release()) {}
    GlobalMemory& operator=(GlobalMemory&& o) noexcept { if (this != &o) { reset(); h_ = o.release(); } return *this; }
    explicit operator bool() const { return h_ != nullptr; }
    HGLOBAL get() const { return h_; }
    HGLOBAL release() { HGLOBAL h = h_; h_ = nullptr; return h; }
    void reset() { if (h_) ::GlobalFree(h_); h_ = nullptr; }
private:
    HGLOBAL h_ = nullptr;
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
