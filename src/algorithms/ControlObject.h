#pragma once

#include "algorithms/Interface.h"

#include <optional>

namespace zweifisch {

// A declared seed range: the algorithm accepts any seed of FMin to FMax
// bytes, both included. Without one the seed length is fixed (SeedByteSize).
struct IntegerRange {
    int FMin = 0;
    int FMax = 0;
    bool operator==(const IntegerRange&) const = default;
};

// Implemented by the object that carries an algorithm's class-level
// declarations when that algorithm accepts a range of seed lengths.
class ISeedRangeDeclaration : public virtual IInterface {
public:
    virtual IntegerRange SeedByteSizeRange() const = 0;
};

// Hands out the object that carries the algorithm's class-level declarations.
// The result is borrowed from the algorithm and lives as long as it does. A
// block adapter answers with its block cipher's control object (or itself),
// Twofish with itself.
class IControlObject : public virtual IInterface {
public:
    virtual IInterface* ControlObject() = 0;
};

// The seed range that algorithm declares, looked up through IControlObject,
// or none when it declares none.
inline std::optional<IntegerRange> DeclaredSeedRange(IInterface* algorithm) {
    auto* control = dynamic_cast<IControlObject*>(algorithm);
    if (control == nullptr) {
        return std::nullopt;
    }
    auto* declaration = dynamic_cast<ISeedRangeDeclaration*>(control->ControlObject());
    if (declaration == nullptr) {
        return std::nullopt;
    }
    return declaration->SeedByteSizeRange();
}

} // namespace zweifisch
