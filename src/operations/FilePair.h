#pragma once

#include "algorithms/Direction.h"

#include <string>

namespace zweifisch {

// The two files of an operation, by role: the plain file and its encrypted
// form. Which is read and which is written follows from the direction.
struct TFilePair {
    std::u16string Plain;
    std::u16string Encrypted;

    [[nodiscard]] const std::u16string& Source(TDirection direction) const {
        return direction == TDirection::Encrypt ? Plain : Encrypted;
    }
    [[nodiscard]] const std::u16string& Target(TDirection direction) const {
        return direction == TDirection::Encrypt ? Encrypted : Plain;
    }

    // The pair of a source and a target named in that order.
    static TFilePair FromSourceAndTarget(TDirection direction, std::u16string source,
                                         std::u16string target) {
        return direction == TDirection::Encrypt ? TFilePair{std::move(source), std::move(target)}
                                                : TFilePair{std::move(target), std::move(source)};
    }
};

} // namespace zweifisch
