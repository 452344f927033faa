#include "framework/visual_styles.h"

namespace fw {

VisualStyles::VisualStyles(HMODULE module, UINT manifestId)
{
    Activate(module, manifestId);
}

VisualStyles::~VisualStyles()
{
    if (cookie_) ::DeactivateActCtx(0, cookie_);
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
