// The strict reply loader: whatever it takes, written again, it must take again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/xml/xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    pugi::xml_document doc;
    if (!xml::LoadReply(reply, doc)) return 0;
    const std::string written = xml::WriteRaw(doc);
    pugi::xml_document again;
    if (!xml::LoadReply(written, again)) std::abort();
    return 0;
}
