#pragma once

#include <QString>

namespace pavo::sim {

// The association the fake network-manager tool (nmcli/fake-nmcli.py)
// reports, read and written in its folder's scenario.json under the same
// lock the tool takes, so a change never crosses a call of the tool.
// Any thread; holds nothing beyond the folder's path.
class FakeNmcliState
{
public:
    explicit FakeNmcliState(const QString &folder) : m_folder(folder) {}

    // The network name of the active Wi-Fi connection, empty when the PC is
    // on no network (or the state cannot be read).
    QString activeNetwork() const;
    // Makes the PC associated with this network, or with none when empty.
    bool setActiveNetwork(const QString &ssid, QString *error);

private:
    QString m_folder;
};

} // namespace pavo::sim
