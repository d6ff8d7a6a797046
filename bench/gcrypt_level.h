/* Holds libgcrypt to the instruction set of one of our processor levels
 * ("portable", "avx2", "avx512"; any other name or NULL changes nothing), so
 * that each of our paths races the peer's code for the same processors:
 * below "avx512" its VAES, GFNI and AVX-512 code is switched off, below
 * "avx2" also its AVX, AVX2 and BMI2 code. To be called before libgcrypt is
 * initialised. Returns what it switched off, as text. Shared by the C file
 * tool and the C++ benchmarks. */
#pragma once

#include <gcrypt.h>

#include <string.h>

static inline const char* RestrictGcryptToLevel(const char* level) {
    static const char* const aboveAvx2 = "intel-vaes-vpclmul intel-gfni intel-avx512";
    static const char* const all = "intel-vaes-vpclmul intel-gfni intel-avx512 intel-avx "
                                   "intel-avx2 intel-bmi2";
    const char* off = NULL;
    if (level != NULL && strcmp(level, "avx2") == 0)
        off = aboveAvx2;
    else if (level != NULL && strcmp(level, "portable") == 0)
        off = all;
    if (off == NULL)
        return "nothing";
    /* One call per feature name; the list above is the text returned. */
    char name[32];
    for (const char* p = off; *p != '\0';) {
        size_t n = strcspn(p, " ");
        if (n < sizeof name) {
            memcpy(name, p, n);
            name[n] = '\0';
            gcry_control(GCRYCTL_DISABLE_HWF, name, NULL);
        }
        p += n;
        p += strspn(p, " ");
    }
    return off;
}
