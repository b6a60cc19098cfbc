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

// The buttons every page of the dialog has: close (0), ok (1), system
// information and the click report (clickReport() gives its JSON object).
function wireDialogButtons(bridge, clickReport) {
    document.getElementById('close').onclick = function () { bridge.sltWebClose(0); };
    document.getElementById('ok').onclick = function () { bridge.sltWebClose(1); };
    document.getElementById('getSystemInfo').onclick = function () {
        bridge.sltGetSystemInfo(function (text) { show('systemInfo', text || '（无）'); });
    };
    document.getElementById('webClick').onclick = function () {
        bridge.sltWebClick(JSON.stringify(clickReport()));
        show('status', '已报告点击');
    };
    show('status', '已连接到程序');
}
