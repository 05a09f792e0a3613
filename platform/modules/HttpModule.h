// What the program and its network module agree on. The module is the shared library
// "libcfg_http.so" beside the program; it exports cfgHttpStart.
#pragma once

#include "platform/HttpGet.h"

#include <functional>

class QObject;

namespace platform {

using HttpFinished = std::function<void(const HttpGetResult&)>;

// Starts the GET of a valid http(s) address under `job`: destroying the job aborts it and finished never
// runs; otherwise finished runs once, later, on the job's thread, and the job is deleted.
using HttpStartFunction = void (*)(const QUrl& url, const HttpGetOptions& options, QObject* job, const HttpFinished& finished);

constexpr const char* kHttpModuleFile = "libcfg_http.so";
constexpr const char* kHttpStartSymbol = "cfgHttpStart";

}  // namespace platform
