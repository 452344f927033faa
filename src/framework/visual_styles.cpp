#include "framework/visual_styles.h"

namespace fw {

VisualStyles::~VisualStyles()
{
    // Forced: a frame some later activation left above this one ends with it
    // instead of raising an exception at the program's end.
    if (cookie_) ::DeactivateActCtx(DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION, cookie_);
    if (context_ != INVALID_HANDLE_VALUE) ::ReleaseActCtx(context_);
}

bool VisualStyles::Activate(HMODULE module, UINT manifestId)
{
    if (Active()) return true;
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = module;
    context.lpResourceName = MAKEINTRESOURCEW(manifestId);
    context_ = ::CreateActCtxW(&context);
    if (context_ == INVALID_HANDLE_VALUE) return false;
    if (::ActivateActCtx(context_, &cookie_)) return true;
    cookie_ = 0;
    ::ReleaseActCtx(context_);
    context_ = INVALID_HANDLE_VALUE;
    return false;
}

}  // namespace fw
