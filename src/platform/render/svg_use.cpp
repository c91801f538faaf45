/*
 * Rewrites an SVG text so that use references become groups holding a copy of what they point to.
 * Reader parses the text into a tree of nodes, Expander indexes the ids and builds the expanded
 * tree through the mutual recursion of Expand and Use, and Write turns the result back into text.
 * The parsed tree must outlive the Expander, whose index points into it. Input that does not
 * parse, or that grows past the element limit, comes back unchanged.
 */
#include "platform/render/svg_use.h"

#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

struct Attr {
  std::string name, value;
  // Values are stored as written, entities included, so they must go back between the same kind of
  // quote.
  char quote = '"';
};

/// An element, or verbatim text (character data, comments, processing instructions).
struct Node {
  bool element = false;
  std::string name;
  std::vector<Attr> attrs;
  std::vector<Node> children;
  std::string raw;

  const Attr* Find(std::string_view local) const;
};

// Names are matched without their namespace prefix: "xlink:href" reads "href" and "svg:use" reads
// "use".
std::string_view Local(std::string_view name) {
  const size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const Attr* Node::Find(std::string_view local) const {
  for (const Attr& a : attrs)
    if (Local(a.name) == local) return &a;
  return nullptr;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Just enough XML for pictures: elements, attributes, text, comments, CDATA, declarations.
class Reader {
 public:
  explicit Reader(std::string_view s) : s_(s) {}

  /// The nodes up to the end of the input; nothing when it is not well-formed.
  std::optional<std::vector<Node>> Document() {
    std::vector<Node> out;
    if (!Content(out, {})) return std::nullopt;
    return out;
  }

 private:
  bool StartsWith(std::string_view p) const { return s_.substr(i_, p.size()) == p; }

  // Copies the input from the current position through the end marker into one raw node. A missing
  // marker makes the whole parse fail.
  bool Verbatim(std::vector<Node>& out, std::string_view end) {
    const size_t stop = s_.find(end, i_);
    if (stop == std::string_view::npos) return false;
    Node n;
    n.raw = std::string(s_.substr(i_, stop + end.size() - i_));
    out.push_back(std::move(n));
    i_ = stop + end.size();
    return true;
  }

  std::string_view Name() {
    const size_t from = i_;
    while (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != '/' && s_[i_] != '>' && s_[i_] != '=')
      ++i_;
    return s_.substr(from, i_ - from);
  }

  void SkipSpace() {
    while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
  }

  // Reads nodes into `out` until the end tag of `parent` (or the end of the input when
  // `parent` is empty).
  bool Content(std::vector<Node>& out, std::string_view parent) {
    while (i_ < s_.size()) {
      if (s_[i_] != '<') {
        const size_t stop = s_.find('<', i_);
        Node text;
        // Without a further '<', stop is npos and substr takes the rest of the input.
        text.raw = std::string(s_.substr(i_, stop == std::string_view::npos ? stop : stop - i_));
        out.push_back(std::move(text));
        i_ = stop == std::string_view::npos ? s_.size() : stop;
        continue;
      }
      bool ok = true;
      if (StartsWith("<!--")) {
        ok = Verbatim(out, "-->");
      } else if (StartsWith("<![CDATA[")) {
        ok = Verbatim(out, "]]>");
      } else if (StartsWith("<?")) {
        ok = Verbatim(out, "?>");
      } else if (StartsWith("<!")) {
        // A declaration with an internal subset ends at "]>".
        const size_t bracket = s_.find('[', i_), close = s_.find('>', i_);
        // npos is the largest size_t, so a missing '[' is not below close and the plain ">" is
        // chosen.
        ok = Verbatim(out, bracket < close ? "]>" : ">");
      } else if (StartsWith("</")) {
        i_ += 2;
        const std::string_view name = Name();
        SkipSpace();
        // The end tag must match the element being read: a path left open inside a g fails at the
        // g's end tag.
        if (i_ >= s_.size() || s_[i_] != '>' || name != parent) return false;
        ++i_;
        return true;
      } else {
        ok = Element(out);
      }
      if (!ok) return false;
    }
    // Running out of input is right only at the top level; inside an element it means that the end
    // tag is missing.
    return parent.empty();
  }

  // Expects the position to be on '<'. The node joins `out` only once it is complete, its children
  // being read by Content, which calls back here for nested elements.
  bool Element(std::vector<Node>& out) {
    ++i_;
    Node e;
    e.element = true;
    e.name = std::string(Name());
    if (e.name.empty()) return false;
    while (true) {
      SkipSpace();
      if (i_ >= s_.size()) return false;
      if (StartsWith("/>")) {
        i_ += 2;
        out.push_back(std::move(e));
        return true;
      }
      if (s_[i_] == '>') {
        ++i_;
        // Content also consumes the end tag. It gets the name as a view into e, so e may be moved
        // only after it returns.
        if (!Content(e.children, e.name)) return false;
        out.push_back(std::move(e));
        return true;
      }
      Attr a;
      a.name = std::string(Name());
      SkipSpace();
      if (a.name.empty() || i_ >= s_.size() || s_[i_] != '=') return false;
      ++i_;
      SkipSpace();
      if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return false;
      a.quote = s_[i_++];
      const size_t stop = s_.find(a.quote, i_);
      if (stop == std::string_view::npos) return false;
      a.value = std::string(s_.substr(i_, stop - i_));
      i_ = stop + 1;
      e.attrs.push_back(std::move(a));
    }
  }

  std::string_view s_;
  size_t i_ = 0;
};

void Write(const Node& n, std::string& out) {
  if (!n.element) {
    out += n.raw;
    return;
  }
  out += '<';
  out += n.name;
  for (const Attr& a : n.attrs) {
    out += ' ';
    out += a.name;
    out += '=';
    out += a.quote;
    out += a.value;
    out += a.quote;
  }
  // An element without children gets the short form, even if the source had a separate end tag.
  if (n.children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const Node& c : n.children) Write(c, out);
  out += "</";
  out += n.name;
  out += '>';
}

/// A length as a plain number ("12px" reads 12); 0 when it is not one.
double Number(const Attr* a) {
  if (!a) return 0;
  // strtod reads the leading number and ignores what follows, so a unit or a percent sign has no
  // effect: "50%" reads 50.
  return std::strtod(a->value.c_str(), nullptr);
}

// Nested uses multiply: past this many elements the document is left as it was.
constexpr size_t kMaxElements = 50000;

class Expander {
 public:
  explicit Expander(const std::vector<Node>& document) {
    // The whole document is indexed before any expansion, so a use may refer to an element that
    // comes later.
    for (const Node& n : document) Index(n);
  }

  /// The expanded copy of `n`; nothing when it is dropped.
  std::optional<Node> Expand(const Node& n, bool inCopy) {
    if (!n.element) return n;
    // Elements inside copies count as well: ten uses of a plain group of 100 elements add 10 +
    // 1000 = 1010.
    if (++elements_ > kMaxElements) {
      tooBig_ = true;
      return std::nullopt;
    }
    const std::string_view local = Local(n.name);
    // The originals stay in the document, where references by id still find them, so a copy can do
    // without these.
    if (inCopy && (local == "clipPath" || local == "mask")) return std::nullopt;
    if (local == "use") return Use(n);
    Node out;
    out.element = true;
    out.name = n.name;
    out.attrs = n.attrs;
    // A use inside the element it refers to would never end.
    const Attr* id = n.Find("id");
    // A count rather than a flag, because nested elements may repeat an id and closing the inner
    // one must not release the outer.
    if (id) ++open_[id->value];
    for (const Node& c : n.children)
      if (auto e = Expand(c, inCopy)) out.children.push_back(std::move(*e));
    if (id) --open_[id->value];
    return out;
  }

  bool TooBig() const { return tooBig_; }

 private:
  void Index(const Node& n) {
    if (!n.element) return;
    // try_emplace keeps the first element in document order when an id occurs twice.
    if (const Attr* id = n.Find("id")) ids_.try_emplace(id->value, &n);
    for (const Node& c : n.children) Index(c);
  }

  std::optional<Node> Use(const Node& use) {
    const Attr* href = use.Find("href");
    // Only references within the document are followed. A use that names another file, or has just
    // "#", is dropped.
    if (!href || href->value.size() < 2 || href->value[0] != '#') return std::nullopt;
    const std::string id = href->value.substr(1);
    const auto target = ids_.find(id);
    if (target == ids_.end()) return std::nullopt;
    // If a holds a use of b and b holds a use of a, expanding a opens a, then b, and the inner use
    // of a is dropped here, which ends the recursion.
    if (auto o = open_.find(id); o != open_.end() && o->second > 0) return std::nullopt;

    Node group;
    group.element = true;
    group.name = "g";
    std::string transform;
    // Attributes such as fill move to the group, from which the copy inherits them. The transform
    // is held back to be joined with x and y.
    for (const Attr& a : use.attrs) {
      const std::string_view name = Local(a.name);
      if (name == "transform")
        transform = a.value;
      else if (name != "id" && name != "x" && name != "y" && name != "width" && name != "height" &&
               name != "href")
        group.attrs.push_back(a);
    }
    const double x = Number(use.Find("x")), y = Number(use.Find("y"));
    if (x != 0 || y != 0) {
      if (!transform.empty()) transform += ' ';
      // Placed after the use's own transform, so it acts on the content first: "scale(2)" with x =
      // 5 shifts the copy by 10 outer units.
      transform += "translate(" + std::to_string(x) + " " + std::to_string(y) + ")";
    }
    if (!transform.empty()) group.attrs.push_back({"transform", transform, '"'});

    // Expanding the target anew resolves the uses inside it too, and gives a node of its own that
    // can be changed below without touching the parsed tree.
    std::optional<Node> copy = Expand(*target->second, true);
    if (!copy) return std::nullopt;
    const std::string_view kind = Local(copy->name);
    // A symbol is not rendered where it stands, so the copy has to be renamed to show.
    if (kind == "symbol" || kind == "svg") {
      // Drawn as a group: its own viewport is not followed.
      copy->name = "g";
      std::erase_if(copy->attrs, [](const Attr& a) {
        const std::string_view n = Local(a.name);
        return n == "viewBox" || n == "preserveAspectRatio" || n == "width" || n == "height" ||
               n == "x" || n == "y" || n == "xmlns";
      });
    }
    group.children.push_back(std::move(*copy));
    return group;
  }

  std::unordered_map<std::string, const Node*> ids_;
  std::unordered_map<std::string, int> open_;  // ids of the elements being expanded
  size_t elements_ = 0;
  bool tooBig_ = false;
};

}  // namespace

std::string ExpandSvgUses(std::string_view svg) {
  // A cheap test that spares most work for pictures without uses. A false match, such as in a
  // comment, costs only the parse.
  if (svg.find("<use") == std::string_view::npos && svg.find(":use") == std::string_view::npos)
    return std::string(svg);
  std::optional<std::vector<Node>> document = Reader(svg).Document();
  if (!document) return std::string(svg);
  Expander expander(*document);
  std::string out;
  out.reserve(svg.size() * 2);
  for (const Node& n : *document)
    if (auto e = expander.Expand(n, false)) Write(*e, out);
  // Past the limit Expand has left elements out, so the text built so far is incomplete and is
  // discarded.
  if (expander.TooBig()) return std::string(svg);
  return out;
}

}  // namespace platform
