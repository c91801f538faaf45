// The game's store in the browser: the IndexedDB database "floorbound", read whole before the
// game starts (a run dependency of the page), so that the game's reads are answered at once.
// Each write is a transaction of its own: complete or absent, applied in the order made.
// Module.floorboundStore is what src/platform/backend/web/indexeddb_store.cpp talks to.
(function () {
  const DB_NAME = "floorbound";
  const VALUES = "kv";
  const ASIDE = "aside";
  // Failure codes, as the C++ side reads them: 0 none, 1 full, 2 read-only, 3 other.
  const failureCode = (error) => {
    const name = error && error.name;
    if (name === "QuotaExceededError") return 1;
    if (name === "ReadOnlyError") return 2;
    return 3;
  };
  const describe = (error) => (error && (error.name + ": " + error.message)) || String(error);

  function unavailable(problem) {
    return {
      available: false, problem, failing: 3, pending: 0,
      snapshot() { return {available: false, problem}; },
      put() {}, remove() {}, clear() {},
    };
  }

  function openStore() {
    return new Promise((resolve) => {
      let request;
      try {
        if (!self.indexedDB) throw new Error("this browser gives the page no IndexedDB");
        request = indexedDB.open(DB_NAME, 1);
      } catch (e) {
        resolve(unavailable(describe(e)));
        return;
      }
      request.onupgradeneeded = () => {
        const db = request.result;
        if (!db.objectStoreNames.contains(VALUES)) db.createObjectStore(VALUES);
        if (!db.objectStoreNames.contains(ASIDE)) db.createObjectStore(ASIDE);
      };
      request.onerror = () => resolve(unavailable(describe(request.error)));
      request.onblocked = () => resolve(unavailable("the store is held by another tab of the game"));
      request.onsuccess = () => readAll(request.result, resolve);
    });
  }

  // Reads every entry; one that is not text (not written by the game) moves to "aside" under
  // a time-stamped name in the same transaction, so it is kept and never overwritten.
  function readAll(db, resolve) {
    const values = {};
    const movedAside = [];
    let tx;
    try {
      tx = db.transaction([VALUES, ASIDE], "readwrite");
    } catch (e) {
      resolve(unavailable(describe(e)));
      return;
    }
    const stamp = new Date().toISOString().replace(/[-:]/g, "").replace(/\..*/, "");
    tx.objectStore(VALUES).openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      if (typeof cursor.key === "string" && typeof cursor.value === "string") {
        values[cursor.key] = cursor.value;
      } else {
        const name = String(cursor.key) + ".damaged-" + stamp;
        tx.objectStore(ASIDE).put(cursor.value, name);
        cursor.delete();
        movedAside.push(name);
      }
      cursor.continue();
    };
    tx.oncomplete = () => resolve(ready(db, values, movedAside));
    tx.onabort = () => resolve(unavailable(describe(tx.error)));
  }

  function ready(db, values, movedAside) {
    const store = {
      available: true, problem: "", failing: 0, pending: 0,
      snapshot() { return {available: true, values, movedAside}; },
      write(change) {
        let tx;
        try {
          tx = db.transaction(VALUES, "readwrite");
          change(tx.objectStore(VALUES));
        } catch (e) {
          store.failing = failureCode(e);
          return;
        }
        store.pending++;
        tx.oncomplete = () => { store.pending--; store.failing = 0; };
        tx.onabort = () => { store.pending--; store.failing = failureCode(tx.error); };
      },
      put(key, value) { store.write((s) => s.put(value, key)); },
      remove(key) { store.write((s) => s.delete(key)); },
      clear() { store.write((s) => s.clear()); },
    };
    // The browser may otherwise clear a site's storage under pressure.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    return store;
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    addRunDependency("floorbound-store");
    openStore().then((store) => {
      Module.floorboundStore = store;
      if (!store.available && Module.floorboundStorageUnavailable)
        Module.floorboundStorageUnavailable(store.problem);
      removeRunDependency("floorbound-store");
    });
  });
})();
