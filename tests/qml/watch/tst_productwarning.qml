import QtQuick
import QtTest
import PAVOCameraManager

// Run by WarningWatch.cmake, which expects the run to fail and to name the
// two product files below, and only them: this engine has none of the
// services, so each button's bindings throw. One is made with the file,
// before Qt Test has a handler of its own, the other inside a test
// function. The file's own ReferenceError is the test's business.
Item {
    id: root
    width: 200
    height: 100

    property int ownProbe: notAServiceOfThisFile.length

    RecordAllButton {}

    TestCase {
        name: "ProductWarningWatch"
        when: windowShown

        Component {
            id: splitButton

            SplitModeButton {
                modelData: ({ mode: "single" })
            }
        }

        function test_warnsInsideATestFunction() {
            verify(createTemporaryObject(splitButton, root))
        }
    }
}
