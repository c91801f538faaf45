#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/log/log.h"

namespace platform {

/// Handlers added at run time to a widget's event (`input->onEndEdit.AddListener(...)`).
/// A failing handler is logged and the others still run.
template <class... Args>
class Listeners {
 public:
  using Handler = std::function<void(Args...)>;

  void AddListener(Handler handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  size_t Count() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    // Over a copy: a handler may rebind the event or destroy the widget.
    const auto handlers = handlers_;
    for (const auto& h : handlers) {
      try {
        h(args...);
      } catch (const std::exception& e) {
        log::Error(std::string("Unhandled error in a widget's listener: ") + e.what());
      } catch (...) {
        log::Error("Unhandled error in a widget's listener");
      }
    }
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace platform
