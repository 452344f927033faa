// Builds the ramp table and, for scale, fills a table of the same size with
// plain copies of the base ramp, one memcpy per row.
// Run under callgrind with --toggle-collect on one of the two functions
// below; run.sh compares their instruction counts.
#include <cstdio>
#include <cstring>

#include "filter/ramp_table.h"

namespace {

GammaRamp g_base;
RampTable g_table;
RampTable g_copy;

}  // namespace

// extern "C" and never inlined, so that callgrind can find them by name.
extern "C" __attribute__((noinline)) void BenchBuildRampTable()
{
    BuildRampTable(g_base, g_table);
}

extern "C" __attribute__((noinline)) void BenchCopyRampTable()
{
    for (GammaRamp& row : g_copy)
        std::memcpy(&row, &g_base, sizeof row);
}

int main()
{
    for (int i = 0; i < 256; ++i)
        g_base.red[i] = g_base.green[i] = g_base.blue[i] = static_cast<uint16_t>(i * 257);
    BenchBuildRampTable();
    BenchCopyRampTable();
    // Keeps the work observable so that the optimiser cannot drop it.
    std::printf("%u %u\n", g_copy[40].blue[254], g_table[100].red[255]);
    return 0;
}
