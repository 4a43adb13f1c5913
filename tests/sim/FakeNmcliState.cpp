/*
 * Reads and changes the active network in the scenario.json that the fake tool works from. Reading
 * takes the first line of the active connections, undoes the terse escaping and maps the
 * connection name to its SSID. Changing does the reverse under an exclusive file lock: load the
 * scenario, alter its state, and replace the file in one step.
 */
#include "FakeNmcliState.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pavo::sim {

namespace {

// Gives an empty object when the file can't be opened or doesn't hold a JSON object, so callers
// can look up keys without checking first. The error text is optional.
QJsonObject readScenario(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject() && error)
        *error = parseError.errorString();
    return document.object();
}

// The tool's terse output escapes ':' and '\' inside a value.
QString escapedTerse(const QString &value)
{
    // Backslashes go first; otherwise the ones added before colons would be doubled too. The value
    // a:b\c becomes a\:b\\c.
    QString out = value;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char(':'), QLatin1String("\\:"));
    return out;
}

// Undoes escapedTerse() up to the first bare colon: a\:b:802-11-wireless gives a:b. A lone
// backslash at the end of the line is kept.
QString firstTerseField(const QString &line)
{
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('\\') && i + 1 < line.size())
            field += line.at(++i);
        else if (line.at(i) == QLatin1Char(':'))
            break;
        else
            field += line.at(i);
    }
    return field;
}

} // namespace

QString FakeNmcliState::activeNetwork() const
{
    // The tool replaces the file by a rename, so a read without the lock
    // sees one whole state or the other.
    const QJsonObject state =
        readScenario(QDir(m_folder).filePath(QStringLiteral("scenario.json")), nullptr).value(QStringLiteral("state")).toObject();
    const QString active = state.value(QStringLiteral("active")).toString().section(QLatin1Char('\n'), 0, 0);
    const QString name = firstTerseField(active);
    if (name.isEmpty())
        return QString();
    // A connection's name can differ from its SSID, so the ssids table decides; a name without an
    // entry there is taken as the SSID itself.
    const QString ssid = state.value(QStringLiteral("ssids")).toObject().value(name).toString();
    return ssid.isEmpty() ? name : ssid;
}

bool FakeNmcliState::setActiveNetwork(const QString &ssid, QString *error)
{
    const QDir folder(m_folder);
    // The lock is a file of its own because scenario.json is replaced on each write, and a lock on
    // it would stay with the old file. O_CLOEXEC keeps a program started meanwhile from holding
    // the lock open.
    const int lock = ::open(QFile::encodeName(folder.filePath(QStringLiteral("lock"))).constData(),
                            O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (error)
            *error = QStringLiteral("cannot lock the fake nmcli's state");
        if (lock >= 0)
            ::close(lock);
        return false;
    }
    const QString path = folder.filePath(QStringLiteral("scenario.json"));
    QJsonObject scenario = readScenario(path, error);
    QJsonObject state = scenario.value(QStringLiteral("state")).toObject();
    if (ssid.isEmpty()) {
        state.insert(QStringLiteral("active"), QString());
        state.insert(QStringLiteral("devices"), QStringLiteral("wifi:disconnected\n"));
    } else {
        state.insert(QStringLiteral("active"), escapedTerse(ssid) + QStringLiteral(":802-11-wireless\n"));
        QJsonObject ssids = state.value(QStringLiteral("ssids")).toObject();
        // The connection is named after its SSID. Mapping the name to itself overrides an older
        // entry that would make activeNetwork() report another network.
        ssids.insert(ssid, ssid);
        state.insert(QStringLiteral("ssids"), ssids);
        state.insert(QStringLiteral("devices"), QStringLiteral("wifi:connected\n"));
    }
    scenario.insert(QStringLiteral("state"), state);
    // Written to a temporary file and renamed by commit(), while the lock is still held; closing
    // the descriptor afterwards releases it.
    QSaveFile out(path);
    const bool written = out.open(QIODevice::WriteOnly)
                         && out.write(QJsonDocument(scenario).toJson(QJsonDocument::Compact)) >= 0 && out.commit();
    if (!written && error)
        *error = out.errorString();
    ::close(lock);
    return written;
}

} // namespace pavo::sim
