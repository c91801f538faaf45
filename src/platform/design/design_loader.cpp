/*
 * Turns JSON design documents into trees of elements with components, and deep-copies trees that
 * are already live. A builder walks a document depth first, creating components and filling their
 * fields through the type registry, while a load context carries the document's name for errors
 * and a queue of fix-ups. References by path wait in that queue until the whole tree stands and
 * its scope is set, since a target may be built later than the field that names it. A nested
 * template is built with a context of its own before the node that uses it is applied over it. A
 * mistake in a document is thrown as a DesignError, which abandons the tree built so far.
 */
#include "platform/design/design_loader.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/design/load_context.h"
#include "platform/log/log.h"

namespace platform {

// Built on the first call, so code that runs during static initialisation can register types
// whatever the order of the source files.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

// Throws on every path, and callers rely on that: they use the value they have just checked
// without a return in between. With document "menu.json" and path "/roots/0/name" the text starts
// "menu.json: /roots/0/name: "; an empty path is shown as "/".
void LoadContext::Fail(const std::string& jsonPath, const std::string& message) const {
  throw DesignError(document_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + message);
}

// In a screen the first segment names a root and the rest is searched below it; in a template the
// whole path is searched from the single root, whose own name is not part of it. Returns null when
// nothing matches.
Element* LoadContext::Resolve(std::string_view path) const {
  if (screenScope_) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Element* r : roots_) {
      if (r->Name() != first) continue;
      if (slash == std::string_view::npos) return r;
      // Roots may share a name, so a miss below this one goes on to the next root of that name
      // instead of ending the search.
      if (Element* e = r->Find(path.substr(slash + 1))) return e;
    }
    return nullptr;
  }
  if (roots_.empty()) return nullptr;
  return roots_.front()->Find(path);
}

void LoadContext::RunDeferred() {
  // Fix-ups may add more (a nested template's references); run until none are left.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    // Moved out before the call, because a fix-up that defers another one can make the container
    // grow and relocate the very function that is running.
    auto fixup = std::move(deferred_[i]);
    fixup();
  }
  deferred_.clear();
}

void LoadContext::CheckAsset(const std::string& jsonPath, const std::string& asset) const {
  // With an error code the check returns false instead of throwing a filesystem error, so an
  // unreadable path is also reported with its place in the document. A folder does not pass
  // either.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(assetsRoot_ / asset, ec))
    Fail(jsonPath, "no asset file \"" + asset + "\"");
}

// Logs instead of throwing, once per asset path for the whole process: a picture missing from
// twenty elements gives one line, naming the document that met it first.
void LoadContext::CheckOptionalAsset(const std::string& jsonPath, const std::string& asset) const {
  std::error_code ec;
  if (std::filesystem::is_regular_file(assetsRoot_ / asset, ec)) return;
  static std::mutex mutex;
  static std::set<std::string> reported;
  {
    // The set is shared by all contexts, so it is locked; the lock ends before the log call.
    std::lock_guard lock(mutex);
    if (!reported.insert(asset).second) return;
  }
  log::Error(document_ + ": " + jsonPath + ": no asset file \"" + asset +
             "\"; it is left out (a placeholder picture, no sound)");
}

void ReadVec2(Vec2& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = {j[0].get<float>(), j[1].get<float>()};
    return;
  }
  if (j.is_number()) {  // one number for both: a uniform scale, a square size
    out = {j.get<float>(), j.get<float>()};
    return;
  }
  ctx.Fail(path, "expected [x, y], found " + j.dump());
}

// A pair leaves z at 0, so [1, 2] reads as (1, 2, 0), while a single number fills all three.
// ApplyRect corrects the z of a scale given as a pair.
void ReadVec3(Vec3& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
    for (const auto& v : j)
      if (!v.is_number()) ctx.Fail(path, "expected [x, y, z], found " + j.dump());
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    return;
  }
  if (j.is_number()) {
    out = {j.get<float>(), j.get<float>(), j.get<float>()};
    return;
  }
  ctx.Fail(path, "expected [x, y, z], found " + j.dump());
}

// A string that does not parse falls through to the error at the end. Three numbers leave alpha at
// 1, and channels are stored as given, with no scaling or clamping here.
void ReadColor(Color& out, const Json& j, LoadContext& ctx, const std::string& path) {
  if (j.is_string() && Color::Parse(j.get<std::string>(), out)) return;
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) ctx.Fail(path, "expected a colour, found " + j.dump());
      c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return;
  }
  ctx.Fail(path, "expected a colour \"#rrggbb[aa]\" or [r, g, b, a], found " + j.dump());
}

// Names are checked at load, so a misspelt component or method stops the build instead of a click
// doing nothing later. Only the target has to wait, since it may not be built yet.
void FieldIO<PersistentCall>::Read(PersistentCall& out, const Json& j, LoadContext& ctx,
                                   const std::string& path) {
  if (!j.is_object()) ctx.Fail(path, "expected {\"target\", \"component\", \"method\"}");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
        it.key() != "arg")
      ctx.Fail(path + "/" + it.key(), "unknown key of a click binding");
  }
  auto text = [&](const char* key, bool required) {
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) ctx.Fail(path, std::string("missing \"") + key + "\"");
      return std::string();
    }
    if (!it->is_string()) ctx.Fail(path + "/" + key, "expected a text");
    return it->get<std::string>();
  };
  out.component = text("component", true);
  out.method = text("method", true);
  out.arg = text("arg", false);
  const std::string target = text("target", false);
  const TypeInfo* type = TypeRegistry::Get().Find(out.component);
  if (!type) ctx.Fail(path + "/component", "unknown component type \"" + out.component + "\"");
  if (type->methods.find(out.method) == type->methods.end())
    ctx.Fail(path + "/method", out.component + " has no method \"" + out.method + "\"");
  // Holds out and ctx by reference: both must stay at their addresses until RunDeferred has run.
  // The target text and path are locals of this call and are therefore copied.
  ctx.Defer([&out, target, &ctx, path, type] {
    Element* e = ctx.Resolve(target);
    if (!e) ctx.Fail(path + "/target", "no element at \"" + target + "\"");
    // The element exists, but the call also needs the named component on it; the target is stored
    // only once both hold.
    if (!type->findOn(*e))
      ctx.Fail(path + "/target", "the element at \"" + target + "\" has no " + type->name);
    out.target = e;
  });
}

// Looks the component up again on each call, so one removed since loading gives false rather than
// a stale pointer. False means that nothing was called.
bool InvokePersistentCall(const PersistentCall& call) {
  Element* target = call.target.Get();
  if (!target) return false;
  const TypeInfo* type = TypeRegistry::Get().Find(call.component);
  if (!type) return false;
  Component* c = type->findOn(*target);
  auto m = type->methods.find(call.method);
  if (!c || m == type->methods.end()) return false;
  m->second.call(*c, call.arg);
  return true;
}

namespace design {

namespace {

// Guards the map only. The documents are const and shared, so a build reads one without the lock.
std::mutex gCacheMutex;
std::map<std::string, std::shared_ptr<const Json>> gTemplateCache;

// With no engine running, paths resolve against the folder set at compile time.
std::filesystem::path AssetsRoot() {
  if (Engine* e = Engine::CurrentOrNull()) return e->AssetsRoot();
  return FLOORBOUND_ASSETS_DIR;
}

// The file is read with the lock released, so a slow read holds up nobody. Two threads that miss
// together both read it and the later one's entry stays, which costs time but gives each a whole
// document. A failed read throws before anything is stored, so the next call tries again.
std::shared_ptr<const Json> CachedDocument(const std::string& assetPath) {
  {
    std::lock_guard lock(gCacheMutex);
    auto it = gTemplateCache.find(assetPath);
    if (it != gTemplateCache.end()) return it->second;
  }
  auto doc = std::make_shared<const Json>(ReadDocument(AssetsRoot() / assetPath, assetPath));
  std::lock_guard lock(gCacheMutex);
  gTemplateCache[assetPath] = doc;
  return doc;
}

std::string Join(const std::string& path, std::string_view key) {
  return path + "/" + std::string(key);
}

// Keeps a reference to the context, which must outlive it. BuildElement and ApplyNode call each
// other to descend through children.
class Builder {
 public:
  explicit Builder(LoadContext& ctx) : ctx_(ctx) {}

  std::unique_ptr<Element> BuildElement(const Json& node, const std::string& path) {
    if (!node.is_object()) ctx_.Fail(path, "expected an element object");
    std::unique_ptr<Element> element;
    auto tpl = node.find("template");
    if (tpl != node.end()) {
      if (!tpl->is_string()) ctx_.Fail(Join(path, "template"), "expected a document path");
      const std::string tplPath = tpl->get<std::string>();
      // Checked here so that a missing template is reported at its place in the document that uses
      // it.
      ctx_.CheckAsset(Join(path, "template"), tplPath);
      // Comes back complete, its own references already resolved within it; the keys of this node
      // are then laid over it.
      element = BuildTemplate(tplPath);
    } else {
      element = std::make_unique<Element>("Element");
    }
    ApplyNode(*element, node, path, tpl != node.end());
    return element;
  }

  // Writes just the keys present, so an instance keeps the template's values for the rest.
  // isInstance is true for a template's root and for elements reached through overrides.
  void ApplyNode(Element& e, const Json& node, const std::string& path, bool isInstance) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = Join(path, key);
      const Json& v = it.value();
      if (key == "name") {
        if (!v.is_string()) ctx_.Fail(at, "expected a text");
        e.SetName(v.get<std::string>());
      } else if (key == "active") {
        if (!v.is_boolean()) ctx_.Fail(at, "expected true or false");
        e.SetActive(v.get<bool>());
      } else if (key == "layer") {
        if (!v.is_number_integer()) ctx_.Fail(at, "expected a whole number");
        e.SetLayer(v.get<int>());
      } else if (key == "rect") {
        ApplyRect(e.Rect(), v, at);
      } else if (key == "components") {
        // On an instance an object keyed by type name changes components that exist, while an
        // array adds new ones.
        if (isInstance && v.is_object()) {
          ApplyComponentOverrides(e, v, at);
          continue;
        }
        if (!v.is_array()) ctx_.Fail(at, "expected an array of components");
        for (size_t i = 0; i < v.size(); ++i) AddComponent(e, v[i], at + "/" + std::to_string(i));
      } else if (key == "children") {
        if (!v.is_array()) ctx_.Fail(at, "expected an array of elements");
        // On an instance these are added to the children that came from the template; they do not
        // replace them.
        for (size_t i = 0; i < v.size(); ++i)
          e.AddChild(BuildElement(v[i], at + "/" + std::to_string(i)));
      } else if (key == "template") {
        continue;
      } else if (key == "overrides") {
        if (!isInstance) ctx_.Fail(at, "overrides need a template");
        if (!v.is_object()) ctx_.Fail(at, "expected an object of element paths");
        for (auto o = v.begin(); o != v.end(); ++o) {
          Element* target = e.Find(o.key());
          if (!target) ctx_.Fail(Join(at, o.key()), "the template has no element here");
          // Passing true lets the overridden element use the object form of components and
          // overrides of its own.
          ApplyNode(*target, o.value(), Join(at, o.key()), true);
        }
      } else if (key == "comment" || key == "//") {
        continue;
      } else {
        // Unknown keys are errors, so a misspelt one cannot be silently ignored.
        ctx_.Fail(at, "unknown key of an element");
      }
    }
  }

  // Some keys write the same values: stretch and size both set sizeDelta, and anchor sets both
  // anchorMin and anchorMax. Where they meet, the one iterated later wins.
  void ApplyRect(RectTransform& r, const Json& v, const std::string& path) {
    if (!v.is_object()) ctx_.Fail(path, "expected a rect object");
    for (auto it = v.begin(); it != v.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = Join(path, key);
      const Json& j = it.value();
      if (key == "anchorMin") {
        ReadVec2(r.anchorMin, j, ctx_, at);
      } else if (key == "anchorMax") {
        ReadVec2(r.anchorMax, j, ctx_, at);
      } else if (key == "anchor") {
        ReadVec2(r.anchorMin, j, ctx_, at);
        r.anchorMax = r.anchorMin;
      } else if (key == "stretch") {
        if (!j.is_boolean()) ctx_.Fail(at, "expected true or false");
        if (j.get<bool>()) {
          r.anchorMin = {0, 0};
          r.anchorMax = {1, 1};
          r.sizeDelta = {0, 0};
        }
      } else if (key == "pivot") {
        ReadVec2(r.pivot, j, ctx_, at);
      } else if (key == "pos") {
        ReadVec2(r.anchoredPosition, j, ctx_, at);
      } else if (key == "z") {
        if (!j.is_number()) ctx_.Fail(at, "expected a number");
        r.z = j.get<float>();
      } else if (key == "size") {
        ReadVec2(r.sizeDelta, j, ctx_, at);
      } else if (key == "scale") {
        ReadVec3(r.scale, j, ctx_, at);
        // ReadVec3 gives z 0 for a pair, which would flatten the element in depth: [2, 3] becomes
        // (2, 3, 1).
        if (j.is_array() && j.size() == 2) r.scale.z = 1;
      } else if (key == "rotation") {
        if (!j.is_number()) ctx_.Fail(at, "expected a number");
        r.rotation = j.get<float>();
      } else {
        ctx_.Fail(at, "unknown key of a rect");
      }
    }
  }

  void AddComponent(Element& e, const Json& node, const std::string& path) {
    if (!node.is_object()) ctx_.Fail(path, "expected a component object");
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) ctx_.Fail(path, "missing \"type\"");
    const TypeInfo* info = TypeRegistry::Get().Find(type->get<std::string>());
    if (!info)
      ctx_.Fail(Join(path, "type"), "unknown component type \"" + type->get<std::string>() + "\"");
    Component* c = e.AddComponent(info->create());
    ReadFields(*c, *info, node, path);
  }

  // Each key must name a component the element already has; a missing one is an error and is not
  // added.
  void ApplyComponentOverrides(Element& e, const Json& v, const std::string& path) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      const TypeInfo* info = TypeRegistry::Get().Find(it.key());
      if (!info) ctx_.Fail(Join(path, it.key()), "unknown component type");
      Component* c = info->findOn(e);
      if (!c) ctx_.Fail(Join(path, it.key()), "the element has no such component");
      ReadFields(*c, *info, it.value(), Join(path, it.key()));
    }
  }

  void ReadFields(Component& c, const TypeInfo& info, const Json& node, const std::string& path) {
    if (!node.is_object()) ctx_.Fail(path, "expected an object of fields");
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean()) ctx_.Fail(Join(path, "enabled"), "expected true or false");
        c.SetEnabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = info.FindField(it.key());
      if (!f) ctx_.Fail(Join(path, it.key()), info.name + " has no field \"" + it.key() + "\"");
      f->read(c, it.value(), ctx_, Join(path, it.key()));
    }
    // Runs after each read, so a templated component with overrides gets it twice, first with the
    // template's fields and then with the changed ones. References deferred by this read are still
    // unresolved here.
    if (info.afterRead) info.afterRead(c);
  }

 private:
  LoadContext& ctx_;
};

// First pass of Clone: builds the elements and default components, and records old and new ids and
// the component pairs. Field values wait, because a reference may point to an element further on
// that has no copy yet.
void CloneTree(const Element& src, Element& dst, CopyContext& map,
               std::vector<std::pair<const Component*, Component*>>& pairs) {
  dst.SetName(src.Name());
  dst.SetActive(src.ActiveSelf());
  dst.SetLayer(src.Layer());
  dst.Rect() = src.Rect();
  map.Map(src.Id(), dst.Id());
  for (const auto& c : src.Components()) {
    const TypeInfo* info = TypeRegistry::Get().FindFor(*c);
    if (!info) {
      // typeid applied to a reference to a polymorphic object names its actual type, not the base
      // class.
      const Component& component = *c;
      throw DesignError("cannot copy \"" + src.Name() + "\": a component type is not registered (" +
                        typeid(component).name() + ")");
    }
    Component* copy = dst.AddComponent(info->create());
    copy->SetEnabled(c->Enabled());
    map.Map(c->Id(), copy->Id());
    pairs.emplace_back(c.get(), copy);
  }
  for (const auto& child : src.Children()) {
    auto copy = std::make_unique<Element>(child->Name());
    // The pointer is kept because AddChild takes the ownership, and the recursion still has to
    // fill the child.
    Element* raw = copy.get();
    dst.AddChild(std::move(copy));
    CloneTree(*child, *raw, map, pairs);
  }
}

}  // namespace

// Uses only its arguments and locals, and name serves just the error texts, so ScreenManager can
// run it on a reader thread with copies of both.
Json ReadDocument(const std::filesystem::path& file, const std::string& name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DesignError(name + ": cannot read the file " + file.string());
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string error;
  auto doc = ParseJson(buffer.str(), &error);
  if (!doc) throw DesignError(name + ": not valid JSON: " + error);
  // Dereferencing gives an lvalue, so without the move the whole document would be copied.
  return std::move(*doc);
}

std::vector<std::unique_ptr<Element>> BuildScreen(const Json& document, const std::string& name) {
  LoadContext ctx(name, AssetsRoot());
  if (!document.is_object()) ctx.Fail("", "expected {\"roots\": [...]}");
  auto roots = document.find("roots");
  if (roots == document.end() || !roots->is_array())
    ctx.Fail("/roots", "expected an array of elements");
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "roots" && it.key() != "comment")
      ctx.Fail("/" + it.key(), "unknown key of a screen");
  Builder builder(ctx);
  std::vector<std::unique_ptr<Element>> out;
  std::vector<Element*> raw;
  for (size_t i = 0; i < roots->size(); ++i) {
    out.push_back(builder.BuildElement((*roots)[i], "/roots/" + std::to_string(i)));
    // Stays valid while the vector grows, since moving a unique_ptr does not move its element.
    raw.push_back(out.back().get());
  }
  // Set only when every root exists, so a reference in the first root can reach the last one.
  ctx.SetScreenScope(raw);
  ctx.RunDeferred();
  return out;
}

// The root has an empty path, so an error in its name is reported at "/name". References resolve
// from this root and cannot reach the screen around it.
std::unique_ptr<Element> BuildTemplate(const Json& document, const std::string& name) {
  LoadContext ctx(name, AssetsRoot());
  Builder builder(ctx);
  auto root = builder.BuildElement(document, "");
  ctx.SetTemplateScope(root.get());
  ctx.RunDeferred();
  return root;
}

std::unique_ptr<Element> BuildTemplate(const std::string& assetPath) {
  // Holding the shared pointer keeps the document alive through the build even if the cache is
  // cleared meanwhile.
  auto doc = CachedDocument(assetPath);
  return BuildTemplate(*doc, assetPath);
}

// Affects later builds only; elements already built hold nothing from the cache.
void ClearTemplateCache() {
  std::lock_guard lock(gCacheMutex);
  gTemplateCache.clear();
}

std::unique_ptr<Element> Clone(const Element& source) {
  auto root = std::make_unique<Element>(source.Name());
  CopyContext map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  CloneTree(source, *root, map, pairs);
  // Second pass, once the map knows every id: a field in the first child may refer to the last
  // one. FindFor cannot return null here, as CloneTree throws for an unregistered type.
  for (auto& [src, dst] : pairs) {
    const TypeInfo* info = TypeRegistry::Get().FindFor(*src);
    for (const auto& f : info->fields) f.copy(*dst, *src, map);
  }
  return root;
}

// The parent owns the copy and the returned pointer only borrows it. With a null parent the copy
// is destroyed on return and the result is null.
Element* Instantiate(const Element& source, Element* parent) {
  auto copy = Clone(source);
  return parent ? parent->AddChild(std::move(copy)) : nullptr;
}

// The template is built before the parent is looked at, so a faulty document throws even when
// parent is null.
Element* Instantiate(const DesignRef& design, Element* parent) {
  auto built = BuildTemplate(design.path);
  return parent ? parent->AddChild(std::move(built)) : nullptr;
}

}  // namespace design
}  // namespace platform
