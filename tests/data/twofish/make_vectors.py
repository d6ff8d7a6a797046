#!/usr/bin/env python3
"""Writes twofish_vectors.txt: Twofish known answers for the cipher tests.

The first section holds values published with the Twofish paper; the rest are
computed by nettle's Twofish (a second, independent implementation) for keys
and blocks drawn deterministically from SHA-256, so re-running the script
gives the same file. Run once; the output is committed.
"""
import ctypes
import ctypes.util
import hashlib
import os

PUBLISHED = [
    # key, plaintext, ciphertext
    ("00000000000000000000000000000000",
     "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"),
    ("000000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "EFA71F788965BD4453F860178FC19101"),
    ("0000000000000000000000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"),
    ("0123456789ABCDEFFEDCBA98765432100011223344556677",
     "00000000000000000000000000000000", "CFD1D2E5A9BE9CDF501F13B892BD2248"),
    ("0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF",
     "00000000000000000000000000000000", "37527BE0052334B89F0CFCCAE87CFA20"),
]

PER_KEY_SIZE = 100

nettle = ctypes.CDLL(ctypes.util.find_library("nettle") or "libnettle.so.8")
CONTEXT_BYTES = 4 * (40 + 4 * 256)


def nettle_encrypt(key: bytes, block: bytes) -> bytes:
    ctx = ctypes.create_string_buffer(CONTEXT_BYTES)
    nettle.nettle_twofish_set_key(ctx, ctypes.c_size_t(len(key)), key)
    out = ctypes.create_string_buffer(16)
    nettle.nettle_twofish_encrypt(ctx, ctypes.c_size_t(16), out, block)
    return out.raw


def stream(label: str, n: int) -> bytes:
    out = b""
    counter = 0
    while len(out) < n:
        out += hashlib.sha256(f"{label}/{counter}".encode()).digest()
        counter += 1
    return out[:n]


def main() -> None:
    lines = [
        "# Twofish known answers, in hex.",
        "# Written by make_vectors.py; published values first, then nettle's.",
        "key plaintext ciphertext",
    ]
    for key, plain, cipher in PUBLISHED:
        got = nettle_encrypt(bytes.fromhex(key), bytes.fromhex(plain)).hex().upper()
        assert got == cipher, (key, got, cipher)
        lines.append(f"{key} {plain} {cipher}")
    for key_bytes in (16, 24, 32):
        for i in range(PER_KEY_SIZE):
            key = stream(f"key{key_bytes}/{i}", key_bytes)
            plain = stream(f"plain{key_bytes}/{i}", 16)
            cipher = nettle_encrypt(key, plain)
            lines.append(f"{key.hex().upper()} {plain.hex().upper()} {cipher.hex().upper()}")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "twofish_vectors.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
