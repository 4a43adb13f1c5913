import QtQuick

// The settings drawer with its network sections in a window of their own,
// for the C++ test that types into the suffix field through the input
// method.
Item {
    width: 800
    height: 900

    property alias fixture: fixture

    NetworkTabFixture { id: fixture }
}
