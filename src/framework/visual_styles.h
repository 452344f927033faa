// The version 6 common controls (visual styles) for the windows a thread
// makes from a given moment on. The process itself starts without them: the
// panel's skinned controls do not need them, and loading comctl32 would
// delay the panel's first appearance. Once activated, standard controls,
// message boxes and the threads this thread starts take the themed controls
// from the side-by-side store, as the program's manifest would give them.
#pragma once
#include <windows.h>

namespace fw {

class VisualStyles {
public:
    VisualStyles() = default;
    ~VisualStyles();
    VisualStyles(const VisualStyles&) = delete;
    VisualStyles& operator=(const VisualStyles&) = delete;

    // Activates the manifest resource manifestId of module on the calling
    // thread until this object ends (on the same thread). False when the
    // manifest is missing or the system refuses it: the classic controls stay.
    bool Activate(HMODULE module, UINT manifestId);
    bool Active() const { return cookie_ != 0; }

private:
    HANDLE context_ = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie_ = 0;
};

}  // namespace fw
