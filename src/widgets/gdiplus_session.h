// GDI+ is started at its first use rather than at the program's start: the
// panel's first paint is plain GDI, and gdiplus.dll (a delay-loaded import)
// is only bound by the first call into it.
#pragma once

namespace widgets {

// Starts GDI+ once for the process; true while it runs. Every user of GDI+
// objects calls it before making one. Not from DllMain.
bool StartGdiPlus();

// Ends GDI+ if it was started. At the program's end, once every GDI+ object
// is gone.
void EndGdiPlus();

}  // namespace widgets
