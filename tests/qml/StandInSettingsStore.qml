import QtQml

// The settings store's members that the main page uses. Like the store, a
// language switch to the current language announces nothing.
QtObject {
    property string language: "ko"
    property bool leftPanelCollapsed: false
    property var languageCalls: []
    property string selectedSlotId: "slot-1"
    property string recordingOutputProfile: "1080p30"
    property string recordingQualityPreset: "standard"
    // Registered camera id or slot number -> stored value.
    property var cameraProfiles: ({})
    property var slotProfiles: ({})
    property var cameraQualities: ({})
    property var slotQualities: ({})

    signal selectionChanged()
    signal recordingSlotPrefsChanged()
    property string defaultWifiPassword: "90817263"

    function reset() {
        language = "ko"
        leftPanelCollapsed = false
        languageCalls = []
        selectedSlotId = "slot-1"
        recordingOutputProfile = "1080p30"
        recordingQualityPreset = "standard"
        cameraProfiles = {}
        slotProfiles = {}
        cameraQualities = {}
        slotQualities = {}
        defaultWifiPassword = "90817263"
    }

    function hasRecordingOutputProfileForCamera(id) {
        return cameraProfiles[id] !== undefined
    }

    function recordingOutputProfileForCamera(id) {
        return cameraProfiles[id] !== undefined ? cameraProfiles[id] : "1080p30"
    }

    function recordingOutputProfileForSlot(slot) {
        return slotProfiles[slot] !== undefined ? slotProfiles[slot] : "1080p30"
    }

    function setRecordingOutputProfileForCamera(id, profile) {
        if (!id || cameraProfiles[id] === profile)
            return
        cameraProfiles[id] = profile
        recordingSlotPrefsChanged()
        recordingOutputProfileChanged()
    }

    function setRecordingOutputProfileForSlot(slot, profile) {
        if ((slot !== 1 && slot !== 2) || recordingOutputProfileForSlot(slot) === profile)
            return
        slotProfiles[slot] = profile
        recordingSlotPrefsChanged()
    }

    function hasRecordingEncodingQualityForCamera(id) {
        return cameraQualities[id] !== undefined
    }

    function recordingEncodingQualityForCamera(id) {
        return cameraQualities[id] !== undefined ? cameraQualities[id] : "standard"
    }

    function recordingEncodingQualityForSlot(slot) {
        return slotQualities[slot] !== undefined ? slotQualities[slot] : "standard"
    }

    function setRecordingEncodingQualityForCamera(id, preset) {
        if (!id || cameraQualities[id] === preset)
            return
        cameraQualities[id] = preset
        recordingSlotPrefsChanged()
        recordingQualityPresetChanged()
    }

    function setRecordingEncodingQualityForSlot(slot, preset) {
        if ((slot !== 1 && slot !== 2) || recordingEncodingQualityForSlot(slot) === preset)
            return
        slotQualities[slot] = preset
        recordingSlotPrefsChanged()
    }

    function setLanguageAndRetranslate(code) {
        languageCalls = languageCalls.concat([code])
        language = code
        return true
    }
}
