// The browser's side of src/platform/backend/web/fetch_http_client.cpp: each request is a
// fetch() with an AbortController for its timeout; answers wait in Module.floorboundHttp.done
// until the game's frame takes them, so that callbacks run in the frame, never from the
// browser's event loop.
mergeInto(LibraryManager.library, {
  fb_http_get: function (id, url, headersJson, timeoutMs) {
    const http = Module.floorboundHttp || (Module.floorboundHttp = {done: [], running: new Map()});
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    http.running.set(id, controller);
    const finish = (answer) => {
      clearTimeout(timer);
      if (!http.running.delete(id)) return;  // cancelled
      answer.id = id;
      http.done.push(answer);
    };
    fetch(UTF8ToString(url), {
      headers: JSON.parse(UTF8ToString(headersJson)),
      signal: controller.signal,
      cache: "no-store",
      credentials: "same-origin",
    })
      .then((response) => response.text().then((body) => finish({status: response.status, body})))
      .catch((error) => finish({
        networkError: true,
        error: timedOut ? "Timeout was reached after " + timeoutMs + " ms"
                        : "The request failed: " + ((error && error.message) || error),
      }));
  },

  fb_http_cancel: function (id) {
    const http = Module.floorboundHttp;
    const controller = http && http.running.get(id);
    if (!controller) return;
    http.running.delete(id);
    controller.abort();
  },

  // The next answer as JSON (malloc'd, the caller frees it), or 0 when none is waiting.
  fb_http_take: function () {
    const http = Module.floorboundHttp;
    if (!http || http.done.length == 0) return 0;
    const text = JSON.stringify(http.done.shift());
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
  },
  fb_http_take__deps: ["malloc"],
});
