/*
 * Builds hidden random file names from std::random_device, with four bits in each hex digit.
 */
#include "platform/PrivateFile.h"

#include <random>

namespace zweifisch {

std::string RandomLeafName() {
    static const char digits[] = "0123456789abcdef";
    std::random_device device;
    std::string name = ".zweifisch-";
    for (int i = 0; i < 3; ++i) {
        auto value = device();
        for (int nibble = 0; nibble < 8; ++nibble) {
            // Digits come from the lowest nibble upward, so a value of 0x1234abcd adds dcba4321.
            name += digits[value & 0xF];
            value >>= 4;
        }
    }
    return name + ".tmp";
}

} // namespace zweifisch
