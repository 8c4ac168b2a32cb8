// A stand-in for the optional colour library: always picks the same colour.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::int32_t PickColor(unsigned char* r, unsigned char* g,
                                                                         unsigned char* b)
{
    *r = 0x12;
    *g = 0x34;
    *b = 0x56;
    return 1;
}
