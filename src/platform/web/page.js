// Runs before the game's main(): the data folder comes back from the browser's IndexedDB, and the
// page's settings.json and the play script named by ?script=NAME are fetched from the site, then
// handed to the game as the same command line the desktop program takes.
Module['arguments'] = Module['arguments'] || [];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  const args = Module['arguments'];
  args.push('--data-dir', '/data', '--streaming-assets', '/game/StreamingAssets', '--resources', '/game/Resources');

  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zorbly-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('zorbly: the saved data folder could not be read: ' + error);
    removeRunDependency('zorbly-data');
  });

  FS.mkdir('/site');
  // Fetches a file of the site into /site; `then` gets its path, or null when it is not there.
  function fetchIntoSite(url, file, then) {
    addRunDependency('zorbly-' + file);
    fetch(url, {cache: 'no-store'})
      .then(function (reply) { return reply.ok ? reply.arrayBuffer() : null; })
      .catch(function () { return null; })
      .then(function (bytes) {
        let path = null;
        if (bytes) {
          path = '/site/' + file;
          FS.writeFile(path, new Uint8Array(bytes));
        }
        then(path);
        removeRunDependency('zorbly-' + file);
      });
  }
  fetchIntoSite('settings.json', 'settings.json', function (path) {
    if (path) args.push('--config', path);
  });
  const script = new URLSearchParams(location.search).get('script');
  if (script !== null) {
    // Only a plain file name of the site's scripts folder; a missing one fails as a missing file.
    const name = /^[A-Za-z0-9._-]+$/.test(script) && script[0] !== '.' ? script : 'invalid-name';
    fetchIntoSite('scripts/' + name, name, function () { args.push('--play-script', '/site/' + name); });
  }
});

// Writes the data folder back to IndexedDB; a request during a write runs once it ends.
Module['zorblySync'] = (function () {
  let running = false, again = false;
  function run() {
    running = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('zorbly: the data folder could not be saved: ' + error);
      running = false;
      if (again) {
        again = false;
        run();
      }
    });
  }
  return function () {
    if (running) again = true;
    else run();
  };
})();
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && typeof FS !== 'undefined') Module['zorblySync']();
});
window.addEventListener('pagehide', function () {
  if (typeof FS !== 'undefined') Module['zorblySync']();
});
