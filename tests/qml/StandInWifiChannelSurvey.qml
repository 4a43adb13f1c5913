import QtQuick

// Stands in for the channel survey service: eleven quiet channels and
// refreshes counted, never run.
QtObject {
    property bool refreshing: false
    property string errorMessage: ""
    property string errorCode: ""
    property int refreshCalls: 0
    property var rows: {
        const out = []
        for (let channel = 1; channel <= 11; ++channel)
            out.push({ channel: channel, apCount: 0, score: 0, level: "veryLow", levelColor: "#00B280",
                       ssids: [], ssidText: "" })
        return out
    }

    function reset() {
        refreshing = false
        errorMessage = ""
        errorCode = ""
        refreshCalls = 0
    }

    function refresh() {
        refreshCalls += 1
    }
}
