// Runs inside the game's module before it starts: the data folder on IndexedDB, the input
// script in memory, and the copy of the data folder to IndexedDB that keeps it across visits.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The data folders (the player's, and those that test runs name) live under /persist: in
  // memory while the game runs, copied whole to IndexedDB when they change.
  FS.mkdir("/persist");
  FS.mount(IDBFS, {}, "/persist");
  addRunDependency("persist");
  FS.syncfs(true, function (error) {
    if (error) console.warn("pounce: the saved data could not be read (" + error + "); starting afresh");
    removeRunDependency("persist");
  });
  const input = Module.pounce && Module.pounce.input;
  if (input) {
    FS.mkdir("/run");
    FS.writeFile("/run/input.txt", input);
  }
});

(function () {
  // A copy to IndexedDB rewrites every changed file whole, so it is made at most every
  // 1.5 s while something changed (looked at every 250 ms, so a win is saved well within a
  // second), and at once when the page is hidden or closed.
  const kSyncEveryMs = 1500;
  const kLookEveryMs = 250;
  let syncing = false;
  let lastSync = 0;
  let again = false;
  let lastSeen = "";

  function stamp(path) {
    let text = "";
    let names;
    try {
      names = FS.readdir(path);
    } catch (e) {
      return text;
    }
    for (const name of names) {
      if (name === "." || name === "..") continue;
      const full = path + "/" + name;
      const st = FS.stat(full);
      text += FS.isDir(st.mode) ? stamp(full) : full + ":" + st.mtime.getTime() + ":" + st.size + ";";
    }
    return text;
  }

  function syncIfDue() {
    if (performance.now() - lastSync >= kSyncEveryMs) sync();
  }

  function sync() {
    if (typeof FS === "undefined" || !FS.root) return;
    if (syncing) {
      again = true;
      return;
    }
    const seen = stamp("/persist");
    if (seen === lastSeen) return;
    syncing = true;
    lastSync = performance.now();
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        console.warn("pounce: the saved data could not be written to IndexedDB (" + error + ")");
      } else {
        lastSeen = seen;
      }
      if (again) {
        again = false;
        sync();
      }
    });
  }

  Module.pounceSyncNow = sync;
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    setInterval(syncIfDue, kLookEveryMs);
  });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") sync();
  });
  window.addEventListener("pagehide", sync);
})();
