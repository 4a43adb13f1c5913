#include "TestRegistry.h"

#include "DigitOnlyImeGuard.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

using namespace pavo::app;

namespace {

// Stands in for a text field: records what reaches it.
class FieldStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *contentItem READ contentItem CONSTANT)
public:
    // The content object is not owned and has to outlive the field.
    explicit FieldStandIn(QObject *content = nullptr) : m_content(content) {}
    QObject *contentItem() const { return m_content; }

    QStringList commits;
    QStringList preedits;
    int keyEvents = 0;

protected:
    // Sees only what the event filters on the object let through, because Qt runs those before
    // event(). Input-method events end here; the others go on to QObject, key presses after being
    // counted.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            auto *ime = static_cast<QInputMethodEvent *>(event);
            commits << ime->commitString();
            preedits << ime->preeditString();
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            ++keyEvents;
        return QObject::event(event);
    }

private:
    QObject *m_content;
};

// sendEvent() delivers before it returns, so the event can live on the stack and the caller can
// read the records straight away.
void sendIme(QObject *target, const QString &commit, const QString &preedit = QString())
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

class DigitOnlyImeGuardTest : public QObject
{
    Q_OBJECT
private slots:
    void commitsAreFiltered_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QStringList>("delivered");
        QTest::newRow("digits keep digits") << "digits" << "12a3" << QStringList{"123"};
        QTest::newRow("digits unchanged") << "digits" << "2024" << QStringList{"2024"};
        // When filtering leaves nothing, the expected list is empty: the event is dropped, not
        // delivered with an empty commit.
        QTest::newRow("digits drop a letter") << "digits" << "a" << QStringList{};
        QTest::newRow("digits drop hangul") << "digits" << "한" << QStringList{};
        // Full-width digits are digits to Unicode, so a check with QChar::isDigit() would let them
        // in. Only 0 to 9 count.
        QTest::newRow("digits drop full-width digits") << "digits" << "１２" << QStringList{};
        QTest::newRow("ssid unchanged") << "ssid" << "my-cam_2" << QStringList{"my-cam_2"};
        QTest::newRow("ssid drop blank and bang") << "ssid" << "TARK cam!" << QStringList{"TARKcam"};
        QTest::newRow("ssid drop hangul") << "ssid" << "카메라" << QStringList{};
    }

    void commitsAreFiltered()
    {
        QFETCH(QString, mode);
        QFETCH(QString, commit);
        QFETCH(QStringList, delivered);
        // Declared before the field, so the guard still exists while the field is destroyed.
        DigitOnlyImeGuard guard;
        FieldStandIn field;
        if (mode == QLatin1String("ssid"))
            guard.installWifiSsid(&field);
        else
            guard.install(&field);
        sendIme(&field, commit);
        QCOMPARE(field.commits, delivered);
    }

    void compositionNeverReachesTheField()
    {
        DigitOnlyImeGuard guard;
        FieldStandIn field;
        guard.install(&field);
        sendIme(&field, QString(), QStringLiteral("ㅎ"));
        sendIme(&field, QString(), QStringLiteral("하"));
        // Both lists must be empty: the composition is not even passed on as an event with its
        // text removed.
        QVERIFY(field.preedits.isEmpty());
        QVERIFY(field.commits.isEmpty());
    }

    void commitNextToACompositionStillGoesIn()
    {
        DigitOnlyImeGuard guard;
        FieldStandIn field;
        guard.install(&field);
        // One event carries both parts. The commit is cut from 7x to 7 and the composition is
        // blanked, and the field gets a single event.
        sendIme(&field, QStringLiteral("7x"), QStringLiteral("ㅎ"));
        QCOMPARE(field.commits, QStringList{QStringLiteral("7")});
        QCOMPARE(field.preedits, QStringList{QString()});
    }

    void emptyEventsAndKeysPass()
    {
        DigitOnlyImeGuard guard;
        FieldStandIn field;
        guard.install(&field);
        // Without commit and composition there is nothing to filter, so the event arrives and is
        // recorded as one empty commit.
        sendIme(&field, QString());
        QCOMPARE(field.commits, QStringList{QString()});
        // Digits mode would drop a committed letter, but the guard leaves key events alone.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&field, &key);
        QCOMPARE(field.keyEvents, 1);
    }

    void firstModeStaysAndContentItemIsGuarded()
    {
        DigitOnlyImeGuard guard;
        FieldStandIn content;
        FieldStandIn field(&content);
        guard.install(&field);
        guard.installWifiSsid(&field);
        QCOMPARE(field.property("_pavoRestrictedIme").toBool(), true);
        QCOMPARE(field.property("_pavoRestrictedImeMode").toString(), QStringLiteral("digits"));
        QCOMPARE(content.property("_pavoRestrictedImeMode").toString(), QStringLiteral("digits"));
        // In ssid mode the text would arrive whole, since letters and hyphens are allowed there.
        // Getting only 1 shows that the inner item took the first mode too.
        sendIme(&content, QStringLiteral("ab-1"));
        QCOMPARE(content.commits, QStringList{QStringLiteral("1")});
        guard.install(nullptr); // harmless
    }
};

PAVO_REGISTER_TEST(DigitOnlyImeGuardTest);
#include "tst_digitonlyime.moc"
