/* The plain libgcrypt file tool the whole-file benchmark compares with:
 * Twofish-CBC over a file in 64 KiB reads, written straight back out, no
 * fsync. A fixed key and IV; a last partial block is zero-padded when
 * encrypting and cut when decrypting, so the sizes come out as the input's
 * rounded to whole blocks. With ZWEIFISCH_CPU_LEVEL set, libgcrypt is held
 * to that level's instruction set, as zweifisch-cli is.
 * Usage: bench_gcrypt_file enc|dec INPUT OUTPUT */
#include "gcrypt_level.h"

#include <gcrypt.h>

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { PieceBytes = 64 * 1024 };

static int Fail(const char* what) {
    perror(what);
    return 1;
}

static int WriteAll(int fd, const unsigned char* data, size_t count) {
    while (count > 0) {
        ssize_t written = write(fd, data, count);
        if (written < 0)
            return -1;
        data += written;
        count -= (size_t)written;
    }
    return 0;
}

/* Fills the buffer unless the input ends first; returns the bytes read. */
static ssize_t ReadFull(int fd, unsigned char* data, size_t count) {
    size_t got = 0;
    while (got < count) {
        ssize_t n = read(fd, data + got, count - got);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += (size_t)n;
    }
    return (ssize_t)got;
}

int main(int argc, char** argv) {
    if (argc != 4 || (strcmp(argv[1], "enc") != 0 && strcmp(argv[1], "dec") != 0)) {
        fprintf(stderr, "usage: %s enc|dec INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    const int encrypting = strcmp(argv[1], "enc") == 0;
    RestrictGcryptToLevel(getenv("ZWEIFISCH_CPU_LEVEL"));
    gcry_check_version(NULL);
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);

    unsigned char key[32], iv[16] = {0};
    for (int i = 0; i < 32; ++i)
        key[i] = (unsigned char)(i * 37 + 11);
    gcry_cipher_hd_t handle;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CBC, 0) != 0 ||
        gcry_cipher_setkey(handle, key, sizeof key) != 0 ||
        gcry_cipher_setiv(handle, iv, sizeof iv) != 0) {
        fprintf(stderr, "libgcrypt refused the cipher\n");
        return 1;
    }

    int in = open(argv[2], O_RDONLY);
    if (in < 0)
        return Fail(argv[2]);
    int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0)
        return Fail(argv[3]);

    static unsigned char buffer[PieceBytes];
    for (;;) {
        ssize_t got = ReadFull(in, buffer, sizeof buffer);
        if (got < 0)
            return Fail(argv[2]);
        if (got == 0)
            break;
        size_t whole = (size_t)got & ~(size_t)15;
        if (whole != (size_t)got && encrypting) {
            memset(buffer + got, 0, 16 - ((size_t)got & 15));
            whole += 16;
        }
        if (whole == 0)
            break;
        gcry_error_t error = encrypting ? gcry_cipher_encrypt(handle, buffer, whole, NULL, 0)
                                        : gcry_cipher_decrypt(handle, buffer, whole, NULL, 0);
        if (error != 0) {
            fprintf(stderr, "libgcrypt: %s\n", gcry_strerror(error));
            return 1;
        }
        if (WriteAll(out, buffer, whole) != 0)
            return Fail(argv[3]);
        if ((size_t)got < sizeof buffer)
            break;
    }
    gcry_cipher_close(handle);
    if (close(out) != 0)
        return Fail(argv[3]);
    close(in);
    return 0;
}
