#pragma once
// The plug-in's transport: one form body posted to one address, the reply text back. A failed post comes back
// as kFailureMarker followed by the message to show.

#include <string>

namespace core {

inline constexpr const char* kFailureMarker = "<QXError>";

class TWMSAPI {
public:
    TWMSAPI() = default;
    TWMSAPI(const TWMSAPI&) = delete;
    TWMSAPI& operator=(const TWMSAPI&) = delete;
};

}  // namespace core
