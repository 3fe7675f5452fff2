// Runs inside the game's module before main: the home folder (saved data, settings, pictures)
// lives in IndexedDB. It is read back before main starts and written after each save (see
// quillmapShell.syncSaves in shell.js).
Module.preRun = Module.preRun || [];
Module.preRun.push(function mountSaves() {
  var home = '/home/web_user';
  try { FS.mkdirTree(home); } catch (e) { /* there already */ }
  FS.mount(IDBFS, {}, home);
  addRunDependency('quillmap-saves');
  FS.syncfs(true, function (error) {
    if (error) {
      // The game then starts as on a first launch; what IndexedDB held is left untouched.
      console.warn('quillmap: the saved data could not be read back: ' + error);
    }
    removeRunDependency('quillmap-saves');
  });
});
