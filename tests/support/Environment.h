#pragma once

#include <cstdlib>
#include <string>

namespace zweifisch {

// Sets or removes an environment variable of this process on every system.
// On Windows an empty value removes the variable, as nothing else can be
// stored there; readers that treat empty and missing alike see no difference.
inline void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetEnvironment(const char* name) {
#ifdef _WIN32
    ::_putenv_s(name, "");
#else
    ::unsetenv(name);
#endif
}

} // namespace zweifisch
