// Exceptions of the class library's lists and pictures, with their fixed English messages. The conversion
// error is platform::EConvertError (platform/DateUtils.h).
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace platform {

// An index outside a list.
class EListError : public std::exception {
public:
    explicit EListError(int index) : msg_(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString()) {}
    const char* what() const noexcept override { return msg_.c_str(); }

private:
    std::string msg_;
};

// A picture file that cannot be opened or decoded.
class EInvalidGraphic : public std::exception {
public:
    explicit EInvalidGraphic(const QString& message) : msg_(message.toStdString()) {}
    const char* what() const noexcept override { return msg_.c_str(); }

private:
    std::string msg_;
};

}  // namespace platform
