// The page's side of the game, run before the program starts (emscripten's --pre-js).
//
// - The address's query parameters are the long options of the command line: `?seed=7&autoplay=1`
//   runs `posedrop --seed=7 --autoplay=1`; a parameter without a value is a flag (`?autoplay`).
//   `?input=NAME` fetches the input script NAME from beside the page (its own origin) and plays it;
//   `?data-dir` is refused: the data folder is the one kept in the browser's storage.
// - Without `screen`, the game takes the whole viewport (portrait), at the device's pixel ratio up to
//   a cap: a phone's 3x would make four times the pixels of 1.5x for little to see. `screen` is then
//   the canvas's size in pixels; given in the address, it is the page's points at a ratio of 1.
// - The store lives in the browser's IndexedDB (IDBFS at /store, the data folder /store/posedrop): it
//   is read before the program starts, and written back after every write the game makes
//   (Module.persistStore, which the program calls).
// - Every line the game logs goes to console.log; an error line of the program's also shows on the
//   page (the page's #error).
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
    var kMaxPixelRatio = 2;
    var kMaxPixels = 1600 * 1000;  // pixels of the drawing surface at most
    var params = new URLSearchParams(window.location.search);
    var args = [];
    var inputScript = null;
    var refusal = null;  // a parameter the page itself refuses: the program then does not start
    params.forEach(function (value, key) {
        if (key === "input") {
            inputScript = value;
            return;
        }
        if (key === "data-dir") {
            // Only the store's own folder is kept in the browser's storage: a game elsewhere would
            // lose its progress at the next visit.
            refusal = "posedrop: --data-dir cannot be chosen in the browser, where progress is kept in its storage";
            return;
        }
        args.push(value === "" ? "--" + key : "--" + key + "=" + value);
    });
    // The input script is a file beside the page: of the page's own origin, never another site's.
    var inputUrl = null;
    if (inputScript !== null) {
        try {
            inputUrl = new URL(inputScript, window.location.href);
        } catch (error) {
            inputUrl = null;
        }
        if (!inputUrl || inputUrl.origin !== window.location.origin || !/[^/]$/.test(inputUrl.pathname))
            refusal = "posedrop: --input takes the name of a script served beside the page; got '" + inputScript + "'";
    }
    if (!params.has("screen")) {
        var width = Math.max(1, Math.floor(window.innerWidth));
        var height = Math.max(1, Math.floor(window.innerHeight));
        if (width > height) width = Math.max(1, Math.floor(height * 9 / 20));  // a desktop: a phone's shape
        var ratio = Math.min(window.devicePixelRatio || 1, kMaxPixelRatio);
        ratio = Math.max(1, Math.min(ratio, Math.sqrt(kMaxPixels / (width * height))));
        Module.pixelRatio = ratio;
        // The screen is the canvas's pixels (as SDL counts them: the points times the ratio, floored),
        // so that the game lays itself out for what it draws; the window's host turns it into points.
        args.push("--screen=" + Math.floor(width * ratio) + "x" + Math.floor(height * ratio));
    } else {
        Module.pixelRatio = 1;  // the screen asked for, in pixels
    }
    // SDL sizes the canvas by the device's pixel ratio; it sees the capped one.
    Object.defineProperty(window, "devicePixelRatio", {
        get: function () { return Module.pixelRatio; },
        configurable: true,
    });
    Module.arguments = args;

    var errorLine = document.getElementById("error");
    Module.print = function (text) { console.log(text); };
    Module.printErr = function (text) {
        console.error(text);
        if (errorLine && text.indexOf("posedrop: ") === 0 && !errorLine.textContent) {
            errorLine.textContent = text;
            errorLine.hidden = false;
        }
    };
    Module.canvas = document.getElementById("canvas");
    var bar = document.getElementById("progress");
    var loading = document.getElementById("loading");
    Module.setStatus = function (text) {
        var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
        if (m && bar) bar.value = Number(m[1]) / Number(m[2]);
        if (!text && loading) loading.style.display = "none";
    };

    // The store's IndexedDB database is opened and read now, while the program downloads and
    // compiles, so that the store is there when it starts. Only the reading is early: the files are
    // written into the file system in preRun, once the program's memory exists (IDBFS writes them as
    // it does when it reads them itself; they are what one transaction read, a whole copy). The
    // database has the shape IDBFS gives its own, and when this has not finished in time IDBFS opens
    // and reads it itself, as before.
    var storeDatabase = null;
    var storeFiles = null;  // path -> IDBFS's record of it, as read
    try {
        var opening = indexedDB.open("/store", 21);
        opening.onupgradeneeded = function () {
            var files = opening.result.objectStoreNames.contains("FILE_DATA")
                ? opening.transaction.objectStore("FILE_DATA")
                : opening.result.createObjectStore("FILE_DATA");
            if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
        };
        opening.onsuccess = function () {
            if (IDBFS.dbs["/store"]) {
                opening.result.close();  // too late: IDBFS has its own
                return;
            }
            storeDatabase = opening.result;
            var read = {};
            var cursor = storeDatabase.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").openCursor();
            cursor.onsuccess = function () {
                var file = cursor.result;
                if (!file) {
                    storeFiles = read;
                    return;
                }
                read[file.primaryKey] = file.value;
                file.continue();
            };
        };
        opening.onerror = function (event) { event.preventDefault(); };  // IDBFS tries again, and says why
    } catch (error) {
        // no IndexedDB here: IDBFS reports it in preRun
    }

    function storeRead(error) {
        if (error) console.error("posedrop: the browser's storage cannot be read (" + error + "); progress will not be kept");
        removeRunDependency("store");
    }

    // IDBFS's reading of the store, from what was read early: its list of files and each file.
    function populateFromEarlyRead() {
        var getRemoteSet = IDBFS.getRemoteSet, loadRemoteEntry = IDBFS.loadRemoteEntry;
        IDBFS.getRemoteSet = function (mount, callback) {
            var entries = {};
            Object.keys(storeFiles).forEach(function (path) {
                entries[path] = { timestamp: storeFiles[path].timestamp };
            });
            callback(null, { type: "remote", db: storeDatabase, entries: entries });
        };
        IDBFS.loadRemoteEntry = function (store, path, callback) { callback(null, storeFiles[path]); };
        try {
            FS.syncfs(true, storeRead);
        } finally {
            // IDBFS asks for the list and the files while it starts; later copies read the database.
            IDBFS.getRemoteSet = getRemoteSet;
            IDBFS.loadRemoteEntry = loadRemoteEntry;
        }
    }

    Module.preRun = Module.preRun || [];
    // Says why and keeps the program from starting (its run waits on a dependency never met).
    function refuse(line) {
        Module.printErr(line);
        if (loading) loading.style.display = "none";
        addRunDependency("refused");
    }
    Module.preRun.push(function () {
        if (refusal !== null) {
            refuse(refusal);
            return;
        }
        ENV.POSEDROP_RESOURCES = "/resources";
        ENV.XDG_DATA_HOME = "/store";
        FS.mkdir("/store");
        FS.mount(IDBFS, {}, "/store");
        if (storeDatabase && !IDBFS.dbs["/store"]) IDBFS.dbs["/store"] = storeDatabase;
        addRunDependency("store");
        if (storeFiles) {
            populateFromEarlyRead();
        } else {
            FS.syncfs(true, storeRead);
        }
        if (inputUrl !== null) {
            var name = decodeURIComponent(inputUrl.pathname.split("/").pop());
            if (name === "." || name === ".." || name.indexOf("/") >= 0) name = "input.script";
            args.push("--input=/input/" + name);
            addRunDependency("input");
            fetch(inputUrl.href).then(function (response) {
                if (!response.ok) throw new Error("HTTP " + response.status);
                return response.text();
            }).then(function (text) {
                FS.mkdirTree("/input");
                FS.writeFile("/input/" + name, text);
                removeRunDependency("input");
            }).catch(function (error) {
                // The game is not started without the script it was asked to play.
                refuse("posedrop: cannot fetch the input script " + inputScript + ": " + error.message);
            });
        }
    });

    // Writes the store through to IndexedDB. Writes made while one is on its way are written by the
    // next, which starts once it is done: each is a whole copy of the folder, in one transaction.
    var persisting = false, again = false;
    Module.persistStore = function () {
        if (persisting) {
            again = true;
            return;
        }
        persisting = true;
        FS.syncfs(false, function (error) {
            persisting = false;
            if (error) console.error("posedrop: cannot write the store to the browser's storage: " + error);
            if (again) {
                again = false;
                Module.persistStore();
            } else if (Module.onStorePersisted) {
                Module.onStorePersisted();
            }
        });
    };
})();
