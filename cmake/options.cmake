# Common compile settings for our own targets (not for third-party code).
add_library(lumi_options INTERFACE)
target_compile_options(lumi_options INTERFACE -Wall -Wextra -Wpedantic)

# Numbers that the program truncates (ramp entries, slider pixels) must come
# out the same in the native tests and in the exe: plain IEEE doubles, no
# fused multiply-add, and SSE2 rather than the x87 unit's 80-bit
# intermediates on 32-bit x86.
target_compile_options(lumi_options INTERFACE -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "i.86")
    target_compile_options(lumi_options INTERFACE -msse2 -mfpmath=sse)
endif()

if(WIN32)
    # The Windows build is optimised for size, every target alike (JsonCpp
    # too): nothing in the program is compute-bound (a level change is a
    # table lookup and one system call), and -O3 makes the exe a seventh
    # larger. Placed after the configuration's own -O, so this one wins.
    add_compile_options($<$<CONFIG:Release>:-Os>)
    # One section per function, so the linker can drop what the exe never
    # calls. Not one per variable: with -fdata-sections this compiler puts
    # zero-filled variables (the 155 KB ramp table) into the file as
    # initialised data instead of leaving them to .bss.
    target_compile_options(lumi_options INTERFACE -ffunction-sections)
    # ole32, oleaut32 and shell32 are bound at their first call
    # (framework/com_shell_functions.cpp): their headers then declare the
    # functions without dllimport, as they do for the DLLs' own sources.
    target_compile_definitions(lumi_options INTERFACE _OLE32_ _OLEAUT32_ _SHELL32_)
    # Windows 7 headers: NOTIFYICONDATAW is then the full 956-byte record.
    target_compile_definitions(lumi_options INTERFACE
        UNICODE _UNICODE WINVER=0x0601 _WIN32_WINNT=0x0601 _WIN32_IE=0x0800 NOMINMAX)
elseif(LUMI_SANITIZE)
    target_compile_options(lumi_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(lumi_options INTERFACE -fsanitize=address,undefined)
endif()
