#pragma once

#include <string>

#include "platform/core/handles.h"

namespace platform {

/// What a component header needs to declare its design fields and methods: a component has
/// `static void Reflect(TypeBuilder<T>& t);` and defines it in its .cpp, which includes
/// platform/design/type_registry.h (and with it the JSON reader). Headers stay free of JSON.
template <class T>
class TypeBuilder;

/// Names of an enumeration's values (in value order from 0), so designs may write
/// "Center" rather than 1. Specialise with `static constexpr std::array names{...}`.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

/// A click handler bound in a design: a method, by name, of a component on an element.
struct PersistentCall {
  ElementRef target;
  std::string component;
  std::string method;
  std::string arg;
};

}  // namespace platform
