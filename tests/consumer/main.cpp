#include <kelvor/kelvor.h>

// Exits 0 when the installed library answers with the bits it promises.
int main() { return float2DWORD(fix2float(0x00018000u)) == 0x3FC00000u && float2DWORD(deg2rad) == 0x3C8EFA36u ? 0 : 1; }
