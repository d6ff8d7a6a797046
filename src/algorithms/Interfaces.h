#pragma once

// All algorithm interfaces in one include.
//
// Ownership conventions (every algorithm, engine and test follows them):
//
// - Algorithms (stream ciphers, block ciphers, chaining modes, hash
//   descriptors) and per-message objects (encryptors, decryptors, block
//   codecs, hashers) are shared: std::shared_ptr<I> to an interface I.
//   "Supports" is a dynamic cast: Supports<IControlObject>(cipher). Every
//   interface inherits IInterface virtually, so one object may implement
//   several.
// - "Any object" arguments (Parameterize's Params, MakeHasher's Params, event
//   senders) are IInterface*: borrowed for the call (or, for a sender, until
//   replaced), possibly null.
// - Keys are owned by whoever received them from GenerateKey or
//   LoadKeyFromStream, as std::unique_ptr<TSymetricKey>. Everything else
//   borrows them (TSymetricKey& / TSymetricKey*) and must not outlive them.
//   The owner calls Burn; concrete keys also burn in their destructors.
// - Chain links are owned by whoever made or cloned them: std::unique_ptr.
// - Streams are never owned by the code they are handed to: TStream& (or a
//   TMemoryStream& where the code works on the memory block directly). An
//   encryptor or decryptor keeps a pointer to its output stream, which must
//   outlive it. A stream parameter that may be absent is a pointer.
// - Secret bytes live in TMemoryStream or TBytes, both of which zero their
//   memory whenever they release it.

#include "algorithms/AlgorithmicFeatures.h"
#include "algorithms/BlockChaining.h"
#include "algorithms/BlockCipher.h"
#include "algorithms/ControlObject.h"
#include "algorithms/CryptoGraphicAlgorithm.h"
#include "algorithms/Interface.h"
#include "algorithms/Selectors.h"
#include "algorithms/StreamCipher.h"
#include "algorithms/SymetricEncryptionOptions.h"
#include "algorithms/SymetricKey.h"
