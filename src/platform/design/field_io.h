/*
 * Turns JSON values into typed component fields, and duplicates such fields from one live
 * component to another. TypeBuilder::Field picks the specialisation from the member's type at
 * compile time and stores its Read and Copy in the FieldInfo. Read checks the kind of JSON value
 * first and reports a mismatch through ctx.Fail, which never returns, so the code after a check
 * may rely on it. References cannot be looked up while the tree is still being built, so their
 * Read queues a fix-up that fills the field when RunDeferred runs. Copy needs its context for
 * references, whose mappings must be in place beforehand.
 */
#pragma once

// Reading and copying of reflected field values, one FieldIO specialisation per type.

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/design/load_context.h"

namespace platform {

namespace field_detail {
// Gives the kind of the value, such as "array", for messages about a wrong type; messages about a
// wrong number print the value itself with dump().
inline std::string Describe(const Json& j) { return j.type_name(); }
}  // namespace field_detail

template <class M>
struct FieldIO<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
  static void Read(M& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_number()) ctx.Fail(path, "expected a number, found " + field_detail::Describe(j));
    if constexpr (std::is_integral_v<M>) {
      // Judged by how the number is written: for an integral field 2 passes, while 2.5 and also
      // 2.0 are rejected instead of being truncated.
      if (!j.is_number_integer()) ctx.Fail(path, "expected a whole number, found " + j.dump());
    }
    out = j.get<M>();
  }
  static void Copy(M& dst, const M& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldIO<bool> {
  // Strict on purpose of type: 0 and 1 are numbers in JSON and fail here.
  static void Read(bool& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_boolean())
      ctx.Fail(path, "expected true or false, found " + field_detail::Describe(j));
    out = j.get<bool>();
  }
  static void Copy(bool& dst, const bool& src, const CopyContext&) { dst = src; }
};

template <class M>
struct FieldIO<M, std::enable_if_t<std::is_enum_v<M>>> {
  static void Read(M& out, const Json& j, LoadContext& ctx, const std::string& path) {
    // Names are tried only for enumerations that specialise EnumNames; for the rest a string falls
    // through to the number check and fails there. The index of the matching name becomes the
    // value, so with names {"Left", "Center"} the text "Center" gives 1. The order of the names
    // must therefore follow values that run from 0 without gaps.
    if constexpr (EnumNames<M>::defined) {
      if (j.is_string()) {
        const std::string name = j.get<std::string>();
        for (size_t i = 0; i < EnumNames<M>::names.size(); ++i)
          if (name == EnumNames<M>::names[i]) {
            out = static_cast<M>(i);
            return;
          }
        ctx.Fail(path, "unknown value \"" + name + "\"");
      }
    }
    // Reached by numbers even when the enumeration has names, so a design may use either form.
    if (!j.is_number_integer()) ctx.Fail(path, "expected the number of a value, found " + j.dump());
    out = static_cast<M>(j.get<int>());
  }
  static void Copy(M& dst, const M& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldIO<std::string> {
  static void Read(std::string& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_string()) ctx.Fail(path, "expected a text, found " + field_detail::Describe(j));
    out = j.get<std::string>();
  }
  static void Copy(std::string& dst, const std::string& src, const CopyContext&) { dst = src; }
};

void ReadVec2(Vec2& out, const Json& j, LoadContext& ctx, const std::string& path);
void ReadVec3(Vec3& out, const Json& j, LoadContext& ctx, const std::string& path);
void ReadColor(Color& out, const Json& j, LoadContext& ctx, const std::string& path);

template <>
struct FieldIO<Vec2> {
  static void Read(Vec2& out, const Json& j, LoadContext& ctx, const std::string& path) {
    ReadVec2(out, j, ctx, path);
  }
  static void Copy(Vec2& dst, const Vec2& src, const CopyContext&) { dst = src; }
};
template <>
struct FieldIO<Vec3> {
  static void Read(Vec3& out, const Json& j, LoadContext& ctx, const std::string& path) {
    ReadVec3(out, j, ctx, path);
  }
  static void Copy(Vec3& dst, const Vec3& src, const CopyContext&) { dst = src; }
};
template <>
struct FieldIO<Color> {
  static void Read(Color& out, const Json& j, LoadContext& ctx, const std::string& path) {
    ReadColor(out, j, ctx, path);
  }
  static void Copy(Color& dst, const Color& src, const CopyContext&) { dst = src; }
};

/// `required`: a missing file fails the load (a template: there is nothing to build without
/// it). Otherwise the game has a fallback for it (a placeholder picture, silence, no
/// skeleton drawn), so a missing file is logged once and the load goes on.
template <class A, bool required>
struct AssetFieldIO {
  static void Read(A& out, const Json& j, LoadContext& ctx, const std::string& path) {
    // Null means no asset. It returns before the file check, so even a required kind of asset may
    // be left unset.
    if (j.is_null()) {
      out.path.clear();
      return;
    }
    if (!j.is_string())
      ctx.Fail(path, "expected an asset path, found " + field_detail::Describe(j));
    // Stored before the check, so an optional asset whose file is missing keeps its path in the
    // field.
    out.path = j.get<std::string>();
    if (out.path.empty()) return;
    if (required)
      ctx.CheckAsset(path, out.path);
    else
      ctx.CheckOptionalAsset(path, out.path);
  }
  static void Copy(A& dst, const A& src, const CopyContext&) { dst = src; }
};
template <>
struct FieldIO<PictureRef> : AssetFieldIO<PictureRef, false> {};
template <>
struct FieldIO<SoundRef> : AssetFieldIO<SoundRef, false> {};
template <>
struct FieldIO<SkeletonRef> : AssetFieldIO<SkeletonRef, false> {};
template <>
struct FieldIO<DesignRef> : AssetFieldIO<DesignRef, true> {};

template <>
struct FieldIO<ElementRef> {
  static void Read(ElementRef& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string())
      ctx.Fail(path, "expected an element path, found " + field_detail::Describe(j));
    const std::string target = j.get<std::string>();
    // The target may come later in the document than this field, hence the delay. The fix-up
    // writes through the address of `out` and uses `ctx`, so neither may move or die before
    // RunDeferred. `target` and `path` are captured by value because the caller's strings may be
    // gone by then.
    ctx.Defer([&out, target, &ctx, path] {
      Element* e = ctx.Resolve(target);
      if (!e) ctx.Fail(path, "no element at \"" + target + "\"");
      out = e;
    });
  }
  // A target inside the copied subtree is swapped for its counterpart; one outside it has no
  // mapping and stays shared with the source.
  static void Copy(ElementRef& dst, const ElementRef& src, const CopyContext& ctx) {
    dst = ctx.Remap(src);
  }
};

template <class T>
struct FieldIO<Ref<T>> {
  static void Read(Ref<T>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string())
      ctx.Fail(path, "expected an element path, found " + field_detail::Describe(j));
    const std::string target = j.get<std::string>();
    ctx.Defer([&out, target, &ctx, path] {
      Element* e = ctx.Resolve(target);
      if (!e) ctx.Fail(path, "no element at \"" + target + "\"");
      // The JSON names just the element; the field's own type T selects the component on it. A
      // missing element and a missing component get separate messages.
      T* c = e->GetComponent<T>();
      if (!c) ctx.Fail(path, "the element at \"" + target + "\" has no " + typeid(T).name());
      out = c;
    });
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CopyContext& ctx) { dst = ctx.Remap(src); }
};

template <>
struct FieldIO<PersistentCall> {
  static void Read(PersistentCall& out, const Json& j, LoadContext& ctx, const std::string& path);
  static void Copy(PersistentCall& dst, const PersistentCall& src, const CopyContext& ctx) {
    // Component, method and argument are plain text and copy as they are, but the target would
    // still point at the source element without the remap below.
    dst = src;
    dst.target = ctx.Remap(src.target);
  }
};

template <class X>
struct FieldIO<std::vector<X>> {
  static void Read(std::vector<X>& out, const Json& j, LoadContext& ctx, const std::string& path) {
    if (!j.is_array()) ctx.Fail(path, "expected an array, found " + field_detail::Describe(j));
    // Sized once before reading: deferred reference fix-ups hold the addresses of the items.
    out.clear();
    // Creates default items that Read then fills in place, so X must be default constructible.
    // Nested vectors work too, since the outer one has its final size before an inner one is read.
    out.resize(j.size());
    // The index extends the JSON path for errors: the second item of an array at "/fields" is
    // reported as "/fields/1".
    for (size_t i = 0; i < j.size(); ++i)
      FieldIO<X>::Read(out[i], j[i], ctx, path + "/" + std::to_string(i));
  }
  static void Copy(std::vector<X>& dst, const std::vector<X>& src, const CopyContext& ctx) {
    // Items are copied one by one, not by assigning the whole vector, so that references held in
    // them are remapped as well.
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldIO<X>::Copy(dst[i], src[i], ctx);
  }
};

}  // namespace platform
