#pragma once

#include <memory>

namespace zweifisch {

// The common root of every interface and of every object that may be named
// as "any object" (a Parameterize argument, a progress event's sender).
//
// Interfaces inherit IInterface virtually, so one object can implement several
// of them and still be a single IInterface. Whether an object supports an
// interface is a dynamic cast: Supports<IStreamCipher>(object) gives the
// interface or none.
class IInterface {
public:
    virtual ~IInterface() = default;

protected:
    IInterface() = default;
    IInterface(const IInterface&) = default;
    IInterface& operator=(const IInterface&) = default;
};

// The interface I of a shared object, or none.
template <typename I, typename T> std::shared_ptr<I> Supports(const std::shared_ptr<T>& object) {
    return std::dynamic_pointer_cast<I>(object);
}

// The interface I of a borrowed object, or none.
template <typename I, typename T> I* Supports(T* object) {
    return dynamic_cast<I*>(object);
}

} // namespace zweifisch
