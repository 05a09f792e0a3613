// The class library's error of a floating-point operation that has no result.
#pragma once

#include <exception>

namespace platform {

// A value truncated to an integer that no 64-bit integer holds (not finite, or too large).
class EInvalidOp : public std::exception {
public:
    const char* what() const noexcept override { return "Invalid floating point operation"; }
};

}  // namespace platform
