// Further exceptions of the class library used by the grid's settings objects: the invalid-cast error of a
// class-checked conversion and the plain exception class, both with fixed English messages.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace platform {

// A class-checked conversion of an object of another class.
class EInvalidCast : public std::exception {
public:
    EInvalidCast() = default;
    const char* what() const noexcept override { return "Invalid class typecast"; }
};

// The class library's plain exception: a message and nothing else.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message) : msg_(message.toStdString()) {}
    const char* what() const noexcept override { return msg_.c_str(); }

private:
    std::string msg_;
};

}  // namespace platform
