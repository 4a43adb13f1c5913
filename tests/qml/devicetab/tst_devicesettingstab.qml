import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The device tab's image settings in the application's settings drawer over
// the real camera settings service: wired cameras whose settings ports are
// register peers on pseudo-terminals, a wireless camera on the HTTP peer.
// TestCase itself is invisible; the drawer stands on a visible stage so it
// gets hover and clicks.
Item {
    id: stage
    width: 360
    height: 900

TestCase {
    id: testCase
    name: "DeviceSettingsTab"
    when: windowShown

    // Register addresses of the wired protocol.
    readonly property int regShading: 0x8011
    readonly property int regSense: 0x8012
    readonly property int regToggles: 0x8018
    readonly property int regSave: 0x801F

    // The host of the drawer the case opened, and that drawer.
    property var host: null
    property var drawer: null
    property int serial: 0

    Component {
        id: hostComponent
        DeviceTabHost { }
    }

    SignalSpy { id: syncSpy; signalName: "syncingDraftChanged" }

    function uniqueId(prefix) {
        serial += 1
        return prefix + String(10000000 + serial).slice(-8)
    }

    function wiredCam(model) {
        return { id: uniqueId("cam_"), type: "wired", status: "streaming", registeredCameraId: uniqueId("reg_"),
                 cameraModel: model === undefined ? "KRT310" : model, modelConfidence: "confirmed",
                 modelSource: "registry" }
    }

    function wirelessCam(status) {
        return { id: uniqueId("cam_wireless_"), type: "wireless", status: status ? status : "streaming",
                 registeredCameraId: uniqueId("reg_") }
    }

    function portEntry(path, description) {
        return { name: path, location: path, description: description ? description : "PAVO settings" }
    }

    function waitIdle() {
        tryVerify(() => !cameraSettings.busy, 15000, "the service to finish")
        wait(0)
    }

    // The drawer open on the first camera of the list, its first write-back
    // done.
    function openOn(cameras, height) {
        const h = createTemporaryObject(hostComponent, stage, { width: 360, height: height ? height : 900 })
        verify(h)
        h.camera.activeCameras = cameras
        host = h
        drawer = h.drawer
        h.openFor(cameras.length > 0 ? cameras[0].id : "")
        waitIdle()
        tryVerify(() => !drawer.syncingDraft)
        return drawer
    }

    // Switches the open drawer to another camera of the list.
    function switchTo(cam) {
        host.openFor(cam.id)
        waitIdle()
        tryVerify(() => !drawer.syncingDraft)
    }

    // What the closed combo shows: the current row or the placeholder.
    function comboFace(combo) {
        return child("currentContent", combo).resolvedPlain
    }

    // The operator picks a port in the combo, as its row's click does.
    function pickPort(path) {
        const combo = child("comCombo")
        for (let i = 0; i < combo.count; ++i) {
            if (combo.valueAt(i) === path) {
                combo.commitActivatedSelection(i, combo.modelItemAt(i))
                compare(cameraSettings.selectedSerialPort, path)
                return
            }
        }
        fail("no row for " + path)
    }

    function child(name, root) {
        const found = findChild(root ? root : drawer, name)
        verify(found, "no " + name)
        return found
    }

    function pickSegment(rowName, index) {
        const segment = findChild(child(rowName), "segment_" + index)
        verify(segment)
        mouseClick(segment)
    }

    function writtenAddresses(path) {
        return drawerTest.peerWrites(path).map((frame) => frame.address)
    }

    function requestsSince(mark) {
        return drawerTest.httpRequests().slice(mark)
    }

    function init() {
        drawerTest.setPorts([])
        cameraSettings.refreshSerialPorts(false)
        drawerTest.failDisplay(0)
        drawerTest.setCameraDisplay({ flip: 0, mirror: 0, showgrid: 0, shading: 3, sense: 5 })
        cameraSettings.selectedSerialPort = ""
    }

    function cleanup() {
        drawer = null
        host = null
        cameraSettings.bindCamera("", "", {})
    }

    function test_pageTakesTheDrawersColumn() {
        const d = openOn([wiredCam()])
        compare(child("imageCol").width, d.contentColumnWidth)
    }

    // ------------------------------------------------------------ flags

    // state: what the service is bound to; each row lists the drawer's
    // flags and which sections show.
    function test_flags_data() {
        return [
            { tag: "wired, no port listed", kind: "wired", ports: "none",
              imageEnabled: false, complete: false, apply: false, hint: false, comUi: true, controls: true,
              portsAvailable: false, switches: false, sliders: true },
            { tag: "wired, port listed, none picked", kind: "wired", ports: "peer",
              imageEnabled: false, complete: false, apply: false, hint: false, comUi: true, controls: true,
              portsAvailable: true, switches: false, sliders: true },
            { tag: "wired, usable port picked, nothing sent yet", kind: "wired", ports: "peer", pick: true,
              imageEnabled: true, complete: false, apply: false, hint: true, comUi: true, controls: true,
              portsAvailable: true, switches: false, sliders: true },
            { tag: "wired, port it may not open", kind: "wired", ports: "missing", pick: true,
              imageEnabled: false, complete: false, apply: false, hint: false, comUi: true, controls: false,
              portsAvailable: true, switches: false, sliders: false },
            { tag: "wired model without wired settings", kind: "wired", model: "KRT510", ports: "peer",
              imageEnabled: false, complete: false, apply: false, hint: false, comUi: false, controls: false,
              portsAvailable: false, switches: false, sliders: false },
            { tag: "wireless, loaded", kind: "wireless", ports: "none",
              imageEnabled: true, complete: true, apply: false, hint: false, comUi: false, controls: false,
              portsAvailable: false, switches: true, sliders: true },
            { tag: "wireless, not streaming", kind: "wireless", status: "connecting", ports: "none",
              imageEnabled: false, complete: true, apply: false, hint: false, comUi: false, controls: false,
              portsAvailable: false, switches: true, sliders: true },
            { tag: "no camera", kind: "none", ports: "none",
              imageEnabled: false, complete: true, apply: false, hint: false, comUi: false, controls: false,
              portsAvailable: false, switches: false, sliders: false },
        ]
    }

    function test_flags(data) {
        let path = ""
        if (data.ports === "peer")
            path = drawerTest.startPortPeer()
        else if (data.ports === "missing")
            path = drawerTest.missingPortPath("ttyACM" + serial)
        drawerTest.setPorts(path === "" ? [] : [portEntry(path)])
        const cam = data.kind === "wired" ? wiredCam(data.model)
                  : data.kind === "wireless" ? wirelessCam(data.status) : null
        const d = openOn(cam ? [cam] : [])
        if (data.pick)
            pickPort(path)
        compare(d.imageEnabled, data.imageEnabled, "imageEnabled")
        compare(d.wiredSelectionComplete, data.complete, "wiredSelectionComplete")
        compare(d.wiredApplyEnabled, data.apply, "wiredApplyEnabled")
        compare(d.showWiredSelectionHint, data.hint, "showWiredSelectionHint")
        compare(d.showWiredComUi, data.comUi, "showWiredComUi")
        compare(d.showWiredImageControls, data.controls, "showWiredImageControls")
        compare(d.serialPortsAvailable, data.portsAvailable, "serialPortsAvailable")
        compare(child("settingsPortSection").visible, data.comUi)
        compare(child("flipSegments").visible, data.controls)
        compare(child("focusSegments").visible, data.controls)
        compare(child("flipSwitch").parent.visible, data.switches)
        compare(child("shadingBlock").visible, data.sliders)
        compare(child("wiredApplyButton").visible, data.controls)
        compare(child("wiredSelectionHint").visible, data.hint)
        compare(child("reloadButton").visible, data.kind === "wireless")
        // A wired camera that never received a value selects no segment;
        // a wireless one and no camera resolve to off.
        const unset = data.kind === "wired" ? -1 : (data.kind === "wireless" ? 0 : 0)
        compare(d.draftFlip, unset)
        compare(d.draftMirror, unset)
        compare(d.draftFocus, unset)
        compare(child("flipSegments").control.currentId, unset < 0 ? "" : "0")
        // Hidden sections take no room: the page starts with what shows.
        const col = child("imageCol")
        let firstShown = null
        for (let i = 0; i < col.children.length && !firstShown; ++i) {
            if (col.children[i].visible)
                firstShown = col.children[i]
        }
        if (firstShown)
            compare(firstShown.y, 0)
        compare(child("deviceSettingsTab").opacity, d.panelControlsEnabled ? 1.0 : 0.55)
    }

    // ------------------------------------------------------------ write-back

    // Several changes of the service's image settings in one turn of the
    // event loop: one deferred write-back, with the last drafts, into
    // controls that a gesture had detached from their bindings.
    function test_oneCoalescedWriteBack() {
        drawerTest.setCameraDisplay({ flip: 1, mirror: 0, showgrid: 1, shading: 6, sense: 2 })
        const d = openOn([wirelessCam()])
        const flip = child("flipSwitch")
        const shading = child("shadingSlider")
        compare(flip.checked, true)
        compare(shading.value, 6)
        // Detach both from their bindings, as a gesture would.
        flip.checked = false
        shading.value = 1
        syncSpy.target = d
        syncSpy.clear()
        d.syncDraftFromService()
        d.syncDraftFromService()
        d.syncDraftFromService()
        compare(d.syncingDraft, true)
        compare(syncSpy.count, 1)
        compare(flip.checked, false, "nothing is written back within the turn")
        tryVerify(() => !d.syncingDraft)
        compare(syncSpy.count, 2)
        compare(flip.checked, true)
        compare(shading.value, 6)
        compare(child("senseSlider").value, 2)
        compare(child("focusSwitch").checked, true)
    }

    // ------------------------------------------------------------ wired batch

    // A wired camera whose settings port the operator picked.
    function wiredWithPeer() {
        const path = drawerTest.startPortPeer()
        drawerTest.setPorts([portEntry(path)])
        const cam = wiredCam()
        const d = openOn([cam])
        compare(cameraSettings.selectedSerialPort, "")
        pickPort(path)
        drawerTest.clearPeerFrames()
        return { drawer: d, path: path, cam: cam }
    }

    function pickAll(flip, mirror, focus) {
        pickSegment("flipSegments", flip)
        pickSegment("mirrorSegments", mirror)
        pickSegment("focusSegments", focus)
    }

    // Two clicks on "적용" in one turn of the event loop send one batch. A
    // camera that answers reads takes the batch, read-back included, before
    // the first click returns, so only the latch turns the second away; for
    // one that does not, the service's busy flag holds from the first click
    // on. The label reads "적용 중…" from the click on.
    function test_applyLatch_data() {
        return [
            { tag: "camera answers reads", verified: true },
            { tag: "write-only camera", verified: false },
        ]
    }

    function test_applyLatch(data) {
        const setup = wiredWithPeer()
        const d = setup.drawer
        const apply = child("wiredApplyButton")
        if (data.verified) {
            cameraSettings.loadSettings()
            tryVerify(() => !cameraSettings.busy, 15000)
            verify(cameraSettings.wiredRxCapable)
            tryVerify(() => !d.syncingDraft)
        } else {
            verify(!apply.enabled)
            pickAll(1, 0, 1)
        }
        verify(apply.enabled)
        verify(!child("wiredSelectionHint").visible)
        drawerTest.clearPeerFrames()
        apply.clicked()
        verify(d.wiredApplyLatch)
        compare(apply.text, "적용 중…")
        verify(cameraSettings.busy)
        apply.clicked()
        d.applyWiredDraft()
        waitIdle()
        // Read back as it was read, the image is sent whole once; toggles
        // alone when nothing else was ever known.
        compare(writtenAddresses(setup.path),
                data.verified ? [regShading, regSense, regToggles, regSave] : [regToggles, regSave])
        compare(apply.text, "적용")
        verify(!d.wiredApplyLatch)
        verify(apply.enabled, "an unchanged draft may be sent again")
    }

    function levelReadout(blockName) {
        return child("levelReadout", child(blockName)).text
    }

    // Brightness and sensitivity that nobody read or sent show no number
    // and go into no batch; once the operator sets one, it is sent,
    // whatever its value.
    function test_unknownLevels() {
        const setup = wiredWithPeer()
        const d = setup.drawer
        compare([d.draftShading, d.draftSense], [-1, -1])
        compare(levelReadout("shadingBlock"), "–")
        compare(levelReadout("senseBlock"), "–")
        verify(!child("shadingSlider").handle.visible)
        pickAll(1, 0, 1)
        child("wiredApplyButton").clicked()
        waitIdle()
        // Flip and mirror travel inverted: flip on, mirror off, focus on.
        compare(writtenAddresses(setup.path), [regToggles, regSave])
        compare(drawerTest.peerWrites(setup.path)[0].value, 0x10100)
        compare(cameraSettings.statusTrSource, "설정 저장 완료")
        tryVerify(() => !d.syncingDraft)
        compare(levelReadout("shadingBlock"), "–")
        verify(cameraSettings.imageSettings.shading === undefined)

        // A click at the track's start sets brightness 0.
        const slider = child("shadingSlider")
        mouseClick(slider, slider.leftPadding + 2, slider.height / 2)
        compare(d.draftShading, 0)
        compare(levelReadout("shadingBlock"), "0")
        verify(slider.handle.visible)
        drawerTest.clearPeerFrames()
        child("wiredApplyButton").clicked()
        waitIdle()
        compare(writtenAddresses(setup.path), [regShading, regSave])
        compare(drawerTest.peerWrites(setup.path)[0].value, 0x34000000)
        compare(levelReadout("senseBlock"), "–")
    }

    // What one "적용" sends after a first batch of flip 1, mirror 0,
    // focus 1, brightness 4, sensitivity 7.
    function test_wiredPlan_data() {
        return [
            { tag: "unchanged: the whole image again", change: {},
              sent: [0x8011, 0x8012, 0x8018, 0x801F] },
            { tag: "brightness only", change: { shading: 6 }, sent: [0x8011, 0x801F] },
            { tag: "focus assist only", change: { focus: 0 }, sent: [0x8018] },
            { tag: "mirror only", change: { mirror: 1 }, sent: [0x8018, 0x801F] },
        ]
    }

    function test_wiredPlan(data) {
        const setup = wiredWithPeer()
        const d = setup.drawer
        pickAll(1, 0, 1)
        d.draftShading = 4
        d.draftSense = 7
        d.applyWiredDraft()
        waitIdle()
        drawerTest.clearPeerFrames()
        if (data.change.shading !== undefined)
            d.draftShading = data.change.shading
        if (data.change.focus !== undefined)
            pickSegment("focusSegments", data.change.focus)
        if (data.change.mirror !== undefined)
            pickSegment("mirrorSegments", data.change.mirror)
        child("wiredApplyButton").clicked()
        waitIdle()
        compare(writtenAddresses(setup.path), data.sent)
    }

    // Bound again, a wired camera shows what it was last sent and the port
    // its operator picked, reads nothing, and "적용" is enabled at once;
    // another camera has neither.
    function test_bindRestoresLastSent() {
        const setup = wiredWithPeer()
        const d = setup.drawer
        pickAll(0, 1, 1)
        d.draftShading = 2
        d.draftSense = 9
        d.applyWiredDraft()
        waitIdle()
        const other = wiredCam()
        host.camera.activeCameras = [setup.cam, other]
        switchTo(other)
        compare([d.draftFlip, d.draftShading], [-1, -1])
        compare(cameraSettings.selectedSerialPort, "")
        compare(child("comCombo").currentIndex, -1)
        drawerTest.clearPeerFrames()
        switchTo(setup.cam)
        compare([d.draftFlip, d.draftMirror, d.draftFocus, d.draftShading, d.draftSense], [0, 1, 1, 2, 9])
        compare(child("shadingSlider").value, 2)
        compare(cameraSettings.selectedSerialPort, setup.path)
        compare(child("comCombo").currentValue, setup.path)
        compare(drawerTest.peerFrameCount(setup.path), 0)
        verify(d.wiredApplyEnabled)
        compare(child("flipSegments").control.currentId, "0")
    }

    // Switching the open drawer from a wireless camera to a wired one: the
    // target is bound before the selection follows, and the wired camera's
    // unset values stay unset.
    function test_switchFromWirelessKeepsWiredUnset() {
        const path = drawerTest.startPortPeer()
        drawerTest.setPorts([portEntry(path)])
        const air = wirelessCam()
        const wired = wiredCam()
        const d = openOn([air, wired])
        verify(d.isWireless)
        d.targetCameraId = wired.id
        waitIdle()
        host.camera.selectCamera(wired.id)
        tryVerify(() => !d.syncingDraft)
        verify(d.isWired)
        compare([d.draftFlip, d.draftMirror, d.draftFocus], [-1, -1, -1])
        pickPort(path)
        verify(!d.wiredApplyEnabled)
        verify(d.showWiredSelectionHint)
    }

    // ------------------------------------------------------------ segments

    function test_segmentPicks_data() {
        return [
            { tag: "on", start: -1, pick: 1, draft: 1 },
            { tag: "off", start: -1, pick: 0, draft: 0 },
            { tag: "the selected segment again", start: 1, pick: 1, draft: 1 },
            { tag: "during a resynchronisation", start: -1, pick: 1, draft: -1, syncing: true },
        ]
    }

    function test_segmentPicks(data) {
        const setup = wiredWithPeer()
        const d = setup.drawer
        if (data.start >= 0)
            pickSegment("flipSegments", data.start)
        if (data.syncing)
            d.syncDraftFromService()
        pickSegment("flipSegments", data.pick)
        compare(d.draftFlip, data.draft)
        compare(child("flipSegments").control.currentId, data.draft < 0 ? "" : String(data.draft))
        wait(50)
        compare(drawerTest.peerFrameCount(setup.path), 0, "a pick sends nothing")
    }

    // ------------------------------------------------------------ switches

    // A toggle writes its draft, then reads, writes the camera's own
    // settings with the change merged in, and reads again; every image
    // control is disabled meanwhile.
    function test_wirelessToggle() {
        drawerTest.setCameraDisplay({ flip: 0, mirror: 1, showgrid: 0, shading: 3, sense: 5, extra: 7 })
        const d = openOn([wirelessCam()])
        const mark = drawerTest.httpRequests().length
        const focus = child("focusSwitch")
        verify(focus.enabled)
        mouseClick(focus)
        compare(d.draftFocus, 1)
        verify(cameraSettings.busy)
        verify(!child("flipSwitch").enabled)
        verify(!child("shadingSlider").enabled)
        waitIdle()
        compare(requestsSince(mark), ["GET /httpapi/disp", "POST /httpapi/disp", "GET /httpapi/disp"])
        const posted = drawerTest.lastDisplayPost()
        compare(posted.showgrid, 1)
        compare(posted.mirror, 1)
        compare(posted.extra, 7)
        verify(focus.checked)
        verify(focus.enabled)
    }

    // A failed write leaves the switch where the operator put it.
    function test_wirelessToggleFails() {
        const d = openOn([wirelessCam()])
        drawerTest.failDisplay(500)
        mouseClick(child("mirrorSwitch"))
        waitIdle()
        compare(d.draftMirror, 1)
        verify(child("mirrorSwitch").checked)
        verify(cameraSettings.lastError !== "")
    }

    // A toggle between a resynchronisation and its write-back commits
    // nothing and springs back.
    function test_toggleDuringResync() {
        const d = openOn([wirelessCam()])
        const mark = drawerTest.httpRequests().length
        d.syncDraftFromService()
        mouseClick(child("flipSwitch"))
        compare(d.draftFlip, 0)
        tryVerify(() => !d.syncingDraft)
        compare(child("flipSwitch").checked, false)
        compare(requestsSince(mark), [])
    }

    function test_reloadReadsTheChain() {
        openOn([wirelessCam()])
        const mark = drawerTest.httpRequests().length
        const reload = child("reloadButton")
        verify(reload.enabled)
        mouseClick(reload)
        verify(!reload.enabled)
        compare(reload.text, "설정 다시 불러오기")
        waitIdle()
        // The display settings first, then the network and the identity;
        // nothing is written.
        const chain = requestsSince(mark)
        compare(chain[0], "GET /httpapi/disp")
        verify(chain.indexOf("GET /httpapi/wifi") > 0)
        compare(chain[chain.length - 1], "GET /httpapi/system")
        compare(chain.filter((r) => r.startsWith("POST")), [])
        compare(cameraSettings.statusTrSource, "조회 완료")
    }

    // ------------------------------------------------------------ sliders

    function dragHandle(slider, fromLevel, toLevel, steps, seen) {
        const handle = slider.handle
        const y = handle.y + handle.height / 2
        const xAt = (level) => slider.leftPadding + handle.width / 2
            + level / slider.to * (slider.availableWidth - handle.width)
        mousePress(slider, xAt(fromLevel), y)
        for (let i = 1; i <= steps; ++i) {
            mouseMove(slider, xAt(fromLevel + (toLevel - fromLevel) * i / steps), y)
            seen.push(child("levelReadout", slider.parent).text)
        }
        mouseRelease(slider, xAt(toLevel), y)
    }

    function test_sliderDrag_data() {
        return [
            { tag: "wireless", kind: "wireless", sent: ["GET /httpapi/disp", "POST /httpapi/disp", "GET /httpapi/disp"] },
            { tag: "wired", kind: "wired", sent: [] },
        ]
    }

    // Brightness dragged from 3 to 7: the readout steps through every level,
    // the draft follows, and only a wireless camera gets one write at the
    // release.
    function test_sliderDrag(data) {
        let path = ""
        let d = null
        if (data.kind === "wired") {
            const setup = wiredWithPeer()
            d = setup.drawer
            path = setup.path
            // As a resynchronisation would leave it.
            d.draftShading = 3
            child("shadingSlider").value = 3
        } else {
            d = openOn([wirelessCam()])
        }
        const slider = child("shadingSlider")
        compare(slider.value, 3)
        const mark = drawerTest.httpRequests().length
        const seen = []
        dragHandle(slider, 3, 7, 8, seen)
        compare(d.draftShading, 7)
        const distinct = seen.filter((text, i) => i === 0 || seen[i - 1] !== text)
        compare(distinct, ["3", "4", "5", "6", "7"].slice(distinct[0] === "3" ? 0 : 1))
        waitIdle()
        compare(requestsSince(mark), data.sent)
        if (data.kind === "wireless")
            compare(drawerTest.lastDisplayPost().shading, 7)
        else
            compare(drawerTest.peerFrameCount(path), 0)
        compare(slider.value, 7)
    }

    // A press and release on the handle without moving still sends the
    // level; a release during a resynchronisation sends nothing.
    function test_sliderRelease_data() {
        return [
            { tag: "in place", syncing: false, sent: 1 },
            { tag: "during a resynchronisation", syncing: true, sent: 0 },
        ]
    }

    function test_sliderRelease(data) {
        const d = openOn([wirelessCam()])
        const slider = child("senseSlider")
        const mark = drawerTest.httpRequests().length
        const handle = slider.handle
        mousePress(slider, handle.x + handle.width / 2, handle.y + handle.height / 2)
        if (data.syncing)
            d.syncDraftFromService()
        mouseRelease(slider, handle.x + handle.width / 2, handle.y + handle.height / 2)
        waitIdle()
        tryVerify(() => !d.syncingDraft)
        const posts = requestsSince(mark).filter((r) => r === "POST /httpapi/disp")
        compare(posts.length, data.sent)
        if (data.sent)
            compare(drawerTest.lastDisplayPost().sense, 5)
        compare(slider.value, 5)
    }

    // 9 to 10 moves neither the title nor the readout's right edge.
    function test_readoutKeepsItsPlace() {
        const d = openOn([wirelessCam()])
        const block = child("senseBlock")
        const readout = child("levelReadout", block)
        const slider = child("senseSlider")
        slider.value = 9
        const right = readout.mapToItem(block, readout.width, 0).x
        slider.value = 10
        compare(readout.text, "10")
        compare(readout.mapToItem(block, readout.width, 0).x, right)
        verify(readout.contentWidth <= readout.width + 0.5)
    }

    // ------------------------------------------------------------ ports

    function comboRowIds() {
        const combo = child("comCombo")
        const ids = []
        for (let i = 0; i < combo.count; ++i)
            ids.push(combo.valueAt(i))
        return ids
    }

    // Each re-scan ends with the combo and the service naming the same
    // port, the one the operator picked, or none: the combo never picks a
    // row by itself. A device back under another port name is still the
    // pick; a port name that now names another device is not.
    function test_portSynchronisation_data() {
        return [
            { tag: "one port, nothing picked", ports: ["a"], pick: "", rescan: ["a"], shown: "" },
            { tag: "the pick stays while listed", ports: ["a", "b"], pick: "b", rescan: ["a", "b"], shown: "b" },
            { tag: "the pick disappears, others remain", ports: ["a", "b"], pick: "b", rescan: ["a"], shown: "" },
            { tag: "another list of the same length", ports: ["a", "b"], pick: "b", rescan: ["a", "c"], shown: "" },
            { tag: "all ports disappear", ports: ["a"], pick: "a", rescan: [], shown: "" },
            { tag: "the picked device under another name", ports: ["a", "b"], pick: "b", rescan: ["a", "b as c"],
              shown: "b as c" },
            { tag: "its name on another device", ports: ["a", "b"], pick: "b", rescan: ["a", "c as b"], shown: "" },
        ]
    }

    function test_portSynchronisation(data) {
        const paths = {}
        for (const name of ["a", "b", "c"])
            paths[name] = drawerTest.startPortPeer()
        // "x as y": device x (its pseudo-terminal and serial) under y's port name.
        const entry = (spec) => {
            const parts = spec.split(" as ")
            const device = parts[0]
            const name = parts.length > 1 ? parts[1] : device
            return { name: paths[name], location: paths[device], description: "Port " + device, serial: device }
        }
        drawerTest.setPorts(data.ports.map(entry))
        openOn([wiredCam()])
        const combo = child("comCombo")
        compare(cameraSettings.selectedSerialPort, "")
        compare(combo.currentIndex, -1)
        if (data.pick !== "")
            pickPort(paths[data.pick])
        drawerTest.setPorts(data.rescan.map(entry))
        // A re-scan of the row before may still show its indicator.
        tryVerify(() => child("refreshComButton").enabled, 5000)
        mouseClick(child("refreshComButton"))
        wait(0)
        const shownName = data.shown === "" ? "" : data.shown.split(" as ").pop()
        const wanted = shownName === "" ? "" : paths[shownName]
        tryCompare(cameraSettings, "selectedSerialPort", wanted)
        wait(0)
        compare(combo.visible, data.rescan.length > 0)
        compare(child("emptyPortPicker").visible, data.rescan.length === 0)
        compare(child("settingsPortCableHint").visible, data.rescan.length === 0)
        if (wanted !== "") {
            compare(combo.currentValue, wanted)
            compare(combo.displayText, "Port " + data.shown.split(" as ")[0] + " (" + wanted + ")")
        } else if (data.rescan.length > 0) {
            compare(combo.currentIndex, -1)
            compare(comboFace(combo), "설정 포트를 선택하세요")
        }
        compare(child("settingsPortHolder").height, 34)
    }

    // Until the operator picks a port, none is the camera's: the combo
    // shows its placeholder and nothing can be sent. A pick changes the
    // service's selection and reads nothing; picking the current row
    // changes nothing.
    function test_pickPort() {
        const a = drawerTest.startPortPeer()
        const b = drawerTest.startPortPeer()
        drawerTest.setPorts([portEntry(a, "Port a"), portEntry(b, "Port b")])
        const d = openOn([wiredCam()])
        const combo = child("comCombo")
        compare(combo.currentIndex, -1)
        compare(comboFace(combo), "설정 포트를 선택하세요")
        compare(cameraSettings.selectedSerialPort, "")
        compare(cameraSettings.statusTrSource, "설정 포트를 선택하면 영상 설정을 변경할 수 있습니다")
        verify(!d.imageEnabled)
        verify(!d.wiredApplyEnabled)
        cameraSettings.refreshSerialPorts(false)
        wait(0)
        compare(combo.currentIndex, -1)
        compare(cameraSettings.selectedSerialPort, "")
        pickPort(a)
        compare(combo.currentIndex, 0)
        compare(cameraSettings.statusTrSource, "설정 포트가 선택되었습니다 — 설정을 변경할 수 있습니다")
        pickAll(1, 1, 0)
        verify(d.wiredApplyEnabled)
        const statusBefore = cameraSettings.statusMessage
        pickPort(a)
        compare(cameraSettings.statusMessage, statusBefore)
        pickPort(b)
        compare(combo.currentIndex, 1)
        compare([d.draftFlip, d.draftMirror, d.draftFocus], [1, 1, 0])
        wait(50)
        compare(drawerTest.peerFrameCount(a) + drawerTest.peerFrameCount(b), 0)
    }

    // The re-scan shows "새로고침 중…" and stays disabled for at least 500 ms.
    function test_refreshIndicator() {
        drawerTest.setPorts([portEntry(drawerTest.startPortPeer())])
        openOn([wiredCam()])
        const refresh = child("refreshComButton")
        tryVerify(() => refresh.enabled, 5000)
        compare(refresh.text, "포트 새로고침")
        const started = Date.now()
        mouseClick(refresh)
        compare(refresh.text, "새로고침 중…")
        verify(!refresh.enabled)
        compare(refresh.Accessible.name, "포트 새로고침")
        tryVerify(() => refresh.enabled, 5000)
        verify(Date.now() - started >= 480)
        compare(refresh.text, "포트 새로고침")
    }

    // A port the process may not open: the permission guidance replaces the
    // description and the image controls; on another system the driver
    // note stands instead of the access-rule button.
    function test_portDenied_data() {
        return [
            { tag: "Linux", linux: true },
            { tag: "other system", linux: false },
        ]
    }

    function test_portDenied(data) {
        const missing = drawerTest.missingPortPath("ttyACM" + serial)
        drawerTest.setPorts([portEntry(missing)])
        const d = openOn([wiredCam()])
        verify(!cameraSettings.serialAccessDenied, "nothing picked, nothing probed")
        pickPort(missing)
        child("settingsPortSection").isLinux = data.linux
        verify(cameraSettings.serialAccessDenied)
        verify(!child("settingsPortDescription").visible)
        compare(child("settingsPortPermissionWarning").visible, data.linux)
        compare(child("serialUdevSetupButton").visible, data.linux)
        compare(child("settingsPortDriverNote").visible, !data.linux)
        verify(!child("flipSegments").visible)
        verify(!child("shadingBlock").visible)
        verify(!child("imageSectionFooter").visible)
        verify(child("comCombo").visible)
    }

    // The access rule installed through the fake privilege prompt: the
    // port is probed again and the guidance gives way to the controls,
    // the combo untouched.
    function test_installAccessRule() {
        const missing = drawerTest.missingPortPath("ttyUSB" + serial)
        drawerTest.setPorts([portEntry(missing)])
        const d = openOn([wiredCam()])
        pickPort(missing)
        const install = child("serialUdevSetupButton")
        verify(install.visible && install.enabled)
        verify(drawerTest.linkPort(missing, drawerTest.startPortPeer()))
        mouseClick(install)
        waitIdle()
        compare(cameraSettings.lastError, "")
        verify(!cameraSettings.serialAccessDenied)
        verify(!install.visible)
        verify(!child("settingsPortPermissionWarning").visible)
        verify(child("settingsPortDescription").visible)
        verify(child("flipSegments").visible)
        verify(child("wiredApplyButton").visible)
        compare(cameraSettings.selectedSerialPort, missing)
    }

    // ------------------------------------------------------------ page

    // A mouse drag does not scroll the page; the wheel does, and stops at
    // both ends. A disabled page takes no wheel either.
    function test_scrolling() {
        drawerTest.setPorts([portEntry(drawerTest.startPortPeer())])
        const d = openOn([wiredCam()], 300)
        const page = child("deviceSettingsTab")
        verify(page.contentHeight > page.height)
        compare(page.contentY, 0)
        mouseDrag(page, page.width / 2, page.height - 20, 0, -150)
        compare(page.contentY, 0)
        mouseWheel(page, page.width / 2, page.height / 2, 0, -120 * 50)
        compare(page.contentY, page.contentHeight - page.height)
        mouseWheel(page, page.width / 2, page.height / 2, 0, 120)
        compare(page.contentY, page.contentHeight - page.height - page.wheelStep)
        mouseWheel(page, page.width / 2, page.height / 2, 0, 120 * 50)
        compare(page.contentY, 0)
        // A wireless camera that is not streaming: the page takes no wheel.
        const air = wirelessCam("connecting")
        host.camera.activeCameras = [host.camera.activeCameras[0], air]
        switchTo(air)
        verify(!d.panelControlsEnabled)
        verify(page.contentHeight > page.height)
        compare(page.opacity, 0.55)
        verify(!page.enabled)
        mouseWheel(page, page.width / 2, page.height / 2, 0, -120 * 5)
        compare(page.contentY, 0)
    }

    function collectTexts(item, out) {
        if (item.textFormat !== undefined && item.text !== undefined)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            collectTexts(item.children[i], out)
        return out
    }

    // Texts from outside (port descriptions) and every other text of the
    // page are plain text.
    function test_plainText() {
        const path = drawerTest.startPortPeer()
        drawerTest.setPorts([portEntry(path, "<b>Serial</b> & <i>co</i>")])
        openOn([wiredCam()])
        pickPort(path)
        const combo = child("comCombo")
        compare(combo.displayText, "<b>Serial</b> & <i>co</i> (" + path + ")")
        const texts = collectTexts(child("deviceSettingsTab"), [])
        verify(texts.length > 10)
        // An empty text (a text field's unused placeholder) shows nothing.
        for (const text of texts.filter(item => item.text !== ""))
            compare(text.textFormat, Text.PlainText, "rich text: " + text.text)
    }

    // ------------------------------------------------------------ screenshots

    function shoot(name) {
        tryVerify(() => !drawer.syncingDraft)
        wait(50)
        const image = grabImage(drawer)
        image.save(drawerTest.screenshotFolder() + "/" + name + ".png")
    }

    // The tab for a wired camera in each port state and for a wireless
    // camera, in each language; the pictures land in the test's folder.
    function test_screenshots_data() {
        return [{ tag: "ko", lang: "ko", refresh: "포트 새로고침", on: "켬", pickPort: "설정 포트를 선택하세요" },
                { tag: "en", lang: "en", refresh: "Refresh ports", on: "On", pickPort: "Select a settings port" },
                { tag: "ja", lang: "ja", refresh: "ポートを更新", on: "オン", pickPort: "設定ポートを選択してください" }]
    }

    function test_screenshots(data) {
        verify(drawerTest.setLanguage(data.lang))
        const peer = drawerTest.startPortPeer()
        drawerTest.setPorts([portEntry(peer, "PAVO KRT310 settings")])
        let d = openOn([wiredCam()], 760)
        host.language = data.lang
        d.i18nRev += 1
        compare(child("refreshComButton").text, data.refresh)
        compare(child("flipSegments").control.options[1].label, data.on)
        compare(comboFace(child("comCombo")), data.pickPort)
        shoot("wired-port-" + data.lang)
        pickPort(peer)
        pickAll(1, 0, 1)
        shoot("wired-picked-" + data.lang)
        drawerTest.setPorts([])
        cameraSettings.refreshSerialPorts(false)
        shoot("wired-no-port-" + data.lang)
        const missing = drawerTest.missingPortPath("shot" + serial)
        drawerTest.setPorts([portEntry(missing, "PAVO KRT310 settings")])
        cameraSettings.refreshSerialPorts(false)
        cameraSettings.selectedSerialPort = missing
        verify(cameraSettings.serialAccessDenied)
        shoot("wired-denied-linux-" + data.lang)
        child("settingsPortSection").isLinux = false
        shoot("wired-denied-other-" + data.lang)
        cameraSettings.selectedSerialPort = ""
        d = openOn([wirelessCam()], 760)
        host.language = data.lang
        d.i18nRev += 1
        shoot("wireless-" + data.lang)
        drawerTest.setLanguage("ko")
    }
}
}
