#pragma once
// The name of a type as a maintainer reads it in a log line: unmangled, without its namespaces.

#include <string>
#include <typeinfo>

namespace cc {

std::string ReadableTypeName(const std::type_info& type);

}  // namespace cc
