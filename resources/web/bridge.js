// Connects a page of the program to the bridge object the program publishes
// under `name`, then calls ready(bridge). Pages opened outside the program
// have no transport and say so.
function withBridge(name, ready) {
    var status = document.getElementById('status');
    if (typeof qt === 'undefined' || !qt.webChannelTransport) {
        if (status)
            status.textContent = '未连接到程序';
        return;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var bridge = channel.objects[name];
        window.bridge = bridge;
        ready(bridge);
        window.bridgeReady = true;
    });
}

// A query parameter of the page's own address, '' when absent.
function pageParam(key) {
    return new URLSearchParams(location.search).get(key) || '';
}

function show(id, text) {
    document.getElementById(id).textContent = text;
}

// The buttons of a dialog page: the close cross ends the dialog with 0, the
// page's own button with id "ok" with 1.
function wireDialogButtons(bridge) {
    document.getElementById('close').onclick = function () { bridge.sltWebClose(0); };
    document.getElementById('ok').onclick = function () { bridge.sltWebClose(1); };
}
