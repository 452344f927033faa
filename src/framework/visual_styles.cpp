/*
 * Creates an activation context from a module's manifest resource and activates it for the
 * object's lifetime; the destructor undoes both.
 */
#include "framework/visual_styles.h"

namespace fw {

VisualStyles::VisualStyles(HMODULE module, UINT manifestId)
{
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = module;
    context.lpResourceName = MAKEINTRESOURCEW(manifestId);
    context_ = ::CreateActCtxW(&context);
    // A cookie of 0 marks the context as not active, so the destructor skips deactivation.
    if (context_ != INVALID_HANDLE_VALUE && !::ActivateActCtx(context_, &cookie_)) cookie_ = 0;
}

VisualStyles::~VisualStyles()
{
    if (cookie_) ::DeactivateActCtx(0, cookie_);
    if (context_ != INVALID_HANDLE_VALUE) ::ReleaseActCtx(context_);
}

}  // namespace fw
