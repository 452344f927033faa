// Worker threads that carry a name: debuggers, crash dumps and process
// viewers show it, and so does /proc under Wine.
#pragma once
#include <windows.h>

#include "framework/handle.h"

namespace fw {

// Starts proc(param) on a new thread named `name` and returns its handle
// (none when the thread could not be made). The thread names itself before
// anything else and this returns only then, so whoever sees the thread sees
// its name (a thread it starts in turn starts with the same name on Linux,
// hence every worker thread should have one). Windows before 10 have no
// thread names: the thread then runs unnamed.
KernelHandle StartNamedThread(const wchar_t* name, LPTHREAD_START_ROUTINE proc, void* param);

}  // namespace fw
