#include <windows.h>

#include "app/lumivane_app.h"

// Constructed before wWinMain, as the one application object of the process.
CLumivaneApp theApp;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return theApp.Run(instance);
}
