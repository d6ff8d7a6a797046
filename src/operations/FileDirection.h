#pragma once

// Which way a file operation goes; the source is the plain file when
// encrypting and the encrypted file when decrypting.
enum class TFileDirection { fdEncrypt, fdDecrypt };
