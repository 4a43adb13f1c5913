import QtQml

// The slot layout controller's members that the main page and the grid
// use. Every call is logged for the test to read.
QtObject {
    property string layoutMode: "single"
    readonly property int layoutModeInt: layoutMode === "dual" ? 2 : 1
    property string zoomedCameraId: ""
    property var slotCameras: ({ "slot-1": "", "slot-2": "" })
    // What enrichedSlots() hands the grid.
    property var slotsData: []
    property var calls: []

    signal layoutChanged()
    signal assignmentsChanged()
    signal zoomedChanged()

    function reset() {
        layoutMode = "single"
        zoomedCameraId = ""
        slotCameras = { "slot-1": "", "slot-2": "" }
        slotsData = []
        calls = []
    }

    function log(name, args) {
        calls = calls.concat([{ name: name, args: args }])
    }

    function callsTo(name) {
        return calls.filter(call => call.name === name)
    }

    function registeredCameraIdInSlot(slotId) {
        const id = slotCameras[slotId]
        return id === undefined ? "" : id
    }

    function setLayoutMode(mode) {
        log("setLayoutMode", [mode])
        layoutMode = mode
    }

    function enrichedSlots() {
        return slotsData
    }

    function assignCamera(slotId, registeredCameraId) {
        log("assignCamera", [slotId, registeredCameraId])
        return true
    }

    function clearSlot(slotId) {
        log("clearSlot", [slotId])
        return true
    }

    function toggleZoom(cameraId) {
        log("toggleZoom", [cameraId])
    }

    function clearZoom() {
        log("clearZoom", [])
    }

    function swapSlots() {
        log("swapSlots", [])
        return false
    }
}
