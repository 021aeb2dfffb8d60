// SPDX-License-Identifier: GPL-3.0-or-later
// Drive C: of VELMORA's web page in the browser's storage (built into
// velmora.js with --pre-js, ahead of page.js). The program works on a folder
// of emscripten's in-memory file system; this keeps that folder in IndexedDB
// (the database and the records that emscripten's IDBFS used, so that files
// kept by earlier versions of the page are still found) and lets several
// tabs of the page share it:
//   - the program holds the drive around every change of its files (the
//     platform's drive storage calls Module.holdDrive and
//     Module.releaseDrive): a hold takes the Web Lock of the drive, so that
//     one tab at a time changes it, and first brings the folder up to date
//     from the storage; its end writes what changed, and only that, in one
//     transaction, so that no tab removes or overwrites what another kept;
//   - a write the storage refuses (full, say) is answered as a disk error,
//     after which the folder is put back as the storage keeps it;
//   - a tab that keeps something tells the others (a BroadcastChannel),
//     which then bring their folders up to date while their program waits;
//   - a tab that cannot have the lock in time is told, and its save fails
//     as on a disk that cannot be written;
//   - where the browser has no Web Locks (a page served over plain HTTP
//     from another machine), the tabs that find each other on the channel
//     say that they cannot take turns;
//   - a browser without storage, or one that blocks it, leaves the folder
//     in memory only; the page says so once.
// Leans on emscripten's FS, IndexedDB, Web Locks and BroadcastChannel, each
// where the browser has it.

var velmoraDriveStore = (function() {
  var kDatabaseVersion = 21;
  var kRecords = 'FILE_DATA';
  // How long a hold waits for another tab before this tab gives up its save.
  var kHoldWaitMs = 5000;
  // How long the page waits for the storage to open before it starts without.
  var kOpenWaitMs = 10000;
  // Temporary files of the program's whole-file writer are never kept.
  var kTemporaryPrefix = '.velmora-';

  var folder = null;
  var database = null;
  var channel = null;
  // For each kept path: its local signature (which changes with every write
  // of the file) and its timestamp in the storage, as last agreed.
  var agreed = {};
  var depth = 0;
  var unlock = null;
  var listeners = {changed: function() {}, note: function() {}};

  function isTemporary(path) {
    return path.slice(path.lastIndexOf('/') + 1).indexOf(kTemporaryPrefix) === 0;
  }

  // path -> stat of every entry below the folder but the temporary files.
  function localEntries() {
    var entries = {};
    (function walk(dir) {
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        if (isTemporary(path)) return;
        var stat = FS.stat(path);
        entries[path] = stat;
        if (FS.isDir(stat.mode)) walk(path);
      });
    })(folder);
    return entries;
  }

  // A file replaced through a temporary file is a new node; an appended one
  // changes its size or its time.
  function signature(stat) {
    return stat.ino + ':' + stat.size + ':' + stat.mtime.getTime();
  }

  function transactionDone(transaction) {
    return new Promise(function(resolve, reject) {
      transaction.oncomplete = function() {
        resolve();
      };
      transaction.onabort = function() {
        reject(transaction.error || new Error('the storage gave up the write'));
      };
    });
  }

  function openDatabase() {
    return new Promise(function(resolve, reject) {
      // A storage that never answers is no storage: the program starts without it.
      var late = false;
      var timer = setTimeout(function() {
        late = true;
        reject(new Error('the storage did not answer'));
      }, kOpenWaitMs);
      var request = indexedDB.open(folder, kDatabaseVersion);
      request.onupgradeneeded = function() {
        var db = request.result;
        var records = db.objectStoreNames.contains(kRecords) ?
            request.transaction.objectStore(kRecords) :
            db.createObjectStore(kRecords);
        if (!records.indexNames.contains('timestamp')) {
          records.createIndex('timestamp', 'timestamp', {unique: false});
        }
      };
      request.onsuccess = function() {
        clearTimeout(timer);
        if (late) request.result.close();
        resolve(request.result);
      };
      request.onerror = function() {
        clearTimeout(timer);
        reject(request.error);
      };
    });
  }

  // path -> timestamp (milliseconds) of every record in the storage.
  function keptStamps() {
    var transaction = database.transaction([kRecords], 'readonly');
    var stamps = {};
    var cursor = transaction.objectStore(kRecords).index('timestamp').openKeyCursor();
    cursor.onsuccess = function() {
      var at = cursor.result;
      if (!at) return;
      stamps[at.primaryKey] = at.key.getTime();
      at.continue();
    };
    return transactionDone(transaction).then(function() {
      return stamps;
    });
  }

  function keptRecords(paths) {
    var transaction = database.transaction([kRecords], 'readonly');
    var records = {};
    paths.forEach(function(path) {
      var request = transaction.objectStore(kRecords).get(path);
      request.onsuccess = function() {
        records[path] = request.result;
      };
    });
    return transactionDone(transaction).then(function() {
      return records;
    });
  }

  // Makes the folder what the storage keeps: records that are new or
  // changed since the last agreement are read, entries the storage does not
  // keep are removed.
  function pull() {
    var stamps;
    return keptStamps()
        .then(function(kept) {
          stamps = kept;
          var local = localEntries();
          var wanted = Object.keys(stamps).filter(function(path) {
            var last = agreed[path];
            return path.indexOf(folder + '/') === 0 && !isTemporary(path) &&
                (!last || !local[path] || last.stored !== stamps[path] ||
                 last.local !== signature(local[path]));
          });
          return keptRecords(wanted);
        })
        .then(function(records) {
          var local = localEntries();
          Object.keys(local).sort().reverse().forEach(function(path) {
            if (stamps[path] !== undefined) return;
            if (FS.isDir(local[path].mode)) {
              FS.rmdir(path);
            } else {
              FS.unlink(path);
            }
          });
          Object.keys(records).sort().forEach(function(path) {
            var record = records[path];
            if (!record) return;
            if (FS.isDir(record.mode)) {
              FS.mkdirTree(path, record.mode);
            } else {
              FS.writeFile(path, record.contents);
            }
            FS.chmod(path, record.mode);
            FS.utime(path, record.timestamp.getTime(), record.timestamp.getTime());
          });
          agreed = {};
          local = localEntries();
          Object.keys(local).forEach(function(path) {
            agreed[path] = {local: signature(local[path]), stored: stamps[path]};
          });
        });
  }

  // Writes the entries that changed since the last agreement and removes
  // the records of those that are gone, all in one transaction.
  function push() {
    var local = localEntries();
    var changed = Object.keys(local).filter(function(path) {
      return !agreed[path] || agreed[path].local !== signature(local[path]);
    });
    var gone = Object.keys(agreed).filter(function(path) {
      return !local[path];
    });
    if (!changed.length && !gone.length) return Promise.resolve(false);
    var transaction;
    var stamps = {};
    try {
      transaction = database.transaction([kRecords], 'readwrite');
      var records = transaction.objectStore(kRecords);
      changed.forEach(function(path) {
        var stat = local[path];
        // Later than the record it replaces, so that every tab sees the change.
        var stamp = Math.max(stat.mtime.getTime(), agreed[path] ? agreed[path].stored + 1 : 0);
        var record = {timestamp: new Date(stamp), mode: stat.mode};
        if (!FS.isDir(stat.mode)) record.contents = FS.readFile(path);
        records.put(record, path);
        stamps[path] = stamp;
      });
      gone.forEach(function(path) {
        records.delete(path);
      });
    } catch (error) {
      if (transaction) transaction.abort();
      return Promise.reject(error);
    }
    return transactionDone(transaction).then(function() {
      changed.forEach(function(path) {
        agreed[path] = {local: signature(local[path]), stored: stamps[path]};
      });
      gone.forEach(function(path) {
        delete agreed[path];
      });
      if (channel) channel.postMessage('changed');
      return true;
    });
  }

  // Resolves to the function that lets the drive's Web Lock go; rejects when
  // another tab keeps it longer than kHoldWaitMs. Without Web Locks (a page
  // not served from a secure origin) each tab goes on alone.
  function lockDrive() {
    if (!navigator.locks) {
      return Promise.resolve(function() {});
    }
    return new Promise(function(resolve, reject) {
      var stop = new AbortController();
      var timer = setTimeout(function() {
        stop.abort();
      }, kHoldWaitMs);
      navigator.locks
          .request(
              'velmora drive ' + folder, {signal: stop.signal},
              function() {
                clearTimeout(timer);
                return new Promise(function(letGo) {
                  resolve(letGo);
                });
              })
          .catch(reject);
    });
  }

  // Brings the folder up to date from the storage under the drive's hold,
  // letting go of the hold whatever the outcome.
  function pullHolding() {
    return lockDrive().then(function(letGo) {
      return pull().then(letGo, function(error) {
        letGo();
        throw error;
      });
    });
  }

  function describe(error) {
    return (error && (error.message || error.name)) || String(error);
  }

  // Brings the folder up to date while no hold is on: another tab kept something.
  var refreshing = false;
  function refresh() {
    if (refreshing || depth > 0) return;
    refreshing = true;
    pullHolding().then(
        function() {
          refreshing = false;
          listeners.changed();
        },
        function() {
          // The next hold tries again.
          refreshing = false;
        });
  }

  // Without Web Locks the tabs cannot take turns on the drive; each tab
  // that learns of another one says so, once.
  var warnedOfOthers = false;
  function warnOfOthers() {
    if (warnedOfOthers) return;
    warnedOfOthers = true;
    listeners.note(
        'Another tab of this page is open, and here the tabs cannot take turns on ' +
        'drive C: (this browser has no Web Locks for a page served like this one; ' +
        'serve it over HTTPS or from localhost). Save in one tab only: two saves at ' +
        'once may take the same name.');
  }

  // A message from another tab: it has kept something ('changed'), or,
  // without Web Locks, it has opened ('hello') or answers that it is open ('here').
  function heard(message) {
    if (message.data === 'changed') {
      refresh();
    } else if (!navigator.locks) {
      if (message.data === 'hello') channel.postMessage('here');
      warnOfOthers();
    }
  }

  return {
    // Opens the storage of `pageFolder` (an existing folder) and fills the
    // folder from it. Resolves to true when the browser keeps the files,
    // false when it keeps none (the reason went to onNote).
    open: function(pageFolder, onChanged, onNote) {
      folder = pageFolder;
      listeners = {changed: onChanged, note: onNote};
      var opened;
      try {
        opened = openDatabase();
      } catch (error) {
        opened = Promise.reject(error);
      }
      return opened
          .then(function(db) {
            database = db;
            return pullHolding();
          })
          .then(
              function() {
                if (typeof BroadcastChannel !== 'undefined') {
                  channel = new BroadcastChannel('velmora drive ' + folder);
                  channel.onmessage = heard;
                  if (!navigator.locks) channel.postMessage('hello');
                }
                return true;
              },
              function(error) {
                database = null;
                onNote(
                    'This browser keeps no files for this page (' + describe(error) +
                    '): what you save on drive C: lasts only until the page is closed.');
                return false;
              });
    },

    // Module.holdDrive: 0 once held, 1 when another tab kept the drive too long.
    hold: function(heldFolder) {
      if (depth > 0 || !database || heldFolder !== folder) {
        depth++;
        return Promise.resolve(0);
      }
      depth++;
      return lockDrive().then(
          function(letGo) {
            unlock = letGo;
            // A folder that cannot be brought up to date is worked on as it is.
            return pull().then(
                function() {
                  return 0;
                },
                function() {
                  return 0;
                });
          },
          function() {
            depth--;
            listeners.note(
                'Another tab of this page kept drive C: busy, so this tab could ' +
                'not save: nothing was written. Try again, or close the other tab.');
            return 1;
          });
    },

    // Module.releaseDrive: 0 when the changes are kept (or none are to be
    // kept), 2 when the storage is full, 3 when it refused them otherwise.
    release: function() {
      if (depth === 0) return Promise.resolve(0);
      var kept;
      try {
        kept = unlock ? push() : Promise.resolve(false);
      } catch (error) {
        kept = Promise.reject(error);
      }
      return kept
          .then(
              function() {
                return 0;
              },
              function(error) {
                var full = error && error.name === 'QuotaExceededError';
                listeners.note(
                    full ?
                        'The browser\'s storage for this page is full: the file was not saved. ' +
                            'Delete what you no longer need, or free space in the browser.' :
                        'The browser did not keep the file (' + describe(error) +
                            '): it was not saved.');
                // What the storage did not take is not shown as saved.
                return pull().then(
                    function() {
                      return full ? 2 : 3;
                    },
                    function() {
                      return full ? 2 : 3;
                    });
              })
          .then(function(answer) {
            depth--;
            if (depth === 0 && unlock) {
              unlock();
              unlock = null;
              // The hold may also have brought in what other tabs kept.
              listeners.changed();
            }
            return answer;
          });
    },

    // Whether the browser keeps the files.
    keeps: function() {
      return database !== null;
    },
  };
})();
