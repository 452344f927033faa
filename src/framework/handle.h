// RAII for handles: one owner template, and the kernel, registry and
// global-memory handles built on it.
#pragma once
#include <windows.h>

namespace fw {

// Owns one handle of type T, freed with Free; converts to T so that it can be
// handed straight to the API.
template <class T, auto Free>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept { if (this != &o) reset(o.release()); return *this; }
    explicit operator bool() const { return h_ != nullptr; }
    operator T() const { return h_; }
    T get() const { return h_; }
    T release() { T h = h_; h_ = nullptr; return h; }
    void reset(T h = nullptr) { if (h_) Free(h_); h_ = h; }
    // For an API call that fills in a new handle (RegOpenKeyExW and the like).
    T* put() { reset(); return &h_; }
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
using RegKey = UniqueHandle<HKEY, ::RegCloseKey>;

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
