#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/util/json.h"

namespace platform {

/// A design document could not be turned into elements. The message names the document and
/// the JSON path of the problem ("screens/level.json: /roots/0/components/1/text: ...").
class DesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LoadContext;

/// While an element tree is copied: maps every element and component of the source subtree
/// to its copy, so that references inside the copy point into the copy.
class CopyContext {
 public:
  void Map(ObjectId from, ObjectId to) { map_[Key(from)] = to; }
  ElementRef Remap(const ElementRef& ref) const {
    auto it = map_.find(Key(ref.Id()));
    return it == map_.end()
               ? ref
               : ElementRef(static_cast<Element*>(ObjectTable::Get().Resolve(it->second)));
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& ref) const {
    auto it = map_.find(Key(ref.Id()));
    if (it == map_.end()) return ref;
    return Ref<T>(static_cast<T*>(static_cast<Component*>(ObjectTable::Get().Resolve(it->second))));
  }

 private:
  static uint64_t Key(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }
  std::unordered_map<uint64_t, ObjectId> map_;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&, const std::string& path)> read;
  std::function<void(Component& dst, const Component& src, const CopyContext&)> copy;
};

struct MethodInfo {
  std::function<void(Component&, const std::string& arg)> call;
};

/// What the loader knows of a component type: how to make one, its fields and its methods.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<Component*(const Element&)> findOn;
  std::vector<FieldInfo> fields;
  std::map<std::string, MethodInfo, std::less<>> methods;
  /// Runs after a design has set fields of a component of this type (a component of its own or
  /// an override), to derive what the fields decide; none for most types.
  std::function<void(Component&)> afterRead;
  const FieldInfo* FindField(std::string_view n) const {
    for (const auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

/// Reads and copies one field value of type M. Specialised below for every supported type.
template <class M, class Enable = void>
struct FieldIO;

/// The fields and methods of component type T, as its Reflect function declares them.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    M T::*m = member;
    info_.fields.push_back(
        FieldInfo{name,
                  [m](Component& c, const Json& j, LoadContext& ctx, const std::string& path) {
                    FieldIO<M>::Read(static_cast<T&>(c).*m, j, ctx, path);
                  },
                  [m](Component& dst, const Component& src, const CopyContext& ctx) {
                    FieldIO<M>::Copy(static_cast<T&>(dst).*m, static_cast<const T&>(src).*m, ctx);
                  }});
    return *this;
  }

  /// `method` runs each time a design has set fields of the component.
  template <class C>
  TypeBuilder& AfterRead(void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.afterRead = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }

  template <class C>
  TypeBuilder& Method(std::string name, void (C::*method)()) {
    info_.methods[name] =
        MethodInfo{[method](Component& c, const std::string&) { (static_cast<T&>(c).*method)(); }};
    return *this;
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*method)(const std::string&)) {
    info_.methods[name] = MethodInfo{
        [method](Component& c, const std::string& arg) { (static_cast<T&>(c).*method)(arg); }};
    return *this;
  }
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*method)(std::string)) {
    info_.methods[name] = MethodInfo{
        [method](Component& c, const std::string& arg) { (static_cast<T&>(c).*method)(arg); }};
    return *this;
  }

 private:
  TypeInfo& info_;
};

/// Every component type a design may name. Filled at start-up by explicit registration
/// functions (static registration objects would be dropped by the linker in static libraries).
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  template <class T>
  TypeBuilder<T> Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(T);
    info->create = [] { return std::make_unique<T>(); };
    info->findOn = [](const Element& e) -> Component* { return e.GetComponent<T>(); };
    TypeInfo& ref = *info;
    byType_[typeid(T)] = &ref;
    byName_[name] = std::move(info);
    return TypeBuilder<T>(ref);
  }
  const TypeInfo* Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
  }
  const TypeInfo* Find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
  }
  const TypeInfo* FindFor(const Component& c) const { return Find(typeid(c)); }

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

/// Registers T under `name` with the fields and methods its `static void Reflect(TypeBuilder<T>&)`
/// declares.
template <class T>
void RegisterComponent(std::string name) {
  auto builder = TypeRegistry::Get().Register<T>(std::move(name));
  T::Reflect(builder);
}

/// Runs `method` (with `arg`) of the component named `component` on `target`. False when the
/// target, the component or the method is not there.
bool InvokePersistentCall(const PersistentCall& call);

}  // namespace platform

#include "platform/design/field_io.h"
