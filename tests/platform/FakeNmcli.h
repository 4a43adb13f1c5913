#pragma once

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// The scenario and the records of the fake network-manager tool
// (tests/sim/nmcli/fake-nmcli.py) for one test: a folder of its own, named
// to the fake through FAKE_NMCLI_DIR, which the adapter passes on to the
// tool with the rest of the environment.
namespace pavo::test {

class FakeNmcli
{
public:
    FakeNmcli()
    {
        qputenv("FAKE_NMCLI_DIR", m_dir.path().toUtf8());
        setScenario(QJsonObject(), QJsonArray());
    }
    ~FakeNmcli() { qunsetenv("FAKE_NMCLI_DIR"); }

    // True inside run-with-fake-nmcli.sh, where /usr/bin/nmcli is the fake.
    static bool present()
    {
        QFile tool(QStringLiteral("/usr/bin/nmcli"));
        return tool.open(QIODevice::ReadOnly) && tool.read(200).contains("Stands in for the network manager");
    }

    void setScenario(const QJsonObject &state, const QJsonArray &rules)
    {
        QFile file(m_dir.filePath(QStringLiteral("scenario.json")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("state"), state}, {QStringLiteral("rules"), rules}})
                       .toJson());
        QFile::remove(m_dir.filePath(QStringLiteral("calls.jsonl")));
    }

    static QJsonObject rule(const QStringList &match, int exitCode = 0, const QString &out = QString(),
                            const QString &err = QString())
    {
        return QJsonObject{{QStringLiteral("match"), QJsonArray::fromStringList(match)},
                           {QStringLiteral("exit"), exitCode},
                           {QStringLiteral("stdout"), out},
                           {QStringLiteral("stderr"), err}};
    }

    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> out;
        QFile file(m_dir.filePath(QStringLiteral("calls.jsonl")));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }

    static QStringList argv(const QJsonObject &call)
    {
        QStringList out;
        for (const QJsonValue &value : call.value(QStringLiteral("argv")).toArray())
            out << value.toString();
        return out;
    }

    QList<QStringList> argvs() const
    {
        QList<QStringList> out;
        for (const QJsonObject &call : calls())
            out << argv(call);
        return out;
    }

    // Every byte the tool was given or left behind, apart from standard
    // input and the password file.
    QByteArray recordsOutsideSecrets() const
    {
        QByteArray all;
        for (QJsonObject call : calls()) {
            call.remove(QStringLiteral("stdin"));
            QJsonObject secret = call.value(QStringLiteral("passwdFile")).toObject();
            secret.remove(QStringLiteral("content"));
            call.insert(QStringLiteral("passwdFile"), secret);
            all += QJsonDocument(call).toJson();
        }
        return all;
    }

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace pavo::test
