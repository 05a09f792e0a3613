// Shared by the grid control tests: the message a call fails with.
#pragma once

#include <exception>
#include <functional>
#include <string>

// The what() of the exception f throws, or "no error".
inline std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}
