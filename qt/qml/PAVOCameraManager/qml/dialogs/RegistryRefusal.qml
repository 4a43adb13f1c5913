pragma Singleton
import QtQml

// What a dialog shows when the registry refused a change of one camera:
// the registry's own reason, read once right after the call. A camera that
// is gone gets no reason from the registry, whose status text then still
// tells of some earlier operation; it is named as gone instead.
QtObject {
    function text(registry, registeredCameraId) {
        const record = registry.cameraById(registeredCameraId)
        if (!record || record.registeredCameraId === undefined || record.registeredCameraId === "")
            return qsTranslate("Main", "이 카메라는 더 이상 등록되어 있지 않습니다.")
        const message = registry.statusMessage
        return (message === undefined || message === null) ? "" : String(message)
    }
}
