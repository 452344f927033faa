// The version 6 common controls (visual styles) for the windows a thread
// makes while an object of this class lives. The process itself starts
// without them: the panel's skinned controls do not need them, and loading
// comctl32 would delay the panel's first appearance. The boxes with standard
// controls (the About box, the update box) are made inside such a scope;
// their controls keep the version they were made with.
#pragma once
#include <windows.h>

namespace fw {

class VisualStyles {
public:
    // Activates the manifest resource manifestId of module on the calling
    // thread until this object ends, which must happen on the same thread,
    // after any scope opened inside this one. When the manifest is missing
    // or the system refuses it, nothing is active: the classic controls stay.
    VisualStyles(HMODULE module, UINT manifestId);
    ~VisualStyles();
    VisualStyles(const VisualStyles&) = delete;
    VisualStyles& operator=(const VisualStyles&) = delete;

    bool Active() const { return cookie_ != 0; }

private:
    HANDLE context_ = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie_ = 0;
};

}  // namespace fw
